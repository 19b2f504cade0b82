#pragma once

struct GLFWwindow;

// Start-up answers its window: between its steps and within its long loads it reads the
// window's events, and Escape or a request to close the window ends it within a fraction of a
// second. Only those two count during start-up; the game's other keys, clicks and cursor
// motions mean nothing before there is a game to steer.

// Thrown out of a start-up step when the player asked to leave; start-up then releases what it
// has made, as the end of a run does.
struct StartupLeft {};

// From here until stopWatchingStartup the window's keys, mouse buttons, cursor, wheel and focus
// go to the start-up; the game's callbacks in place now are kept for later.
void watchStartup(GLFWwindow* window);
// Gives the window's input back to the callbacks watchStartup found.
void stopWatchingStartup();

// Whether the last watched start-up saw the window lose the focus, or be minimised, without
// having it back when it ended: the game then begins paused, as it would have paused had it
// been running.
bool focusGoneDuringStartup();

// True once Escape was pressed or the window asked to close. Reads the window's events unless
// they were read less than kStartupReadSeconds ago, so that a long loop may ask at every turn.
// Outside a watched start-up it reads nothing and answers false.
bool startupLeaveAsked();
constexpr double kStartupReadSeconds = 0.05;

// Throws StartupLeft when startupLeaveAsked().
void answerWindowDuringStartup();
