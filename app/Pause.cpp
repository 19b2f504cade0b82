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
    game.showHelp = false;
    game.helpInspectionPage = false;
    game.helpPausedGame = false;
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
    if (game.showHelp) {
        game.showHelp = false;
        game.helpInspectionPage = false;
        game.helpPausedGame = false;
        pauseGame(); // the pause screen in the help's place
        repaintWhilePaused();
        return;
    }
    if (game.paused) {
        resumeGame();
    } else {
        pauseGame();
    }
}

void cycleHelp() {
    if (!game.showHelp) {
        game.showHelp = true;
        game.helpInspectionPage = false;
        game.helpPausedGame = !game.paused;
        pauseGame();
    } else if (!game.helpInspectionPage) {
        game.helpInspectionPage = true;
    } else {
        closeHelp();
    }
    repaintWhilePaused();
}

void closeHelp() {
    if (!game.showHelp) {
        return;
    }
    const bool resume = game.helpPausedGame;
    game.showHelp = false;
    game.helpInspectionPage = false;
    game.helpPausedGame = false;
    if (resume) {
        resumeGame();
    }
    repaintWhilePaused();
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

void windowFocusCallback(GLFWwindow* /*window*/, int focused) {
    if (!focused) {
        pauseGame();
    }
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
