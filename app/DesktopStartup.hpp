#pragma once

struct GLFWwindow;

// The desktop's start-up feedback (a busy pointer, a launching entry in a task bar) lasts until
// the game says its start-up is over. A launcher that gives the game DESKTOP_STARTUP_ID waits
// for this message, the "remove" of the desktop's start-up notification protocol; without the
// variable nothing is sent.
void announceStartupDone(GLFWwindow* window);
