#include "app/Hints.hpp"

#include "app/Clock.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "render/Terrain.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

constexpr double kFadeSeconds = 1.0;
constexpr int kSeaDirections = 16;
constexpr float kSeaStep = 4.0f;
constexpr float kMarkMargin = 2.0f;

bool shownThisGame(Hint hint) {
    return (game.hints.shownThisGame & hintBit(hint)) != 0;
}

bool isDone(Hint hint) {
    return (game.hints.done & hintBit(hint)) != 0;
}

// The more a hint is about losing now, the higher it ranks.
int urgency(Hint hint) {
    switch (hint) {
    case Hint::Ring:
        return 0;
    case Hint::Sea:
        return 1;
    case Hint::Amber:
        return 2;
    case Hint::Loss:
        return 3;
    }
    return 0;
}

void show(Hint hint) {
    HintState& hints = game.hints;
    hints.showing = true;
    hints.shown = hint;
    hints.shownAt = gameTime();
    hints.shownThisGame |= hintBit(hint);
    if (hint == Hint::Sea) {
        hints.nearSeaSinceHint = true;
    }
    if (hint == Hint::Amber) {
        hints.amberSinceHint = true;
    }
}

// A hint whose moment has come, not done and not yet shown in this game, shows unless a more
// urgent one is showing (it is offered again while its moment lasts). One it replaces before it
// could be read may come again.
void offer(Hint hint, int rank) {
    HintState& hints = game.hints;
    if (isDone(hint) || shownThisGame(hint)) {
        return;
    }
    if (hints.showing) {
        if (urgency(hints.shown) > rank) {
            return;
        }
        if (gameTime() - hints.shownAt < kHintReadSeconds) {
            hints.shownThisGame &= ~hintBit(hints.shown);
        }
    }
    show(hint);
}

void markDone(Hint hint) {
    HintState& hints = game.hints;
    if (isDone(hint)) {
        return;
    }
    hints.done |= hintBit(hint);
    settingsChanged(); // remembered with the other settings, off the frame
}

// Whether ground where the crate would drown lies within the hint's distance.
bool nearTheSea(const Player& player) {
    if (!game.terrain) {
        return false;
    }
    const glm::vec3 at = player.getPosition();
    const float drowning = player.drowningHeight();
    for (float distance = kSeaStep; distance <= kSeaHintDistance; distance += kSeaStep) {
        for (int i = 0; i < kSeaDirections; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kSeaDirections;
            const float x = at.x + distance * std::cos(angle);
            const float z = at.z + distance * std::sin(angle);
            if (game.terrain->heightAt(x, z) < drowning) {
                return true;
            }
        }
    }
    return false;
}

bool nearAWaitingPlace(const Player& player, float distance) {
    const glm::vec3 at = player.getPosition();
    for (const GroundPoint place : {kLiftWaitingPlace, kEastLandingWaitingPlace, kWestLandingWaitingPlace}) {
        if (std::hypot(at.x - place.x, at.z - place.z) < distance) {
            return true;
        }
    }
    return false;
}

bool carriedByADisc() {
    for (const MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        if (platform && platform->isCarrying()) {
            return true;
        }
    }
    return false;
}

// An eye has seen the crate and gives it time to hide: the relaxed game's amber cone.
bool inAnAmberCone(const Player& player) {
    if (player.hiding || player.caught) {
        return false;
    }
    return std::any_of(game.eyes.begin(), game.eyes.end(), [](const Eye* eye) {
        return eye->sawCrateFor > 0.0f && !eye->watchesCrate && !eye->caughtCrate;
    });
}

bool seenByAnEye() {
    return std::any_of(game.eyes.begin(), game.eyes.end(),
                       [](const Eye* eye) { return eye->sawCrateFor > 0.0f; });
}

void offerWhilePlaying(const Player& player) {
    HintState& hints = game.hints;
    // The marks lie on the shore: on one, the ring is the news, not the sea beside it.
    const bool onAMark = nearAWaitingPlace(player, kWaitingPlaceRadius + kMarkMargin);
    const bool nearSea = nearTheSea(player);
    if (nearSea && !onAMark) {
        offer(Hint::Sea, urgency(Hint::Sea));
    } else if (!nearSea && hints.nearSeaSinceHint && !player.hasDrowned()) {
        markDone(Hint::Sea); // warned, the player turned back
        hints.nearSeaSinceHint = false;
    }
    if (carriedByADisc()) {
        markDone(Hint::Ring);
    } else if (nearAWaitingPlace(player, kRingHintDistance)) {
        offer(Hint::Ring, onAMark ? urgency(Hint::Sea) : urgency(Hint::Ring));
    }
    if (game.difficulty == Difficulty::Relaxed) {
        if (inAnAmberCone(player)) {
            offer(Hint::Amber, urgency(Hint::Amber));
        } else if (hints.amberSinceHint && !seenByAnEye() && !game.round.detected && !player.caught) {
            markDone(Hint::Amber); // hidden, or out of the cone, in time
            hints.amberSinceHint = false;
        }
    }
}

} // namespace

void loadHintMemory() {
    game.hints.done = readHints(game.settingsPath);
}

void startHintsOfNewGame() {
    HintState& hints = game.hints;
    hints.showing = false;
    hints.shownThisGame = 0;
    hints.nearSeaSinceHint = false;
    hints.amberSinceHint = false;
}

void updateHints(const EndOfGameMessages& endOfGame) {
    HintState& hints = game.hints;
    if (endOfGame.lost && !endOfGame.won) {
        if (!isDone(Hint::Loss) && !shownThisGame(Hint::Loss)) {
            hints.lostToSea = endOfGame.drowned;
            offer(Hint::Loss, urgency(Hint::Loss));
            markDone(Hint::Loss);
        }
        // Nothing else is news now; a hint of the lost game makes way for the end messages.
        if (hints.showing && hints.shown != Hint::Loss) {
            hints.showing = false;
        }
        hints.nearSeaSinceHint = false;
        hints.amberSinceHint = false;
        return;
    }
    if (endOfGame.won) {
        hints.showing = false;
        return;
    }
    if (game.player) {
        offerWhilePlaying(*game.player);
    }
    if (hints.showing && hints.shown != Hint::Loss && gameTime() - hints.shownAt >= kHintSeconds) {
        hints.showing = false;
    }
}

std::string hintText(Hint hint, bool drowned) {
    switch (hint) {
    case Hint::Sea:
        return "The sea drowns the crate";
    case Hint::Ring:
        return "Stand still on the ring: the platform takes you aboard";
    case Hint::Amber:
        return "Amber: an eye has seen you. Hide!";
    case Hint::Loss:
        return drowned ? "The crate sank in the sea: keep to the land and the shallows"
                       : "An eye saw you: hide (right mouse button) before a cone reaches you";
    }
    return {};
}

ShownHint shownHint() {
    const HintState& hints = game.hints;
    if (!hints.showing) {
        return {};
    }
    double opacity = 1.0;
    if (hints.shown != Hint::Loss) {
        const double left = kHintSeconds - (gameTime() - hints.shownAt);
        opacity = std::clamp(left / kFadeSeconds, 0.0, 1.0);
    }
    return {hintText(hints.shown, hints.lostToSea), static_cast<float>(opacity)};
}
