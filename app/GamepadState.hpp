#pragma once

#include "app/PadMenu.hpp"

#include <array>
#include <string>

// The pads as the game knows them: which joysticks are gamepads, the one in use, and its
// controls as last read, from which presses are told apart from held buttons.
struct GamepadState {
    static constexpr int slots = 16;         // GLFW's joysticks
    static constexpr int none = -1;          // no pad in use
    std::array<bool, slots> connected{};     // there, with a gamepad mapping
    std::array<std::string, slots> names;    // as shown in messages
    int inUse = none;                        // the pad that plays
    std::array<unsigned char, 15> buttons{}; // the pad in use's buttons at its last reading
    bool hideDown = false;                   // its left shoulder or left trigger then
    bool hiding = false;                     // whether the pad's controls hide the crate
    PadMenuReader menu;
};
