#include "tests/support/StartedGame.hpp"

#include "app/GameState.hpp"

#include <gtest/gtest.h>

#include <iostream>

void startGameThrough(StartupStep last, int width, int height) {
    game = GameState{};
    game.screenWidth = width;
    game.screenHeight = height;
    game.fullscreen = false;
    game.windowTitle = "Umbra Crate test";
    initializeThrough(last);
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
