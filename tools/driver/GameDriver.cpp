/*
 * Plays the game from a script. Scripted gamepads replace the real devices, the window system's
 * pointer callbacks and desktop focus are cut off, and input goes straight into the game's own
 * callbacks. Each constructor pins the game clock to the driver's time and installs the pads. The
 * destructor releases the clock and unhooks the pads in its body, before the member that owns them
 * is freed. step and stepHeadless move the clock by a fixed amount per frame. They then run a
 * whole frame, or, while paused, only events, paused gamepad reading and settings saving.
 */
#include "tools/driver/GameDriver.hpp"

#include "app/Clock.hpp"
#include "app/Frame.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Gamepad.hpp"
#include "app/Input.hpp"
#include "app/Pause.hpp"
#include "app/Window.hpp"

#include <GLFW/glfw3.h>

#include <array>

// The driver's gamepads: states set by the script, read by the game as a real pad's.
class ScriptedGamepads : public GamepadDevices {
public:
    // Slots outside 0 to slots-1 read as absent here, while the script's setters use at() and
    // throw on them instead.
    bool isGamepad(int joystick) const override { return valid(joystick) && pads[joystick].present; }
    bool readState(int joystick, GLFWgamepadstate& state) const override {
        if (!isGamepad(joystick)) {
            return false;
        }
        state = pads[joystick].state;
        return true;
    }
    std::string name(int joystick) const override { return valid(joystick) ? pads[joystick].name : ""; }

    // Plugging in replaces the whole slot, so any earlier state is dropped and the pad starts at
    // rest.
    void plugIn(int joystick, const std::string& name) { pads.at(joystick) = {true, name, restingState()}; }
    void pullOut(int joystick) { pads.at(joystick).present = false; }
    void set(int joystick, const GLFWgamepadstate& state) { pads.at(joystick).state = state; }

private:
    struct Pad {
        bool present = false;
        std::string name;
        GLFWgamepadstate state{};
    };

    static bool valid(int joystick) { return joystick >= 0 && joystick < GamepadState::slots; }
    // GLFW reports a released trigger as -1; a zeroed state would read as a trigger half pressed.
    static GLFWgamepadstate restingState() {
        GLFWgamepadstate state{};
        state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
        state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
        return state;
    }

    std::array<Pad, GamepadState::slots> pads;
};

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
    // The pinned time becomes the last frame, so the first step lasts exactly its length: starting
    // at 10.0, step() sets 10.0333 and the frame sees 1/30 s.
    game.timing.lastFrameClock = gameTime();
    game.timing.lastFrame = static_cast<float>(game.timing.lastFrameClock);
    shutOutTheDesktop();
}

GameDriver::GameDriver() : now(clockNow()) {
    pinClock(now);
    shutOutTheDesktop();
}

GameDriver::~GameDriver() {
    releaseClock();
    useGamepadDevices(nullptr);
}

void GameDriver::shutOutTheDesktop() {
    ignoreDesktopFocus();
    shutOutThePointer();
    // Clearing the joystick callback keeps GLFW from reporting real pads coming and going.
    // Connects and removals then come only from connectGamepad and removeGamepad.
    gamepads = std::make_unique<ScriptedGamepads>();
    useGamepadDevices(gamepads.get());
    if (game.window) {
        glfwSetJoystickCallback(nullptr);
    }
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

void GameDriver::connectGamepad(int joystick, const std::string& name) {
    gamepads->plugIn(joystick, name);
    // The slot is filled before the callback runs, so the game, reacting to the connect, already
    // finds a present pad in its resting state.
    joystickCallback(joystick, GLFW_CONNECTED);
}

void GameDriver::removeGamepad(int joystick) {
    // The pad is marked absent first, so the game's own check in the callback already sees it
    // gone.
    gamepads->pullOut(joystick);
    joystickCallback(joystick, GLFW_DISCONNECTED);
}

void GameDriver::setGamepad(const GLFWgamepadstate& state, int joystick) {
    gamepads->set(joystick, state);
}

// Each frame moves the clock first, and the frame measures its length from the previous setting:
// ten steps of 1/30 s advance the clock by 1/3 s.
void GameDriver::step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        setClock(now + seconds);
        if (game.pause.paused) {
            glfwPollEvents();
            readGamepadWhilePaused();
            saveSettingsWhenSettled();
            // While paused the picture is redrawn only when takeStalePausedPicture says the paused
            // picture is out of date.
            if (takeStalePausedPicture()) {
                redrawFrame();
            }
        } else {
            runFrame();
        }
    }
}

void GameDriver::stepHeadless(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        setClock(now + seconds);
        if (game.pause.paused) {
            glfwPollEvents();
            readGamepadWhilePaused();
            saveSettingsWhenSettled();
        } else {
            // The update runs without the passes or the swap, so stepping headless needs no
            // drawing.
            updateGame();
        }
    }
}
