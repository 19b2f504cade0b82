#include "app/Pause.hpp"

#include "app/Clock.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Overlays.hpp"
#include "app/Window.hpp"
#include "audio/SoundSystem.hpp"

#include <GLFW/glfw3.h>

namespace {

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

double gameTime() {
    const double end = game.paused ? game.pausedAt : clockNow();
    return end - game.pausedSeconds;
}

void pauseGame() {
    if (game.paused) {
        return;
    }
    game.paused = true;
    game.pausedAt = clockNow();
    game.pausedClicks = 0;
    game.pausedPictureStale = true;
    setCursorCaptured(false);
    if (game.soundSystem) {
        game.soundSystem->pauseAll();
    }
}

void resumeGame() {
    if (!game.paused) {
        return;
    }
    game.pausedSeconds += clockNow() - game.pausedAt;
    game.paused = false;
    setCursorCaptured(true);
    // Captured again, the cursor starts from wherever it was left: that jump turns nothing.
    game.firstMouse = true;
    if (game.soundSystem) {
        game.soundSystem->resumeAll();
    }
}

void togglePause() {
    if (game.paused) {
        resumeGame();
    } else {
        pauseGame();
    }
}

bool takeClickWhilePaused(int button, int action) {
    if (!game.paused) {
        return false;
    }
    const unsigned bit = buttonBit(button);
    if (action == GLFW_PRESS) {
        game.pausedClicks |= bit;
        return true;
    }
    if (action == GLFW_RELEASE && (game.pausedClicks & bit) != 0) {
        resumeGame();
        return true;
    }
    return false;
}

void repaintWhilePaused() {
    if (game.paused) {
        game.pausedPictureStale = true;
    }
}

void showPausedPicture() {
    if (!game.paused || !game.pausedPictureStale || !game.window) {
        return;
    }
    game.pausedPictureStale = false;
    if (!glfwGetWindowAttrib(game.window->handle, GLFW_ICONIFIED)) {
        redrawFrame();
    }
}

void waitWhilePaused() {
    showPausedPicture();
    const double textGoesIn = secondsUntilTimedTextGoes();
    if (textGoesIn > 0.0) {
        glfwWaitEventsTimeout(textGoesIn);
        repaintWhilePaused();
    } else {
        glfwWaitEvents();
    }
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
