#pragma once

#include "app/GameFlow.hpp"
#include "app/HintMemory.hpp"

#include <string>

// The island explains itself: short hints, one at a time, in one place on the screen (where a
// game's opening line stands), each shown once per game while the player has not yet done what
// it says, never again once the player has (most urgent first):
//   near the sea's edge        "The sea drowns the crate"          done: left the edge alive
//   near a waiting place       "Stand still on the ring: ..."      done: a disc carried the crate
//   an amber cone (relaxed)    "Amber: an eye has seen you. Hide!" done: out of the amber uncaught
//   the first loss             why it was lost                     done: once shown
// The update decides (game.hints); drawing only reads the text and the opacity.

// Reads which hints are done from the settings file (game.settingsPath), when there is one.
void loadHintMemory();

// One frame of the hints, after the end-of-game rules of that frame.
void updateHints(const EndOfGameMessages& endOfGame);

// A new game shows each hint not yet done again; the loss's hint goes with its game.
void startHintsOfNewGame();

// The text of a hint; the loss's depends on how the game was lost.
std::string hintText(Hint hint, bool drowned);
// The hint showing now and how opaque (fading out at its end); empty text when none shows.
struct ShownHint {
    std::string text;
    float opacity = 0.0f;
};
ShownHint shownHint();

// How close the crate comes to ground where it would drown, or to a waiting place, before the
// hint shows, in units.
constexpr float kSeaHintDistance = 24.0f;
constexpr float kRingHintDistance = 14.0f;
// How long a hint shows, the loss's until the new game. A more urgent hint takes the place of
// one that shows; one that showed for less than the reading time may come again.
constexpr double kHintSeconds = 6.0;
constexpr double kHintReadSeconds = 3.0;
