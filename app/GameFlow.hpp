#pragma once

#include "app/HudText.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class SpotLight;

// The rules of one game: ten coins, then the boat wins; an eye that sees the player, or the
// sea, loses. Five seconds after either end a new game starts within the same frame loop.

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

// The lines of the HUD in drawing order: coin counter, help, status message, statistics. They
// are placed for the window's size (app/HudText.hpp): at 1280 x 720 the counter's top-right
// corner at (W - 150, H - 60), the small texts from (10, H - 20) down.
std::vector<HudLine> hudLines(unsigned int triangles);
// Draws the HUD; triangles is the screen pass's count.
void drawHud(unsigned int triangles);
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
void drawEndOfGame(const EndOfGameMessages& messages);
// The end messages' lines for a window of the given size: centred across the window around
// its middle, like the pause screen, on one dark panel (carried by the first line), with the
// countdown to the new game last.
const HudLineBuffer& endOfGameLines(const EndOfGameMessages& messages, int width, int height);
// Both of the above: the rules, then their messages.
void showEndOfGame();
