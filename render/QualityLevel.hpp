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
    // fraction of the window's size (within the budget of pixels at the scaled levels).
    float seaTargetScale;
    // The scene is drawn at this fraction of the window's size and stretched to the window; the
    // texts are drawn at the window's own size. Below 1 it also sets a budget of pixels: a
    // window larger than 1280 x 720 gets no more scene pixels than 1280 x 720 does (the
    // stretch makes up the rest).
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
    // What low gives up besides, each behind its switch among the frame's savings: the trees
    // and eyes from models of half the segments; the sea's two targets drawn every other frame
    // (the mirror shows the frame before); one read of the moon's shadow map per pixel, compared
    // and filtered by the hardware; the ground from its fine texture reads alone, each texture's
    // mean colour in place of the coarse read that breaks up its repetition.
    bool simplerTreesAndEyes;
    bool seaEveryOtherFrame;
    bool comparedShadowRead;
    bool fineGroundReads;
};

// The window's size that the scaled levels' budget of pixels is reckoned for.
constexpr int kBudgetWindowWidth = 1280;
constexpr int kBudgetWindowHeight = 720;

// The fraction of the window's size at which a level draws what `scale` (screenScale or
// seaTargetScale) asks for: the scale itself at full and high, and in windows up to 1280 x 720;
// at medium and low in a larger window, the fraction that draws as many pixels as the scale
// does in 1280 x 720, so that a larger window costs only the stretch to it.
float budgetScale(QualityLevel level, float scale, int windowWidth, int windowHeight);

QualitySettings qualitySettings(QualityLevel level);
const char* qualityName(QualityLevel level);
// False when the name is none of "full", "high", "medium" and "low".
bool qualityLevelNamed(const std::string& name, QualityLevel& level);
// The next level down or up, or the same level at either end.
QualityLevel lowerQuality(QualityLevel level);
QualityLevel higherQuality(QualityLevel level);
