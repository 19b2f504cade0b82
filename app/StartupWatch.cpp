/*
 * Takes over a GLFW window's input while start-up runs. watchStartup saves the game's callbacks
 * and installs handlers that record only Escape and focus changes. startupLeaveAsked polls events
 * at most every kStartupReadSeconds and reports a leave request. answerWindowDuringStartup turns
 * that request into a StartupLeft throw. stopWatchingStartup must follow: it restores the saved
 * callbacks and decides focusGone, which outlives the watch.
 */
#include "app/StartupWatch.hpp"

#include <GLFW/glfw3.h>

namespace {

// The game* fields hold the callbacks that were in place before watching. readAt and read throttle
// the polling.
struct Watch {
    GLFWwindow* window = nullptr;
    GLFWkeyfun gameKeys = nullptr;
    GLFWmousebuttonfun gameButtons = nullptr;
    GLFWcursorposfun gameCursor = nullptr;
    GLFWscrollfun gameWheel = nullptr;
    GLFWwindowfocusfun gameFocus = nullptr;
    GLFWwindowiconifyfun gameIconify = nullptr;
    bool focusLost = false;
    bool escapePressed = false;
    double readAt = 0.0;
    bool read = false;
};

Watch watch;
// This is kept outside Watch so it survives the reset in stopWatchingStartup.
bool focusGone = false;

void startupKey(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) {
        watch.escapePressed = true;
    }
}

void startupFocus(GLFWwindow* /*window*/, int focused) {
    // Set on every focus change, so focus that comes back clears it again.
    watch.focusLost = focused == GLFW_FALSE;
}

} // namespace

void watchStartup(GLFWwindow* window) {
    // Ends any earlier watch first, so the callbacks saved next are the game's own and not
    // start-up's handlers.
    stopWatchingStartup();
    watch.window = window;
    watch.gameKeys = glfwSetKeyCallback(window, startupKey);
    // A null callback drops these events for the rest of start-up.
    watch.gameButtons = glfwSetMouseButtonCallback(window, nullptr);
    watch.gameCursor = glfwSetCursorPosCallback(window, nullptr);
    watch.gameWheel = glfwSetScrollCallback(window, nullptr);
    watch.gameFocus = glfwSetWindowFocusCallback(window, startupFocus);
    watch.gameIconify = glfwSetWindowIconifyCallback(window, nullptr);
    focusGone = false;
}

void stopWatchingStartup() {
    if (!watch.window) {
        return;
    }
    glfwSetKeyCallback(watch.window, watch.gameKeys);
    glfwSetMouseButtonCallback(watch.window, watch.gameButtons);
    glfwSetCursorPosCallback(watch.window, watch.gameCursor);
    glfwSetScrollCallback(watch.window, watch.gameWheel);
    glfwSetWindowFocusCallback(watch.window, watch.gameFocus);
    glfwSetWindowIconifyCallback(watch.window, watch.gameIconify);
    // A focus that went and came straight back, as when a window opens under the pointer, is
    // no reason to pause.
    focusGone = (watch.focusLost && glfwGetWindowAttrib(watch.window, GLFW_FOCUSED) == GLFW_FALSE) ||
                glfwGetWindowAttrib(watch.window, GLFW_ICONIFIED) == GLFW_TRUE;
    // Clearing the window makes startupLeaveAsked answer false from here on.
    watch = {};
}

bool focusGoneDuringStartup() {
    return focusGone;
}

bool startupLeaveAsked() {
    if (!watch.window) {
        return false;
    }
    const double now = glfwGetTime();
    // The first call polls at once. Later calls poll at most once every 0.05 s and otherwise
    // answer from the flags already recorded.
    if (!watch.read || now - watch.readAt >= kStartupReadSeconds) {
        watch.read = true;
        watch.readAt = now;
        glfwPollEvents();
    }
    return watch.escapePressed || glfwWindowShouldClose(watch.window);
}

void answerWindowDuringStartup() {
    if (startupLeaveAsked()) {
        throw StartupLeft{};
    }
}
