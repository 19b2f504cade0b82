#pragma once

#include "app/HudText.hpp"

// The texts over the HUD that tell the player what is going on, each on a dark panel: for the
// first seconds of every game what to do, fading, and in its place the hint that shows
// (app/Hints.hpp); for a few seconds after the tenth coin that the boat has come; while the
// crate stands on a waiting place, when its disc comes ("Ferry: 42 s"); for two seconds after a
// change the sound level; and while paused, over the dimmed picture, the menu (app/Menu.hpp).

// The lines in drawing order, placed for a window of the given size.
const HudLineBuffer& overlayLines(int width, int height);
void drawOverlays();

// Seconds until a text that goes by the clock rather than by the game's time (the sound
// level) is due to go; 0 when none shows.
double secondsUntilTimedTextGoes();
