/*
 * Turns the pad in use into the crate's controls. Each frame it reads the pad through the devices
 * pointer, which is GLFW's unless useGamepadDevices swaps it, and maps sticks, triggers and
 * buttons to look, walk, jump, zoom, hide, help and pause. A press is a button down now but not in
 * game.gamepad.buttons, which remember stores after each reading, so every pressedNow check of a
 * reading must come before remember. joystickCallback and lookForPads keep the connected slots and
 * names, and takePad switches the pad in use with all its buttons counted as released. While
 * paused, the same readings go to the menu reader instead of the player.
 */
#include "app/Gamepad.hpp"

#include "app/AssetFile.hpp"
#include "app/Camera.hpp"
#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Menu.hpp"
#include "app/Pause.hpp"
#include "world/Player.hpp"

#include <GLFW/glfw3.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace {

// The buttons by where they sit on the pad.
constexpr int kSouthButton = GLFW_GAMEPAD_BUTTON_A;
constexpr int kLeftShoulder = GLFW_GAMEPAD_BUTTON_LEFT_BUMPER;
constexpr int kRightShoulder = GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER;
constexpr int kStartButton = GLFW_GAMEPAD_BUTTON_START;
constexpr int kBackButton = GLFW_GAMEPAD_BUTTON_BACK;

// Longer names are cut to this many characters, and "..." is added.
constexpr size_t kLongestName = 40;

// The mouse's units, in which look() takes a motion.
constexpr float kRadiansPerPixel = 0.001f;
constexpr float kDegreesPerPixel = 0.1f;

// The range that zooming clamps the camera's distance to.
constexpr float kNearest = 2.0f;
constexpr float kFarthest = 20.0f;

// Asks GLFW directly; the name falls back from the mapping's name to the joystick's own name, then
// to an empty string.
class GlfwGamepads : public GamepadDevices {
public:
    bool isGamepad(int joystick) const override { return glfwJoystickIsGamepad(joystick) == GLFW_TRUE; }
    bool readState(int joystick, GLFWgamepadstate& state) const override {
        return glfwGetGamepadState(joystick, &state) == GLFW_TRUE;
    }
    std::string name(int joystick) const override {
        const char* padName = glfwGetGamepadName(joystick);
        const char* deviceName = padName ? padName : glfwGetJoystickName(joystick);
        return deviceName ? deviceName : "";
    }
};

const GlfwGamepads glfwGamepads;
// Points at the GLFW devices unless useGamepadDevices swaps it; this file never deletes what it
// points at.
const GamepadDevices* devices = &glfwGamepads;

// Keeps callback indexes inside the arrays sized by GamepadState::slots.
bool validSlot(int joystick) {
    return joystick >= 0 && joystick < GamepadState::slots;
}

bool pressed(const GLFWgamepadstate& state, int button) {
    return state.buttons[button] == GLFW_PRESS;
}

// Pressed in this reading and not in the one before.
bool pressedNow(const GLFWgamepadstate& state, int button) {
    // Compares with the buttons stored by the last remember; after takePad they all read released,
    // so a button already held counts as a fresh press.
    return pressed(state, button) && game.gamepad.buttons[button] != GLFW_PRESS;
}

bool triggerPulled(const GLFWgamepadstate& state, int axis) {
    return state.axes[axis] > padControls::triggerPulled;
}

// The stick's push past the dead zone, from 0 at its edge to 1 at the full throw, in the
// stick's own direction: a push just past the dead zone moves slowly instead of jumping to a
// fifth of the speed.
glm::vec2 stickPush(const GLFWgamepadstate& state, int xAxis, int yAxis) {
    const glm::vec2 raw(state.axes[xAxis], state.axes[yAxis]);
    const float length = glm::length(raw);
    if (length <= padControls::deadZone) {
        return glm::vec2(0.0f);
    }
    // Example: a push of length 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and raw is scaled by 0.5 / 0.6,
    // which keeps the direction. Lengths over 1, as in a stick's corners, count as 1.
    const float push = (std::min(length, 1.0f) - padControls::deadZone) / (1.0f - padControls::deadZone);
    return raw * (push / length);
}

// True for any pressed button, any stick past the dead zone or any pulled trigger; this is how
// another pad's touch is noticed.
bool touched(const GLFWgamepadstate& state) {
    for (unsigned char button : state.buttons) {
        if (button == GLFW_PRESS) {
            return true;
        }
    }
    return stickPush(state, GLFW_GAMEPAD_AXIS_LEFT_X, GLFW_GAMEPAD_AXIS_LEFT_Y) != glm::vec2(0.0f) ||
           stickPush(state, GLFW_GAMEPAD_AXIS_RIGHT_X, GLFW_GAMEPAD_AXIS_RIGHT_Y) != glm::vec2(0.0f) ||
           triggerPulled(state, GLFW_GAMEPAD_AXIS_LEFT_TRIGGER) ||
           triggerPulled(state, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER);
}

void setPadHiding(bool hiding) {
    // followHidingControls runs only when the value changes.
    if (game.gamepad.hiding != hiding) {
        game.gamepad.hiding = hiding;
        followHidingControls();
    }
}

// A pad becomes the one in use with nothing held: the press that woke it counts.
void takePad(int joystick) {
    GamepadState& pads = game.gamepad;
    pads.inUse = joystick;
    pads.buttons.fill(GLFW_RELEASE);
    pads.hideDown = false;
    pads.menu.forget();
    setPadHiding(false);
}

void lookForPads() {
    for (int joystick = 0; joystick < GamepadState::slots; ++joystick) {
        if (devices->isGamepad(joystick)) {
            game.gamepad.connected[joystick] = true;
            game.gamepad.names[joystick] = printableDeviceName(devices->name(joystick));
            // The first gamepad in slot order becomes the one in use; the others are only marked
            // connected.
            if (game.gamepad.inUse == GamepadState::none) {
                takePad(joystick);
            }
        }
    }
}

// The state of the pad in use, after the pad another hand has just touched has become it.
bool readPadInUse(GLFWgamepadstate& state) {
    GamepadState& pads = game.gamepad;
    for (int joystick = 0; joystick < GamepadState::slots; ++joystick) {
        // The first other connected pad touched, in slot order, takes over. The state is then read
        // again from the pad in use, so a reading of an untouched pad is never returned.
        if (pads.connected[joystick] && joystick != pads.inUse && devices->readState(joystick, state) &&
            touched(state)) {
            takePad(joystick);
            break;
        }
    }
    if (pads.inUse == GamepadState::none) {
        return false;
    }
    // False when the pad in use cannot be read, so callers skip the reading and remember nothing.
    return devices->readState(pads.inUse, state);
}

void remember(const GLFWgamepadstate& state, bool hideDown) {
    // GLFW's gamepad state has 15 buttons, the size of the stored array.
    std::copy(std::begin(state.buttons), std::end(state.buttons), game.gamepad.buttons.begin());
    game.gamepad.hideDown = hideDown;
}

bool hideControlDown(const GLFWgamepadstate& state) {
    return pressed(state, kLeftShoulder) || triggerPulled(state, GLFW_GAMEPAD_AXIS_LEFT_TRIGGER);
}

void hideWithPad(bool down) {
    // Without hideToggles, hiding follows the control. With it, hiding flips only on the reading
    // where the control goes down after being up in the reading before.
    if (!game.hideToggles) {
        setPadHiding(down);
    } else if (down && !game.gamepad.hideDown) {
        setPadHiding(!game.gamepad.hiding);
    }
}

void lookWithPad(const GLFWgamepadstate& state, float seconds) {
    const glm::vec2 push = stickPush(state, GLFW_GAMEPAD_AXIS_RIGHT_X, GLFW_GAMEPAD_AXIS_RIGHT_Y);
    if (push == glm::vec2(0.0f)) {
        return;
    }
    // Example: a full right push at look speed 1 over 0.016 s gives 3.14159 * 0.016 / 0.001, about
    // 50 of look()'s units, which is 0.05 radians.
    const float rate = game.lookSpeed * seconds;
    // The stick reads down the y axis when pushed away; pushed away, it looks up.
    const float upward = game.invertLook ? push.y : -push.y;
    look(push.x * padControls::turnRadiansPerSecond * rate / kRadiansPerPixel,
         upward * padControls::tiltDegreesPerSecond * rate / kDegreesPerPixel);
}

void walkWithPad(const GLFWgamepadstate& state, float seconds) {
    if (!game.player) {
        return;
    }
    const glm::vec2 push = stickPush(state, GLFW_GAMEPAD_AXIS_LEFT_X, GLFW_GAMEPAD_AXIS_LEFT_Y);
    // A stick at rest gives no move at all: a move in an eye's cone gives the crate away.
    const float forward = -push.y;
    if (forward != 0.0f) {
        // Forward and sideways are separate moves, each as long as push times seconds: half a push
        // for 0.02 s gives 0.01.
        game.player->move(forward > 0.0f ? MoveDirection::Forward : MoveDirection::Backward,
                          std::fabs(forward) * seconds);
    }
    if (push.x != 0.0f) {
        game.player->move(push.x > 0.0f ? MoveDirection::Right : MoveDirection::Left,
                          std::fabs(push.x) * seconds);
    }
    // A jump only on the press: holding South does not jump again.
    if (pressedNow(state, kSouthButton)) {
        game.player->move(MoveDirection::Jump);
    }
}

void zoomWithPad(const GLFWgamepadstate& state, float seconds) {
    if (!game.camera) {
        return;
    }
    // The trigger and the shoulder held together cancel out.
    float change = 0.0f;
    if (triggerPulled(state, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER)) {
        change -= padControls::zoomPerSecond * seconds;
    }
    if (pressed(state, kRightShoulder)) {
        change += padControls::zoomPerSecond * seconds;
    }
    game.camera->distance = std::clamp(game.camera->distance + change, kNearest, kFarthest);
}

void report(const std::string& line) {
    std::cout << line << std::endl;
}

void readExtraMappings() {
    const std::string path = gamepadMappingsPath();
    std::error_code error;
    // A missing file, or an error while checking for it, is passed over without a message; the
    // error_code form does not throw.
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return;
    }
    const AssetFile file(path, assetLimits::kGamepadMappingsBytes);
    if (!file.isRead()) {
        report("Gamepad mappings ignored: " + file.getProblem());
        return;
    }
    // GLFW takes the lines it understands and passes over the rest.
    if (glfwUpdateGamepadMappings(file.getContents().c_str()) != GLFW_TRUE) {
        report("Gamepad mappings ignored: " + path + " could not be used");
    }
}

} // namespace

std::string printableDeviceName(const std::string& name) {
    std::string shown;
    for (char c : name) {
        if (shown.size() == kLongestName) {
            shown += "...";
            break;
        }
        // Any character outside printable ASCII, including each byte of a multibyte character,
        // becomes '?'. A name of exactly 40 characters stays whole, and one of 45 keeps 40 and
        // gets "...".
        shown += c >= ' ' && c <= '~' ? c : '?';
    }
    return shown.empty() ? "unnamed" : shown;
}

std::string gamepadMappingsPath() {
    if (game.settingsPath.empty()) {
        return {};
    }
    // The mappings file sits in the settings file's own folder.
    return (std::filesystem::path(game.settingsPath).parent_path() / "gamecontrollerdb.txt").string();
}

void useGamepadDevices(const GamepadDevices* newDevices) {
    // With nullptr, GLFW's devices are used again. Hiding is cleared before the reset, because
    // clearing it afterwards would find hiding already false and skip followHidingControls.
    devices = newDevices ? newDevices : &glfwGamepads;
    setPadHiding(false);
    game.gamepad = GamepadState();
}

void initGamepads() {
    readExtraMappings();
    glfwSetJoystickCallback(joystickCallback);
    // Reset after the callback is set; lookForPads then picks up the pads that are already there.
    game.gamepad = GamepadState();
    lookForPads();
}

void joystickCallback(int joystick, int event) {
    if (!validSlot(joystick)) {
        return;
    }
    GamepadState& pads = game.gamepad;
    if (event == GLFW_CONNECTED) {
        const std::string name = printableDeviceName(devices->name(joystick));
        // A joystick without a gamepad mapping is only reported, never marked connected, so it
        // never plays.
        if (!devices->isGamepad(joystick)) {
            showStatus("Joystick without a gamepad mapping: " + name);
        } else {
            pads.connected[joystick] = true;
            pads.names[joystick] = name;
            if (pads.inUse == GamepadState::none) {
                takePad(joystick);
            }
            showStatus("Gamepad connected: " + name);
        }
    } else if (event == GLFW_DISCONNECTED && pads.connected[joystick]) {
        pads.connected[joystick] = false;
        if (joystick == pads.inUse) {
            // Nothing holds the pad's controls any more; the player goes on when ready.
            setPadHiding(false);
            pads.inUse = GamepadState::none;
            pauseGame();
            showStatus("Gamepad removed: " + pads.names[joystick] + " - paused");
            // The next connected pad in slot order takes over, while the game stays paused.
            for (int other = 0; other < GamepadState::slots; ++other) {
                if (pads.connected[other]) {
                    takePad(other);
                    break;
                }
            }
        } else {
            showStatus("Gamepad removed: " + pads.names[joystick]);
        }
    }
    // Called after every event, including the ignored ones.
    repaintWhilePaused();
}

void playWithGamepad() {
    GLFWgamepadstate state;
    if (!readPadInUse(state)) {
        return;
    }
    // The menu sees every reading, so that a button held when it opens is no press in it.
    game.gamepad.menu.read(state, clockNow());
    const float seconds = game.timing.deltaTime;
    const bool hideDown = hideControlDown(state);
    hideWithPad(hideDown);
    lookWithPad(state, seconds);
    walkWithPad(state, seconds);
    zoomWithPad(state, seconds);
    if (pressedNow(state, kBackButton)) {
        toggleHelp();
    }
    // Start is checked before remember, because remember overwrites the stored buttons and
    // pressedNow would then see no press; pausing after remember leaves Start stored as held.
    const bool pausing = pressedNow(state, kStartButton);
    remember(state, hideDown);
    if (pausing) {
        togglePause();
    }
}

void readGamepadWhilePaused() {
    GLFWgamepadstate state;
    if (!readPadInUse(state)) {
        return;
    }
    const PadMenuReader::Actions actions = game.gamepad.menu.read(state, clockNow());
    const bool help = pressedNow(state, kBackButton);
    const bool resuming = pressedNow(state, kStartButton);
    // The hide control is only remembered: a press in the pause toggles nothing.
    remember(state, hideControlDown(state));
    if (help) {
        toggleHelp();
        repaintWhilePaused();
    }
    // Stops applying actions as soon as one of them has left the pause.
    for (int i = 0; i < actions.count && game.pause.paused; ++i) {
        applyMenuAction(actions.list[i]);
    }
    // Resumes only if still paused, so a Start press in the same reading as a menu action that
    // already resumed does not pause again.
    if (resuming && game.pause.paused) {
        togglePause();
    }
}

bool gamepadInUse() {
    return game.gamepad.inUse != GamepadState::none;
}
