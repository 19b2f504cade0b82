/*
 * Puts a quality level into effect across the game's render objects and chooses levels
 * automatically from the frame rate. applyQuality resizes the sea and screen targets and the
 * shadow map, sets the shadow taps in the lit programs, and records the level in both game.quality
 * and appliedLevel. Each frame, chooseQualityForFrame passes the game's clock and processor time
 * to gameChooser and stores its answer in game.quality. applyChosenQuality then puts that level
 * into effect before the picture, once game.quality differs from appliedLevel. startAutoQuality
 * must run after the first applyQuality, and it discards any earlier measurements.
 */
#include "app/QualityChoice.hpp"

#include "app/FrameProfile.hpp"
#include "app/GameState.hpp"
#include "render/ScreenTarget.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
#include "render/Terrain.hpp"
#include "render/Water.hpp"
#include "render/WaterFrameBuffers.hpp"
#include "world/MovingPlatform.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest pixel and never returns less than one: 1280 at 0.5 gives 640, while 3 at
// 0.1 rounds to 0 and becomes 1.
int scaled(int size, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

// Sets the uniform in each program that exists; binding program 0 afterwards leaves none of them
// bound for later drawing.
void setShadowTaps(int taps) {
    for (const Shader* shader : {game.shaderModel, game.shaderCoin, game.shaderTerrain}) {
        if (shader) {
            shader->use();
            glUniform1i(shader->location("moonShadowTaps"), taps);
        }
    }
    glUseProgram(0);
}

AutoQuality gameChooser;
// The level last put into effect; applyChosenQuality compares game.quality against it.
QualityLevel appliedLevel = QualityLevel::Full;

} // namespace

void applyQuality(QualityLevel level) {
    const QualitySettings settings = qualitySettings(level);
    if (game.waterFrameBuffers) {
        // A positive scale sizes the sea's targets from the screen; zero or less falls back to the
        // fixed size WaterFrameBuffers declares.
        if (settings.seaTargetScale > 0.0f) {
            const float seaScale =
                budgetScale(level, settings.seaTargetScale, game.screenWidth, game.screenHeight);
            game.waterFrameBuffers->resizeTargets(scaled(game.screenWidth, seaScale),
                                                  scaled(game.screenHeight, seaScale));
        } else {
            game.waterFrameBuffers->resizeTargets(WaterFrameBuffers::targetWidth,
                                                  WaterFrameBuffers::targetHeight);
        }
    }
    if (game.screenTarget) {
        game.screenTarget->setSize(
            game.screenWidth, game.screenHeight,
            budgetScale(level, settings.screenScale, game.screenWidth, game.screenHeight));
    }
    if (game.shadowMap) {
        game.shadowMap->resize(settings.shadowMapSize);
        game.shadowMap->setLightStep(settings.shadowLightStep);
    }
    // Coarse ground is prepared at the water's height, and only when the level uses it and both
    // terrain and water exist.
    if ((settings.coarseGroundInSea || settings.coarseGroundOnScreen) && game.terrain && game.water) {
        game.terrain->prepareCoarseGround(game.water->getHeight());
    }
    setShadowTaps(settings.shadowTaps);
    for (MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        if (platform) {
            platform->layWaitingPlaceMarks(settings.coarseGroundOnScreen);
        }
    }
    // Making game.quality and appliedLevel equal keeps applyChosenQuality idle until the menu or
    // the chooser changes game.quality.
    game.quality = level;
    game.qualityApplied = true;
    appliedLevel = level;
}

void applyChosenQuality() {
    // Until the first applyQuality, and again after shutdown clears qualityApplied, nothing is
    // applied here.
    if (game.qualityApplied && appliedLevel != game.quality) {
        applyQuality(game.quality);
    }
}

// frameBegan always pushes a start before calling this, so the deque is never empty. With 26
// starts there are 25 intervals: processor times 10.00 and 10.50 give 0.02 s a frame. Processor
// time is used only when the first reading is known and the last one is larger.
double AutoQuality::costPerFrame() const {
    const Start& first = recentStarts.front();
    const Start& last = recentStarts.back();
    const double frames = static_cast<double>(recentStarts.size() - 1);
    if (frames < 1.0) {
        return 0.0;
    }
    const bool processorKnown = first.processor >= 0.0 && last.processor > first.processor;
    return (processorKnown ? last.processor - first.processor : last.time - first.time) / frames;
}

QualityLevel AutoQuality::frameBegan(double now, double processorSeconds, QualityLevel current) {
    // On the first call, or when another caller such as the menu changed the level, timing starts
    // again from this frame.
    if (levelSince < 0.0 || current != seen) {
        seen = current;
        levelSince = now;
        recentStarts.clear();
    }
    recentStarts.push_back({now, processorSeconds});
    // Keeps only the starts less than a second old, so the deque's size is the frame rate.
    while (!recentStarts.empty() && recentStarts.front().time <= now - 1.0) {
        recentStarts.pop_front();
    }
    // lastChange begins at -1e9, so the first judgement waits only for the one second at the
    // level.
    if (now - levelSince < kJudgedAfter || now - lastChange < kLeastBetween) {
        return current;
    }
    // The frames that began in the last second, this one included.
    const double rate = static_cast<double>(recentStarts.size());
    const double cost = costPerFrame();
    const auto at = static_cast<size_t>(current);
    // Measured once, at the first judgement after a step down: a cost of 0.04 above and 0.025 here
    // gives a gain of 1.6 (never below 1).
    if (gainOverAbove[at] == 0.0 && costAbove[at] > 0.0 && cost > 0.0) {
        gainOverAbove[at] = std::max(1.0, costAbove[at] / cost);
    }

    QualityLevel next = current;
    if (rate < kTargetRate) {
        next = lowerQuality(current);
        if (next != current) {
            const auto below = static_cast<size_t>(next);
            costAbove[below] = cost;
            gainOverAbove[below] = 0.0; // measured again once the level below is judged
        }
    } else if (current != QualityLevel::Full && gainOverAbove[at] > 0.0 &&
               rate / gainOverAbove[at] >= kTargetRate * kRoomToStepUp) {
        // Steps up when rate / gain is at least 37.5: 60 frames at a gain of 1.6 give exactly
        // 37.5, while 55 give about 34.4 and stay.
        next = higherQuality(current);
    }
    // The chooser restarts timing for the new level itself, so the level is not seen as changed by
    // someone else on the next frame.
    if (next != current) {
        lastChange = now;
        seen = next;
        levelSince = now;
        recentStarts.clear();
    }
    return next;
}

void startAutoQuality() {
    gameChooser = AutoQuality{};
}

void chooseQualityForFrame() {
    if (!game.autoQuality) {
        return;
    }
    // The drawing puts the level into effect (applyChosenQuality) before the frame's picture.
    game.quality = gameChooser.frameBegan(game.timing.lastFrameClock, processCpuSeconds(), game.quality);
}
