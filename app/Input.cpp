#include "app/Input.hpp"

#include "app/Camera.hpp"
#include "app/Clock.hpp"
#include "app/ComfortKeys.hpp"
#include "app/DisplaySwitches.hpp"
#include "app/GameState.hpp"
#include "app/Gamepad.hpp"
#include "app/Menu.hpp"
#include "app/Pause.hpp"
#include "world/Player.hpp"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr float kTwoPi = 6.2831853f;

// In the order of InputState::movementKeys.
constexpr std::pair<int, MoveDirection> kMovementBindings[] = {
    {GLFW_KEY_W, MoveDirection::Forward},  {GLFW_KEY_S, MoveDirection::Backward},
    {GLFW_KEY_A, MoveDirection::Left},     {GLFW_KEY_D, MoveDirection::Right},
    {GLFW_KEY_SPACE, MoveDirection::Jump},
};

// A press and its release that reach the game at one moment (in one poll of the events) were
// held for some part of the frame's step that nobody can tell; half of it is the fairest guess.
constexpr double kUntimedTapShare = 0.5;

bool pollingFrameEvents = false;

// When a key event happened, in the game's time (which stands still while paused, so a key held
// through a pause counts from the resume): the driver's events come at the clock it set, the
// window's waiting events at the start of the frame's step that polls them.
double eventTime() {
    return pollingFrameEvents ? game.timing.stepStartClock : gameTime();
}

HeldKey* movementKey(int key) {
    for (size_t i = 0; i < game.input.movementKeys.size(); ++i) {
        if (kMovementBindings[i].first == key) {
            return &game.input.movementKeys[i];
        }
    }
    return nullptr;
}

void timeMovementKey(int key, int action) {
    HeldKey* held = movementKey(key);
    if (!held) {
        return;
    }
    const bool down = game.input.keys[key];
    if (action == GLFW_PRESS && !down) {
        held->downSince = eventTime();
        held->pressed = true;
    } else if (action == GLFW_RELEASE && down) {
        held->heldSeconds += std::max(0.0, eventTime() - held->downSince);
    }
}

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

void handleFunctionKey(int key) {
    switch (key) {
    case GLFW_KEY_F1:
        toggleHelp();
        break;
    case GLFW_KEY_F2:
        game.switches.frameDependency = !game.switches.frameDependency;
        showStatus(std::string("Frame Dependency: ") + onOff(game.switches.frameDependency));
        break;
    case GLFW_KEY_F3:
        game.switches.wireframe = !game.switches.wireframe;
        showStatus(std::string("Wireframe: ") + onOff(game.switches.wireframe));
        break;
    case GLFW_KEY_F4:
        game.switches.textureLinear = !game.switches.textureLinear;
        showStatus(game.switches.textureLinear ? "Texture Sampling: LINEAR" : "Texture Sampling: NEAREST");
        markDisplaySwitch(kTextureFilterSwitch);
        break;
    case GLFW_KEY_F5: {
        game.switches.mipmapMode = (game.switches.mipmapMode + 1) % 3;
        static const char* const messages[] = {"MipMap Sampling: LINEAR", "MipMap Sampling: NEAREST",
                                               "MipMap Sampling: OFF"};
        showStatus(messages[game.switches.mipmapMode]);
        markDisplaySwitch(kMipmapSwitch);
        break;
    }
    case GLFW_KEY_F6:
        game.switches.showFps = !game.switches.showFps;
        showStatus(std::string("Fps: ") + onOff(game.switches.showFps));
        break;
    case GLFW_KEY_F7:
        game.switches.showTriangles = !game.switches.showTriangles;
        showStatus(std::string("Triangle Count: ") + onOff(game.switches.showTriangles));
        break;
    case GLFW_KEY_F8:
        game.switches.frustumCulling = !game.switches.frustumCulling;
        showStatus(std::string("Viewfrustum-Culling: ") + onOff(game.switches.frustumCulling));
        break;
    case GLFW_KEY_F9:
        game.switches.transparency = !game.switches.transparency;
        showStatus(std::string("Transparency: ") + onOff(game.switches.transparency));
        markDisplaySwitch(kTransparencySwitch);
        break;
    case GLFW_KEY_F10:
        game.switches.cheat = !game.switches.cheat;
        showStatus(std::string("Cheat: ") + onOff(game.switches.cheat));
        game.input.playerSpeed = game.switches.cheat ? Player::cheatWalkingSpeed : Player::walkingSpeed;
        // The eyes stop testing now, so a cone the player stood in before must not give it
        // away later.
        if (game.switches.cheat && game.player) {
            game.player->inCone = false;
        }
        break;
    default:
        break;
    }
}

} // namespace

// Hiding and looking around follow the right button and the pad's hiding controls.
void followHidingControls() {
    const bool hiding = game.input.hideButtonHeld || game.gamepad.hiding;
    if (game.camera) {
        game.camera->lookAround = hiding;
    }
    if (game.player) {
        game.player->hiding = hiding;
    }
}

void showStatus(const std::string& message) {
    game.status.statusTime = static_cast<float>(gameTime());
    game.status.statusDuration = 2.0f;
    closeHelp();
    game.status.statusMessage = message;
}

void toggleHelp() {
    cycleHelp();
    game.status.statusTime = static_cast<float>(gameTime());
    game.status.statusDuration = 0.0f;
}

void look(float dx, float dy) {
    if (game.camera) {
        game.camera->pitch += dy * 0.1f;
        if (game.camera->lookAround) {
            float angle = game.camera->orbitAngle - dx * 0.001f;
            game.camera->orbitAngle = angle - kTwoPi * std::floor(angle / kTwoPi);
        }
    }
    if (game.player && !game.player->hiding) {
        game.player->turn(dx);
    }
}

void keyCallback(GLFWwindow* window, int key, int scancode, int action, int /*mods*/) {
    MenuAction menuAction{};
    // While paused the menu takes its keys; a movement key still counts as held, so that one
    // held through the pause walks on from the resume, but its press is the menu's, not a tap.
    const bool forTheMenu = game.pause.paused && menuActionOfKey(key, menuAction);
    if (forTheMenu && action != GLFW_RELEASE) {
        // Held arrows repeat through the items, as in any list.
        if (action == GLFW_PRESS || menuAction == MenuAction::Up || menuAction == MenuAction::Down) {
            applyMenuAction(menuAction);
        }
    }
    if (action == GLFW_PRESS && !forTheMenu) {
        if (key == GLFW_KEY_ESCAPE) {
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        } else if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F10) {
            handleFunctionKey(key);
        } else {
            handleComfortKey(key, scancode);
        }
        repaintWhilePaused();
    }
    if (key < 0 || key >= static_cast<int>(game.input.keys.size())) {
        return;
    }
    if (!forTheMenu) {
        timeMovementKey(key, action);
    } else if (action == GLFW_PRESS) {
        HeldKey* held = movementKey(key);
        if (held && !game.input.keys[key]) {
            held->downSince = eventTime();
        }
    } else if (action == GLFW_RELEASE) {
        timeMovementKey(key, action);
    }
    if (action == GLFW_PRESS) {
        game.input.keys[key] = true;
    } else if (action == GLFW_RELEASE) {
        game.input.keys[key] = false;
    }
}

void cursorPosCallback(GLFWwindow* /*window*/, double x, double y) {
    if (game.pause.paused) {
        menuCursorAt(x, y); // the cursor is free while paused, over the menu
        return;
    }
    const float cursorX = static_cast<float>(x);
    const float cursorY = static_cast<float>(y);
    if (game.input.firstMouse) {
        game.input.lastX = cursorX;
        game.input.lastY = cursorY;
        game.input.firstMouse = false;
    }
    const float dx = (cursorX - game.input.lastX) * game.lookSpeed;
    const float dy = (game.input.lastY - cursorY) * game.lookSpeed * (game.invertLook ? -1.0f : 1.0f);
    game.input.lastX = cursorX;
    game.input.lastY = cursorY;
    look(dx, dy);
}

void mouseButtonCallback(GLFWwindow* /*window*/, int button, int action, int /*mods*/) {
    if (takeClickWhilePaused(button, action)) {
        return;
    }
    if (button != GLFW_MOUSE_BUTTON_RIGHT || (action != GLFW_PRESS && action != GLFW_RELEASE)) {
        return;
    }
    if (game.hideToggles) {
        // For a player who cannot hold a button for minutes: a press hides, the next comes out.
        if (action == GLFW_PRESS) {
            game.input.hideButtonHeld = !game.input.hideButtonHeld;
        }
    } else {
        game.input.hideButtonHeld = action == GLFW_PRESS;
    }
    followHidingControls();
}

void scrollCallback(GLFWwindow* /*window*/, double /*xOffset*/, double yOffset) {
    if (!game.camera || game.pause.paused) {
        return;
    }
    float distance = game.camera->distance - static_cast<float>(yOffset) * 0.25f;
    if (distance < 2.0f) {
        distance = 2.0f;
    } else if (distance > 20.0f) {
        distance = 20.0f;
    }
    game.camera->distance = distance;
}

void pollInputEvents() {
    pollingFrameEvents = true;
    glfwPollEvents();
    pollingFrameEvents = false;
}

void processInput() {
    // The pad first: its stick turns the crate as the cursor's events, already taken, did.
    playWithGamepad();
    const double from = game.timing.stepStartClock;
    const double now = game.timing.lastFrameClock;
    const double step = now - from;
    for (size_t i = 0; i < game.input.movementKeys.size(); ++i) {
        const auto [key, direction] = kMovementBindings[i];
        HeldKey& held = game.input.movementKeys[i];
        const bool down = game.input.keys[key];
        double seconds = held.heldSeconds;
        if (down) {
            seconds += std::max(0.0, now - std::max(held.downSince, from));
        }
        const bool pressed = held.pressed;
        held = {now, 0.0, false};
        if (!game.player || (!down && !pressed && seconds <= 0.0)) {
            continue;
        }
        if (direction == MoveDirection::Jump) {
            game.player->move(direction);
            continue;
        }
        double share = step > 0.0 ? std::min(1.0, seconds / step) : 1.0;
        if (pressed && seconds <= 0.0) {
            share = kUntimedTapShare;
        }
        game.player->move(direction, static_cast<float>(share) * game.timing.deltaTime);
    }
}

void takeHeldControls() {
    followHidingControls();
    game.input.playerSpeed = game.switches.cheat ? Player::cheatWalkingSpeed : Player::walkingSpeed;
}
