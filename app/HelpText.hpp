#pragma once

class HudLineBuffer;

// The F1 help on a dark panel: the player's page (how to play, the keys, the gamepad), or the
// inspection page (the switches F2 to F10, the command line), as GameState says. Laid out like the other
// small texts from the top-left corner (the first line where the status message shows), and made smaller
// where the window is too small to hold it.
void addHelpLines(HudLineBuffer& lines, int width, int height);
