#pragma once

#include <string>

// How much picture the frame pays for. Full is the game as it was made; each level below it
// gives up the picture that costs the most time for the least to see (measured with
// umbra-benchmark --levels). Every level keeps the cones and their edges, the coins, the
// platforms, the sea line and the crate's shadow.
enum class QualityLevel { Full, High, Medium, Low };

constexpr int kQualityLevelCount = 4;

struct QualitySettings {
    // The sea's two targets: 0 for the fixed 1280 x 720 of the full game, otherwise this
    // fraction of the window's size.
    float seaTargetScale;
    // The scene is drawn at this fraction of the window's size and stretched to the window; the
    // texts are drawn at the window's own size.
    float screenScale;
    int shadowMapSize;
    // Reads of the shadow map per pixel for the soft shadow edge.
    int shadowTaps;
    // The ground from every other vertex of its grid, in the sea's two targets and on the screen.
    bool coarseGroundInSea;
    bool coarseGroundOnScreen;
    // Grass farther than this from the camera (along the ground) is left out; 0 keeps it all.
    float grassReach;
    // The sea's targets leave out the coins, the eyes and the grass.
    bool seaWithoutSmallModels;
    // The moon's shadow map follows the crate in steps of this many units (0: exactly), so
    // that it keeps the ground's and the trees' depth while the crate walks within a step.
    float shadowLightStep;
    // The ground more than two units under the sea, which the sea hides, is left out of the
    // screen pass (the refraction still draws it).
    bool deepGroundOffScreen;
};

QualitySettings qualitySettings(QualityLevel level);
const char* qualityName(QualityLevel level);
// False when the name is none of "full", "high", "medium" and "low".
bool qualityLevelNamed(const std::string& name, QualityLevel& level);
// The next level down or up, or the same level at either end.
QualityLevel lowerQuality(QualityLevel level);
QualityLevel higherQuality(QualityLevel level);
