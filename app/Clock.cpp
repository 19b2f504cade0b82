/*
 * Supplies the game's time: clockNow reads GLFW's timer unless a pinned value overrides it.
 * gameTime subtracts paused seconds and freezes at pausedAt while paused.
 */
#include "app/Clock.hpp"

#include "app/GameState.hpp"

#include <GLFW/glfw3.h>

namespace {

bool pinned = false;
double pinnedSeconds = 0.0;

} // namespace

double clockNow() {
    return pinned ? pinnedSeconds : glfwGetTime();
}

void pinClock(double seconds) {
    pinned = true;
    pinnedSeconds = seconds;
    glfwSetTime(seconds);
}

void releaseClock() {
    pinned = false;
}

bool clockPinned() {
    return pinned;
}

double gameTime() {
    const double end = game.pause.paused ? game.pause.pausedAt : clockNow();
    return end - game.pause.pausedSeconds;
}
