#pragma once

#include <ostream>
#include <string>

// Waits until the user presses Enter on the console; returns at once when standard input
// is closed or at its end, so that a program without a console never hangs here.
void waitForKeyPress();

// The way out of a start-up failure that leaves the program unusable: the message as one
// line on the given stream, a wait for a key, and exit status 1.
[[noreturn]] void exitAfterKeyPress(std::ostream& stream, const std::string& message);
