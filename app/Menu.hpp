#pragma once

#include "app/HudText.hpp"

// The menu shown while the game is paused: Resume, New game, Difficulty, Quality, Look speed,
// Invert vertical look, Hiding, Display, Volume, Controls, Quit. It is driven by the keyboard
// (arrows or W/S move, Left/Right or A/D change a value, Enter or SPACE choose, Backspace goes
// back), by the mouse (hover selects, a click chooses or changes; a click outside any item plays
// on) and by anything else that speaks in menu actions.

enum class MenuAction { Up, Down, Left, Right, Choose, Back };

// Does nothing while the game is not paused.
void applyMenuAction(MenuAction action);

// The menu's key for a keyboard key while paused, or false when the key is not one of them.
bool menuActionOfKey(int key, MenuAction& action);

// The main page, with Resume selected; called when the game pauses.
void openMenu();
// The first run of the executable: the difficulty choice, normal selected. The game stays
// paused until the player chooses.
void openFirstRunChoice();

// The free cursor over the picture, in the picture's pixels from the bottom-left: hovering an
// item selects it.
void menuCursorMoved(float x, float y);
// A mouse button went down or up at the cursor; returns true when the menu took the click.
// A click that starts and ends outside every item is left to the pause (which plays on).
bool menuButton(bool pressed);

// The menu's lines in drawing order for a window of the given size.
void addMenuLines(HudLineBuffer& lines, int width, int height);

// The item under a point of a window of the given size, -1 for none (for tests and the mouse).
int menuItemAt(float x, float y, int width, int height);
