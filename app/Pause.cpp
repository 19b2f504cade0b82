#include "app/Pause.hpp"

#include "app/Clock.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Gamepad.hpp"
#include "app/Menu.hpp"
#include "app/Overlays.hpp"
#include "app/Window.hpp"
#include "audio/SoundSystem.hpp"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace {

constexpr double kPausedPadReadSeconds = 1.0 / 30.0;

void setCursorCaptured(bool captured) {
    if (game.window) {
        glfwSetInputMode(game.window->handle, GLFW_CURSOR,
                         captured ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    }
}

unsigned buttonBit(int button) {
    return button >= 0 && button < 32 ? 1u << button : 0u;
}

} // namespace

void pauseGame() {
    if (game.pause.paused) {
        return;
    }
    game.pause.paused = true;
    game.pause.pausedAt = clockNow();
    game.pause.pausedClicks = 0;
    game.pause.pausedPictureStale = true;
    setCursorCaptured(false);
    openMenu();
    // Where the cursor stands selects nothing until it moves.
    game.menu.menuCursorX = -1.0f;
    game.menu.menuCursorY = -1.0f;
    if (game.soundSystem) {
        game.soundSystem->pauseAll();
    }
}

void resumeGame() {
    // The first run's choice is made before the game begins.
    if (!game.pause.paused || game.menu.menuPage == MenuPage::FirstRun) {
        return;
    }
    game.help.showHelp = false;
    game.help.helpInspectionPage = false;
    game.help.helpPausedGame = false;
    game.pause.pausedSeconds += clockNow() - game.pause.pausedAt;
    game.pause.paused = false;
    setCursorCaptured(true);
    // Captured again, the cursor starts from wherever it was left: that jump turns nothing.
    game.input.firstMouse = true;
    if (game.soundSystem) {
        game.soundSystem->resumeAll();
    }
}

void togglePause() {
    if (game.help.showHelp) {
        game.help.showHelp = false;
        game.help.helpInspectionPage = false;
        game.help.helpPausedGame = false;
        pauseGame(); // the pause screen in the help's place
        repaintWhilePaused();
        return;
    }
    if (game.pause.paused) {
        resumeGame();
    } else {
        pauseGame();
    }
}

void cycleHelp() {
    if (!game.help.showHelp) {
        game.help.showHelp = true;
        game.help.helpInspectionPage = false;
        game.help.helpPausedGame = !game.pause.paused;
        pauseGame();
    } else if (!game.help.helpInspectionPage) {
        game.help.helpInspectionPage = true;
    } else {
        closeHelp();
    }
    repaintWhilePaused();
}

void closeHelp() {
    if (!game.help.showHelp) {
        return;
    }
    const bool resume = game.help.helpPausedGame;
    game.help.showHelp = false;
    game.help.helpInspectionPage = false;
    game.help.helpPausedGame = false;
    if (resume) {
        resumeGame();
    }
    repaintWhilePaused();
}

bool takeClickWhilePaused(int button, int action) {
    if (!game.pause.paused) {
        return false;
    }
    const unsigned bit = buttonBit(button);
    if (game.menu.menuCursorX < 0.0f && game.window) {
        // A click before the cursor has moved since the pause: where it stands.
        double x = 0.0;
        double y = 0.0;
        glfwGetCursorPos(game.window->handle, &x, &y);
        menuCursorAt(x, y);
    }
    if (action == GLFW_PRESS) {
        game.pause.pausedClicks |= bit;
        menuButton(true);
        return true;
    }
    if (action == GLFW_RELEASE && (game.pause.pausedClicks & bit) != 0) {
        game.pause.pausedClicks &= ~bit;
        if (!menuButton(false)) {
            resumeGame();
        }
        return true;
    }
    return false;
}

void menuCursorAt(double x, double y) {
    if (!game.window) {
        return;
    }
    // Window coordinates from the top-left, to the picture's pixels from the bottom-left.
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(game.window->handle, &windowWidth, &windowHeight);
    const double sx = windowWidth > 0 ? static_cast<double>(game.screenWidth) / windowWidth : 1.0;
    const double sy = windowHeight > 0 ? static_cast<double>(game.screenHeight) / windowHeight : 1.0;
    menuCursorMoved(static_cast<float>(x * sx), static_cast<float>(game.screenHeight - y * sy));
}

void repaintWhilePaused() {
    if (game.pause.paused) {
        game.pause.pausedPictureStale = true;
    }
}

bool takeStalePausedPicture() {
    if (!game.pause.paused || !game.pause.pausedPictureStale || !game.window) {
        return false;
    }
    game.pause.pausedPictureStale = false;
    return !glfwGetWindowAttrib(game.window->handle, GLFW_ICONIFIED);
}

void waitWhilePaused() {
    saveSettingsWhenSettled();
    const double textGoesIn = secondsUntilTimedTextGoes();
    // A pad sends no events: the pause reads it this often.
    const double padReadIn = gamepadInUse() ? kPausedPadReadSeconds : 0.0;
    const double saveIn = secondsUntilSettingsSave();
    double waitFor = 0.0;
    for (double dueIn : {textGoesIn, padReadIn, saveIn}) {
        if (dueIn > 0.0 && (waitFor == 0.0 || dueIn < waitFor)) {
            waitFor = dueIn;
        }
    }
    if (waitFor > 0.0) {
        glfwWaitEventsTimeout(waitFor);
        if (textGoesIn > 0.0 && textGoesIn <= waitFor) {
            repaintWhilePaused();
        }
    } else {
        glfwWaitEvents();
    }
    readGamepadWhilePaused();
}

void focusChanged(bool focused, bool focusedNow) {
    // A window opening under the pointer while the desktop's focus follows the pointer is told
    // it lost the focus just before it is given it: by the time the loss is read, the window
    // has the focus again, and the game goes on.
    if (!focused && !focusedNow) {
        pauseGame();
    }
}

void windowFocusCallback(GLFWwindow* window, int focused) {
    focusChanged(focused != 0, glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE);
}

void windowIconifyCallback(GLFWwindow* /*window*/, int iconified) {
    if (iconified) {
        pauseGame();
    } else {
        repaintWhilePaused();
    }
}

void windowRefreshCallback(GLFWwindow* /*window*/) {
    repaintWhilePaused();
}

void followDesktopFocus(GLFWwindow* window, bool follow) {
    glfwSetWindowFocusCallback(window, follow ? windowFocusCallback : nullptr);
    glfwSetWindowIconifyCallback(window, follow ? windowIconifyCallback : nullptr);
}
