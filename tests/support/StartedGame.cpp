#include "tests/support/StartedGame.hpp"

#include "app/GameState.hpp"
#include "tools/driver/WindowedGame.hpp"

#include <gtest/gtest.h>

#include <iostream>

void startGameThrough(StartupStep last, int width, int height) {
    game = GameState{};
    game.windowTitle = "Umbra Crate test";
    // Test programs open windows side by side, and each new one takes the focus: only a test's
    // own focus changes may pause its game, which a windowed game for tests and tools ensures.
    startWindowedGame(width, height, QualityLevel::Full, last);
}

StartedGame::StartedGame(StartupStep last, int width, int height) {
    ::testing::internal::CaptureStdout();
    startGameThrough(last, width, height);
    output = ::testing::internal::GetCapturedStdout();
    std::cout << output;
}

StartedGame::~StartedGame() {
    shutdown();
}
