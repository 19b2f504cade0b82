#include "app/QualityChoice.hpp"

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

int scaled(int size, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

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
QualityLevel appliedLevel = QualityLevel::Full;

} // namespace

void applyQuality(QualityLevel level) {
    const QualitySettings settings = qualitySettings(level);
    if (game.waterFrameBuffers) {
        if (settings.seaTargetScale > 0.0f) {
            game.waterFrameBuffers->resizeTargets(scaled(game.screenWidth, settings.seaTargetScale),
                                                  scaled(game.screenHeight, settings.seaTargetScale));
        } else {
            game.waterFrameBuffers->resizeTargets(WaterFrameBuffers::targetWidth,
                                                  WaterFrameBuffers::targetHeight);
        }
    }
    if (game.screenTarget) {
        game.screenTarget->setSize(game.screenWidth, game.screenHeight, settings.screenScale);
    }
    if (game.shadowMap) {
        game.shadowMap->resize(settings.shadowMapSize);
        game.shadowMap->setLightStep(settings.shadowLightStep);
    }
    if ((settings.coarseGroundInSea || settings.coarseGroundOnScreen) && game.terrain && game.water) {
        game.terrain->prepareCoarseGround(game.water->getHeight());
    }
    setShadowTaps(settings.shadowTaps);
    for (MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        if (platform) {
            platform->layWaitingPlaceMarks(settings.coarseGroundOnScreen);
        }
    }
    game.quality = level;
    game.qualityApplied = true;
    appliedLevel = level;
}

void applyChosenQuality() {
    if (game.qualityApplied && appliedLevel != game.quality) {
        applyQuality(game.quality);
    }
}

QualityLevel AutoQuality::frameBegan(double now, QualityLevel current) {
    if (levelSince < 0.0 || current != seen) {
        seen = current;
        levelSince = now;
        recentStarts.clear();
    }
    recentStarts.push_back(now);
    while (!recentStarts.empty() && recentStarts.front() <= now - 1.0) {
        recentStarts.pop_front();
    }
    if (now - levelSince < kJudgedAfter || now - lastChange < kLeastBetween) {
        return current;
    }
    // The frames that began in the last second, this one included.
    const double rate = static_cast<double>(recentStarts.size());
    const auto at = static_cast<size_t>(current);
    if (gainOverAbove[at] == 0.0 && rateAbove[at] > 0.0) {
        gainOverAbove[at] = std::max(1.0, rate / rateAbove[at]);
    }

    QualityLevel next = current;
    if (rate < kTargetRate) {
        next = lowerQuality(current);
        if (next != current) {
            const auto below = static_cast<size_t>(next);
            rateAbove[below] = rate;
            gainOverAbove[below] = 0.0; // measured again once the level below is judged
        }
    } else if (current != QualityLevel::Full && gainOverAbove[at] > 0.0 &&
               rate / gainOverAbove[at] >= kTargetRate * kRoomToStepUp) {
        next = higherQuality(current);
    }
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
    const QualityLevel next = gameChooser.frameBegan(game.lastFrameClock, game.quality);
    if (next != game.quality) {
        applyQuality(next);
    }
}
