#pragma once

#include "app/PadMenu.hpp"

#include <string>

struct GLFWgamepadstate;

// The gamepad, through GLFW's gamepad API and its mapping database, with the player's own
// mappings read from "gamecontrollerdb.txt" beside the settings file. The pad in use plays
// beside the keyboard and the mouse:
// - the left stick walks and steps sideways, faster the further it is pushed, up to the walking
//   speed, past a dead zone in which it does nothing;
// - the right stick turns the crate and tilts the camera at the look speed (the tilt turned
//   upside down with invertLook); while the crate hides it swings the camera around it;
// - South jumps; the left shoulder or the left trigger hides, while held or, with hideToggles,
//   from one press to the next;
// - the right trigger zooms in and the right shoulder out;
// - Start pauses and resumes (as P does), Back shows and hides the help (as F1 does);
// - while paused, the d-pad or the left stick, South and East move in the menu.
// A pad plugged in or pulled out says so in a one-line message; pulling out the pad in use
// pauses the game. Touching another pad makes it the one in use.
namespace padControls {
// Of the stick's throw; a resting stick reads up to about a tenth.
constexpr float deadZone = 0.2f;
// The right stick pushed all the way, at look speed 1.
constexpr float turnRadiansPerSecond = 3.14159265f;
constexpr float tiltDegreesPerSecond = 90.0f;
// Units of camera distance a second while a zoom control is held.
constexpr float zoomPerSecond = 12.0f;
// A trigger reads -1 at rest and 1 pulled; a mapping without it reads 0, which must not count.
constexpr float triggerPulled = 0.25f;
} // namespace padControls

// Where the pads' states come from: GLFW's joysticks, or a script (tests and tools), whose
// states then take the very path a real pad's take.
class GamepadDevices {
public:
    virtual ~GamepadDevices() = default;
    // The joystick is there and has a gamepad mapping.
    virtual bool isGamepad(int joystick) const = 0;
    // The pad's buttons and sticks now; false when it cannot be read.
    virtual bool readState(int joystick, GLFWgamepadstate& state) const = 0;
    // The device's own name, empty when it has none.
    virtual std::string name(int joystick) const = 0;
};

// From now on the pads are the given devices' (GLFW's with nullptr). The pads known so far are
// forgotten without a message; the devices' pads count from their connection callback on.
void useGamepadDevices(const GamepadDevices* devices);

// Start-up, once GLFW runs: the player's mappings, the connection callback, and the pads that
// are already there (the first of them is in use).
void initGamepads();

// GLFW joystick callback: a pad plugged in or pulled out.
void joystickCallback(int joystick, int event);

// Once per frame, before the keys' moves: the pad in use plays the frame's step.
void playWithGamepad();
// While paused, as often as the pause looks at its events: Start resumes, Back shows the help,
// and the menu takes the pad's moves.
void readGamepadWhilePaused();
// Whether a pad is in use, which the pause must then read now and then.
bool gamepadInUse();

// The player's extra mappings beside the settings file; empty when the game keeps no settings.
std::string gamepadMappingsPath();

// A device's name as messages show it: printable characters only, and not too long.
std::string printableDeviceName(const std::string& name);
