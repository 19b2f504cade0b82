#include "app/EyeSweep.hpp"

#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "world/Eye.hpp"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdlib>

namespace {

// Degrees per second about y at clock time t.
glm::vec3 angularVelocity(SweepChoice choice, double t) {
    switch (choice) {
    case SweepChoice::TurnLeft:
        return {0.0f, 90.0f, 0.0f};
    case SweepChoice::Swing:
        return {0.0f, static_cast<float>(90.0 * std::sin(t)), 0.0f};
    case SweepChoice::TurnRight:
        return {0.0f, -90.0f, 0.0f};
    case SweepChoice::Drift:
        return {0.0f, static_cast<float>(-std::cos(70.0 * t)), 0.0f};
    case SweepChoice::Still:
        break;
    }
    return glm::vec3(0.0f);
}

} // namespace

SweepChoice sweepChoiceAt(double seconds) {
    // Reseeding with the whole second makes every draw within that second the same.
    std::srand(static_cast<unsigned>(seconds));
    return static_cast<SweepChoice>(std::rand() % 5);
}

void sweepEyes() {
    // One reading of the game's time for all eyes, so that a second ending halfway through the list
    // cannot split them.
    const double now = gameTime();
    const glm::vec3 velocity = angularVelocity(sweepChoiceAt(now), now);
    if (velocity == glm::vec3(0.0f)) {
        return; // nothing turns, nothing for the lights to send
    }
    for (Eye* eye : game.eyes) {
        eye->rotate(velocity, game.timing.deltaTime);
    }
}
