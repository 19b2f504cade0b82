#pragma once

// The player's own keys beside the game's: P pauses and resumes, M mutes, - and + change the
// volume, F11 switches between full-screen and the window. P, M, - and + are the keys that
// carry those characters in the keyboard's layout (the keypad's - and + as well). Returns true
// when the key was one of them.
bool handleComfortKey(int key, int scancode);
