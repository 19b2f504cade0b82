/*
 * Turns a key press into a comfort action and runs it. F11 and the keypad's - and + match by key
 * code first. Next comes the layout's one-character key name. Only keys with no such name fall
 * back to the US key codes.
 */
#include "app/ComfortKeys.hpp"

#include "app/DisplayMode.hpp"
#include "app/Pause.hpp"
#include "app/SoundControls.hpp"

#include <GLFW/glfw3.h>

#include <cstring>

namespace {

enum class Comfort { None, Pause, Mute, Softer, Louder, FullScreen };

Comfort fromCharacter(char character) {
    switch (character) {
    case 'p':
        return Comfort::Pause;
    case 'm':
        return Comfort::Mute;
    case '-':
        return Comfort::Softer;
    case '+':
    case '=': // + is the shifted = on many layouts
        return Comfort::Louder;
    default:
        return Comfort::None;
    }
}

Comfort comfortOf(int key, int scancode) {
    switch (key) {
    case GLFW_KEY_F11:
        return Comfort::FullScreen;
    case GLFW_KEY_KP_SUBTRACT:
        return Comfort::Softer;
    case GLFW_KEY_KP_ADD:
        return Comfort::Louder;
    default:
        break;
    }
    // The layout's own character for the key; without one, the key's name on a US keyboard.
    const char* name = glfwGetKeyName(key, scancode);
    // A one-character name that is no comfort character gives None at once, without the key-code
    // fallback. A key whose layout character is 'a' does nothing even if its code is GLFW_KEY_P.
    if (name && std::strlen(name) == 1) {
        return fromCharacter(name[0]);
    }
    switch (key) {
    case GLFW_KEY_P:
        return Comfort::Pause;
    case GLFW_KEY_M:
        return Comfort::Mute;
    case GLFW_KEY_MINUS:
        return Comfort::Softer;
    case GLFW_KEY_EQUAL:
        return Comfort::Louder;
    default:
        return Comfort::None;
    }
}

} // namespace

// Returns false for None, so the caller can still treat the key as a game key.
bool handleComfortKey(int key, int scancode) {
    switch (comfortOf(key, scancode)) {
    case Comfort::Pause:
        togglePause();
        return true;
    case Comfort::Mute:
        toggleMute();
        return true;
    case Comfort::Softer:
        changeVolume(-1);
        return true;
    case Comfort::Louder:
        changeVolume(1);
        return true;
    case Comfort::FullScreen:
        toggleFullScreen();
        return true;
    case Comfort::None:
        break;
    }
    return false;
}
