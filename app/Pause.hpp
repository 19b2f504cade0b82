#pragma once

struct GLFWwindow;

// The pause. While the game is paused nothing in it moves or counts: its time (gameTime,
// app/Clock.hpp) stands still, the frame loop waits for events instead of drawing frames, the
// sounds are held, and the cursor is free to leave the window. P pauses and resumes; losing the
// focus or being minimised pauses; P, the menu's Resume or a click outside its items resumes.
// The pause draws nothing itself: it marks the paused picture stale, and the frame loop draws
// it again (app/Frame.hpp).

void pauseGame();
// Also closes the help.
void resumeGame();
// P: pauses or resumes; with the help open it closes the help and the game stays paused.
void togglePause();

// The pause shows the menu (app/Menu.hpp); the first run's difficulty choice must be made
// before the game resumes.

// The help pauses the game while it is open. F1 (and the gamepad's Back) opens the player's
// page, then shows the inspection page, then closes the help; closing it resumes the game
// unless the game was paused before the help opened.
void cycleHelp();
void closeHelp();

// A mouse button while paused: on an item of the menu it chooses or changes it; a press and
// then its release outside every item resume the game. The release of a button pressed before
// the pause is not the pause's. Returns true when the pause took the event.
bool takeClickWhilePaused(int button, int action);
// The free cursor while paused, in window coordinates (from the top-left), for the menu.
void menuCursorAt(double x, double y);

// The paused picture is drawn again at the next chance (a key changed something, the window was
// uncovered or changed its size).
void repaintWhilePaused();
// True once for each time the paused picture went stale, when the window shows it (not
// minimised): the caller draws it again now. Taking it clears the mark, also while minimised,
// where the picture is marked again when the window comes back.
bool takeStalePausedPicture();
// One turn of the frame loop while paused, after the picture has been drawn if it was stale:
// sleeps until an event comes (or until a timed text on it is due to go, which marks it stale).
void waitWhilePaused();

// The desktop's focus changed: focused as the event says, focusedNow as the X server says when
// the event is read. Only a loss that still holds pauses.
void focusChanged(bool focused, bool focusedNow);

// GLFW callbacks: the desktop's focus and minimising, and the window's need to be redrawn.
void windowFocusCallback(GLFWwindow* window, int focused);
void windowIconifyCallback(GLFWwindow* window, int iconified);
void windowRefreshCallback(GLFWwindow* window);

// Whether the desktop's focus reaches the game: the game follows it; a scripted game (tests,
// tools) does not, since windows of other programs come and go beside it.
void followDesktopFocus(GLFWwindow* window, bool follow);
