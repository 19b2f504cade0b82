#pragma once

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
// True when the player, holding ten coins, stands within reach of the boat this frame.
bool checkWin();
void resetGame();
// A new player and fresh coins; switches, eyes, platforms and sounds stay as they are.
void restartGame();

// True when the point lies inside the spot light's cone from the apex (the outer angle; no
// range limit, nothing blocks the view).
bool isInCone(glm::vec3 apex, const SpotLight& light, glm::vec3 point);

// One line of the on-screen texts, in window pixels from the bottom-left.
struct HudLine {
    std::string text;
    float x;
    float y;
    float scale;
    glm::vec3 colour;
};

// The lines of the HUD in drawing order: coin counter, help, status message, statistics.
std::vector<HudLine> hudLines(unsigned int triangles);
// Draws the HUD; triangles is the screen pass's count.
void drawHud(unsigned int triangles);
// The end messages a frame shows, decided by the end-of-game rules before a restart clears
// the state they come from.
struct EndOfGameMessages {
    bool won = false;
    bool lost = false;
    bool drowned = false; // the reason shown under the lost message
};

// The end-of-game rules: the win test, the time of the first end and the restart more than
// five seconds after it. Returns the messages to draw for this frame.
EndOfGameMessages updateEndOfGame();
void drawEndOfGame(const EndOfGameMessages& messages);
// Both of the above: the rules, then their messages.
void showEndOfGame();
