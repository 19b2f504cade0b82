#pragma once

#include "app/GameFlow.hpp"
#include "app/HudText.hpp"

#include <vector>

// Everything drawn over the 3D image about the game in progress: the HUD's lines and the end
// messages. It reads the game state and writes nothing in it; the rules that decide what the
// end messages say are the update's (app/GameFlow.hpp).

// The lines of the HUD in drawing order: coin counter, help, status message, statistics. They
// are placed for the window's size (app/HudText.hpp): at 1280 x 720 the counter's top-right
// corner at (W - 150, H - 60), the small texts from (10, H - 20) down.
std::vector<HudLine> hudLines(unsigned int triangles);
// Draws the HUD; triangles is the screen pass's count.
void drawHud(unsigned int triangles);

// The end messages' lines for a window of the given size: centred across the window around
// its middle, like the pause screen, on one dark panel (carried by the first line), with the
// countdown to the new game last.
const HudLineBuffer& endOfGameLines(const EndOfGameMessages& messages, int width, int height);
void drawEndOfGame(const EndOfGameMessages& messages);
