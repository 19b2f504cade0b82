#include "tools/driver/GameDriver.hpp"

#include "app/Clock.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Pause.hpp"
#include "app/Window.hpp"

#include <GLFW/glfw3.h>

namespace {

// Windows of other programs come and go beside a scripted game; the focus they take from it
// must not pause it. Only the script's own focus changes reach it.
void ignoreDesktopFocus() {
    if (game.window) {
        followDesktopFocus(game.window->handle, false);
    }
}

// The X server's own pointer events (the warp when the cursor is captured, a hand on the mouse)
// would turn the crate and the camera at random; the driver calls the game's callbacks itself.
void shutOutThePointer() {
    if (game.window) {
        glfwSetCursorPosCallback(game.window->handle, nullptr);
        glfwSetMouseButtonCallback(game.window->handle, nullptr);
        glfwSetScrollCallback(game.window->handle, nullptr);
    }
}

} // namespace

GameDriver::GameDriver(double startClock) : now(startClock) {
    pinClock(now);
    game.lastFrameClock = gameTime();
    game.lastFrame = static_cast<float>(game.lastFrameClock);
    ignoreDesktopFocus();
    shutOutThePointer();
}

GameDriver::GameDriver() : now(clockNow()) {
    pinClock(now);
    ignoreDesktopFocus();
    shutOutThePointer();
}

GameDriver::~GameDriver() {
    releaseClock();
}

void GameDriver::setClock(double seconds) {
    now = seconds;
    pinClock(now);
}

void GameDriver::press(int key) {
    keyCallback(game.window->handle, key, 0, GLFW_PRESS, 0);
}

void GameDriver::release(int key) {
    keyCallback(game.window->handle, key, 0, GLFW_RELEASE, 0);
}

void GameDriver::tap(int key) {
    press(key);
    release(key);
}

void GameDriver::pressMouse(int button) {
    mouseButtonCallback(game.window->handle, button, GLFW_PRESS, 0);
}

void GameDriver::releaseMouse(int button) {
    mouseButtonCallback(game.window->handle, button, GLFW_RELEASE, 0);
}

void GameDriver::moveCursor(double x, double y) {
    cursorPosCallback(game.window->handle, x, y);
}

void GameDriver::setFocus(bool focused) {
    focusChanged(focused, focused); // the focus really goes elsewhere, or comes back
}

void GameDriver::step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        setClock(now + seconds);
        if (game.paused) {
            glfwPollEvents();
            showPausedPicture();
        } else {
            runFrame();
        }
    }
}

void GameDriver::stepHeadless(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        setClock(now + seconds);
        if (game.paused) {
            glfwPollEvents();
        } else {
            updateGame();
        }
    }
}
