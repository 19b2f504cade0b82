#pragma once

#include <glm/glm.hpp>

class SpotLight;

// The rules of one game: ten coins, then the boat wins; an eye that sees the player, or the
// sea, loses. Five seconds after either end a new game starts within the same frame loop.
// What the player sees of them is drawn by app/Hud.hpp.

// The first frame of a game starts the time its opening line shows (app/Overlays.hpp).
void markGameStart();
// Takes at most one coin within reach of the player, the first in list order.
void collectCoins();
// Eye detection: cone colours, the player's cone flag, the alarm once per game.
void checkEyes();
// The eyes turn after their test, and the picture shows their cones where they point then. Before
// a frame's input is judged, the cone flag is made to hold for those cones: a crate whose cone
// has gone on is not given away by its next move, and one that a cone has reached is.
void reviewConesBeforeInput();
// True when the player, holding ten coins, stands within reach of the boat this frame.
bool checkWin();
void resetGame();
// A new player and fresh coins; switches, eyes, platforms and sounds stay as they are.
void restartGame();

// True when the point lies inside the spot light's cone from the apex (the outer angle; no
// range limit, nothing blocks the view).
bool isInCone(glm::vec3 apex, const SpotLight& light, glm::vec3 point);

// The end messages a frame shows, decided by the end-of-game rules before a restart clears
// the state they come from.
struct EndOfGameMessages {
    bool won = false;
    bool lost = false;
    bool drowned = false;     // the reason shown under the lost message
    int secondsToNewGame = 0; // the countdown under the messages, 5 down to 1
};

// The end-of-game rules: the win test, the time of the first end and the restart more than
// five seconds after it. Returns the messages to draw for this frame.
EndOfGameMessages updateEndOfGame();
