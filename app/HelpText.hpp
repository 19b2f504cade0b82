#pragma once

class HudLineBuffer;

// The F1 help: what the game is about, the player's keys, then the debugging switches in a
// group of their own, on a dark panel. Laid out like the other small texts from the top-left
// corner (the first line where the status message shows), and made smaller where the window
// is too small to hold it.
void addHelpLines(HudLineBuffer& lines, int width, int height);
