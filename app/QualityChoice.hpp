#pragma once

#include "render/QualityLevel.hpp"

#include <array>
#include <deque>

// Puts a quality level into effect: the sea's targets, the scene's own target, the moon's
// shadow map and its taps; every level below full also culls what lies outside the view, as F8
// does at full. Also called when the window changes size.
void applyQuality(QualityLevel level);
// Puts the level the game state names into effect when another is in effect (the menu chose
// it); called before a picture is drawn.
void applyChosenQuality();

// Chooses the level from the frame rate: it starts where it is told; when the frames of the
// last second ran below 30 per second it steps down a level, and it steps back up only when the
// frame rate, scaled by what the step down was seen to gain, would clear 30 with a quarter to
// spare. It judges a level only after a whole second at it and changes at most once in two
// seconds. The gain of a step is the ratio of the game's own processor time per frame at the two
// levels, which other busy processes on the machine leave much as it is: a gain seen while they
// came or went holds, so the level steps back up once they are gone.
class AutoQuality {
public:
    static constexpr double kTargetRate = 30.0;
    static constexpr double kRoomToStepUp = 1.25;
    static constexpr double kJudgedAfter = 1.0;  // seconds at a level before it is judged
    static constexpr double kLeastBetween = 2.0; // seconds between two changes

    // A frame began at `now` (the game's clock) at level `current`, when the game had used
    // `processorSeconds` of processor time; returns the level for the next frame. Without the
    // processor time, the gains are judged by the frame rates alone.
    QualityLevel frameBegan(double now, double processorSeconds, QualityLevel current);
    QualityLevel frameBegan(double now, QualityLevel current) { return frameBegan(now, -1.0, current); }

private:
    struct Start {
        double time;
        double processor;
    };
    // The processor seconds per frame over the last second (or the wall-clock seconds, when
    // the processor time is not known).
    double costPerFrame() const;

    std::deque<Start> recentStarts; // the frames of the last second
    double levelSince = -1.0;       // when the current level was first seen, -1 before any
    double lastChange = -1e9;
    QualityLevel seen = QualityLevel::Full;
    // A frame's cost just before the latest step down to each level, and how much faster the
    // level below ran than the one above, once measured (0 until then).
    std::array<double, kQualityLevelCount> costAbove{};
    std::array<double, kQualityLevelCount> gainOverAbove{};
};

// The game's own chooser, started afresh with the game; run once per frame while the level is
// automatic.
void startAutoQuality();
void chooseQualityForFrame();
