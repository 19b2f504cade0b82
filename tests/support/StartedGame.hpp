#pragma once

#include "app/Startup.hpp"

#include <string>

// Resets the game state and runs the real start-up, windowed at the given size, up to and
// including the named step.
void startGameThrough(StartupStep last, int width = 320, int height = 240);

// The game started for real up to a named step, as the starting point of a test that needs
// only part of it; whatever was made is released through shutdown when it goes.
class StartedGame {
public:
    explicit StartedGame(StartupStep last, int width = 320, int height = 240);
    ~StartedGame();
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    // What start-up wrote to standard output (it is passed on as well).
    std::string output;
};
