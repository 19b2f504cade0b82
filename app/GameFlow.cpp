#include "app/GameFlow.hpp"

#include "app/Camera.hpp"
#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/Hints.hpp"
#include "app/Input.hpp"
#include "audio/SoundSystem.hpp"
#include "render/SpotLight.hpp"
#include "world/Angles.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/Player.hpp"
#include "world/WorldPopulation.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCoinReach = 2.5f;
constexpr float kBoatReach = 12.0f;
constexpr double kEndMessageSeconds = 5.0;

constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kRed{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kAmber{1.0f, 0.55f, 0.0f};

// The first end of a game fixes the time the restart counts from.
void markEnd() {
    if (game.round.endTime == 0.0) {
        game.round.endTime = gameTime();
    }
}

bool endMessageShownLongEnough() {
    return gameTime() - game.round.endTime > kEndMessageSeconds;
}

int secondsToNewGame() {
    const double left = kEndMessageSeconds - (gameTime() - game.round.endTime);
    return std::max(1, static_cast<int>(std::ceil(left)));
}

// A player can be caught without an eye's test seeing it, by moving, turning or jumping while
// the last test had it in a cone; it cannot move any more, so that game is lost too.
bool lost() {
    return game.round.detected || (game.player && (game.player->hasDrowned() || game.player->caught));
}

// In the relaxed game an eye has to see the crate this long, without a break, before it catches
// it: a person who sees the cone turn amber has time to hide. The normal game catches at once.
constexpr float kRelaxedGraceSeconds = 0.75f;

float detectionGrace() {
    return game.difficulty == Difficulty::Relaxed ? kRelaxedGraceSeconds : 0.0f;
}

void soundTheAlarm() {
    if (!game.round.alarmPlaying) {
        if (game.soundSystem) {
            game.soundSystem->playSiren();
        }
        game.round.alarmPlaying = true;
    }
    game.round.detected = true;
}

// The eye's cone stays red until the next game, so the player sees which eye it was.
void catchBy(Eye& eye) {
    eye.caughtCrate = true;
    eye.setDiffuse(kRed);
    soundTheAlarm();
}

} // namespace

void markGameStart() {
    if (game.round.gameStartTime < 0.0) {
        game.round.gameStartTime = gameTime();
    }
}

void collectCoins() {
    if (!game.player) {
        return;
    }
    const glm::vec3 player = game.player->getPosition();
    const auto reached = std::find_if(game.coins.begin(), game.coins.end(), [&](const Entity* coin) {
        return glm::distance(player, coin->getPosition()) < kCoinReach;
    });
    if (reached == game.coins.end()) {
        return;
    }
    delete *reached;
    game.coins.erase(reached);
    ++game.round.coinsCollected;
    if (game.soundSystem) {
        game.soundSystem->playPickup();
    }
    if (game.round.coinsCollected == kCoinsNeeded) {
        game.round.boatArrivalTime = gameTime();
    }
}

bool isInCone(glm::vec3 apex, const SpotLight& light, glm::vec3 point) {
    const glm::vec3 towardsPoint = glm::normalize(point - apex);
    const glm::vec3 axis = glm::normalize(light.direction);
    return glm::dot(axis, towardsPoint) >= std::cos(light.outerAngle * kDegreesToRadians);
}

void checkEyes() {
    if (game.switches.cheat || !game.player) {
        return;
    }
    Player& player = *game.player;
    // A move, turn or jump under the eyes that watched the crate at the last test gave it away:
    // those eyes caught it, with the same signs as when a test sees it.
    if (player.caught && !game.round.detected) {
        for (Eye* eye : game.eyes) {
            if (eye->watchesCrate) {
                catchBy(*eye);
            }
        }
        soundTheAlarm();
    }
    const float grace = detectionGrace();
    bool watched = false;
    for (Eye* eye : game.eyes) {
        const bool inCone = isInCone(eye->getPosition(), eye->getLight(), player.getPosition());
        eye->sawCrateFor = inCone && !player.hiding ? eye->sawCrateFor + game.timing.deltaTime : 0.0f;
        eye->watchesCrate = inCone && eye->sawCrateFor >= grace;
        watched = watched || eye->watchesCrate;
        if (eye->caughtCrate) {
            continue;
        }
        // Over a hiding crate the light keeps its colour.
        if (!inCone) {
            eye->setDiffuse(kWhite);
        } else if (!player.hiding && eye->watchesCrate) {
            player.caught = true;
            catchBy(*eye);
        } else if (!player.hiding) {
            eye->setDiffuse(kAmber); // it has seen the crate: hide now
        }
    }
    player.inCone = watched;
}

void reviewConesBeforeInput() {
    if (game.switches.cheat || !game.player) {
        return;
    }
    Player& player = *game.player;
    const float grace = detectionGrace();
    bool watched = false;
    for (Eye* eye : game.eyes) {
        // No time passes here: an eye still watches the crate only if its cone, where it points
        // now, still holds it.
        const bool inCone = isInCone(eye->getPosition(), eye->getLight(), player.getPosition());
        eye->watchesCrate = inCone && eye->sawCrateFor >= grace;
        watched = watched || eye->watchesCrate;
    }
    player.inCone = watched;
}

bool checkWin() {
    if (game.round.coinsCollected < kCoinsNeeded || !game.player || !game.boat) {
        return false;
    }
    const glm::vec3 player = game.player->getPosition();
    const glm::vec3 boat = game.boat->getPosition();
    if (glm::length(glm::vec2(player.x - boat.x, player.z - boat.z)) >= kBoatReach) {
        return false;
    }
    game.round.won = true;
    game.player->escaped = true;
    return true;
}

void resetGame() {
    // The round starts from its starting values; what outlives a game (the switches, the
    // settings, the hints done, the buttons held) lies outside it.
    game.round = GameRound{};
    startHintsOfNewGame();
    for (Eye* eye : game.eyes) {
        eye->sawCrateFor = 0.0f;
        eye->watchesCrate = false;
        eye->caughtCrate = false;
    }
    for (Entity* coin : game.coins) {
        delete coin;
    }
    game.coins.clear();
    delete game.player;
    game.player = nullptr;
}

void restartGame() {
    // A difficulty chosen in the menu during the game holds from the new one.
    if (game.menu.difficultyChangePending) {
        game.difficulty = game.menu.nextDifficulty;
        game.menu.difficultyChangePending = false;
    }
    resetGame();
    createPlayerAndCoins();
    if (game.camera) {
        game.camera->player = game.player;
    }
    takeHeldControls();
}

EndOfGameMessages updateEndOfGame() {
    EndOfGameMessages messages;
    if (checkWin() || game.round.won) {
        markEnd();
        messages.won = true;
        messages.secondsToNewGame = secondsToNewGame();
        if (endMessageShownLongEnough()) {
            restartGame();
        }
    }
    // After a restart for the win the new game has not lost.
    if (lost()) {
        markEnd();
        messages.lost = true;
        messages.drowned = game.player && game.player->hasDrowned();
        messages.secondsToNewGame = secondsToNewGame();
        if (endMessageShownLongEnough()) {
            restartGame();
        }
    }
    return messages;
}
