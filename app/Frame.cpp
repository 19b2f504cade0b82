#include "app/Frame.hpp"

#include "app/Camera.hpp"
#include "app/Clock.hpp"
#include "app/DisplaySwitches.hpp"
#include "app/EyeSweep.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameFlow.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Hints.hpp"
#include "app/Hud.hpp"
#include "app/Input.hpp"
#include "app/Overlays.hpp"
#include "app/Pause.hpp"
#include "app/QualityChoice.hpp"
#include "app/Window.hpp"
#include "render/FramePasses.hpp"
#include "render/Light.hpp"
#include "render/Water.hpp"
#include "world/Entity.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace {

void movePlayer() {
    game.player->applyGravity();
    game.player->update();
}

void movePlatforms() {
    for (MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        if (platform) {
            platform->update();
        }
    }
}

void updateCamera() {
    game.camera->update();
}

// The coins turn about the vertical, 190 degrees a second.
void spinCoins() {
    for (Entity* coin : game.coins) {
        coin->rotate({0.0f, 190.0f, 0.0f}, game.timing.deltaTime);
    }
}

void moveRipples() {
    if (game.water) {
        game.water->advanceRipples(game.timing.deltaTime);
    }
}

} // namespace

void updateFrameTiming() {
    // The step is taken between clock readings in double: a float time stamp is 1/128 s coarse
    // after a day of running.
    const double now = gameTime();
    const auto step = static_cast<float>(now - game.timing.lastFrameClock);
    game.timing.stepStartClock = game.timing.lastFrameClock;
    game.timing.lastFrameClock = now;
    game.timing.currentFrame = static_cast<float>(now);
    game.timing.lastFrame = game.timing.currentFrame;
    game.timing.frameTime = step;
    game.timing.frameRate.frameEnded(now);
    // A frame that stalled (the process stopped, the machine swapping) must not carry the player
    // further in one step than frame-dependent mode does, past the deep water and off the map.
    game.timing.deltaTime = game.switches.frameDependency ? 1.0f : std::min(step, longestFrameStep);
}

EndOfGameMessages updateGame() {
    updateFrameTiming();
    markGameStart();
    reviewConesBeforeInput();
    pollInputEvents();
    processInput();
    movePlayer();
    movePlatforms();
    updateCamera();
    collectCoins();
    spinCoins();
    moveRipples();
    checkEyes();
    sweepEyes();
    const EndOfGameMessages endOfGame = updateEndOfGame();
    updateHints(endOfGame);
    saveSettingsWhenSettled();
    return endOfGame;
}

namespace {

// The end messages of the latest frame, which the paused picture shows again.
EndOfGameMessages shownEndOfGame;

void drawFrame(const EndOfGameMessages& endOfGame) {
    applyDisplaySwitches();
    applyChosenQuality();
    sendLightChanges();
    const unsigned int triangles = drawScenePasses();
    frameProfile.triangles = triangles;
    measurePass(FramePass::Hud, [triangles] { drawHud(triangles); });
    drawEndOfGame(endOfGame);
    drawOverlays();
    game.window->swapBuffers();
}

} // namespace

void runFrame() {
    shownEndOfGame = updateGame();
    chooseQualityForFrame();
    drawFrame(shownEndOfGame);
}

void redrawFrame() {
    drawFrame(shownEndOfGame);
}

void runFrameLoop() {
    while (!glfwWindowShouldClose(game.window->handle)) {
        if (!game.pause.paused) {
            runFrame();
            continue;
        }
        // The pause only marks its picture stale; the loop draws it.
        if (takeStalePausedPicture()) {
            redrawFrame();
        }
        waitWhilePaused();
    }
}
