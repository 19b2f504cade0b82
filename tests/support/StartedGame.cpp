#include "tests/support/StartedGame.hpp"

#include "app/GameState.hpp"
#include "app/Pause.hpp"
#include "app/Window.hpp"

#include <gtest/gtest.h>

#include <iostream>

void startGameThrough(StartupStep last, int width, int height) {
    game = GameState{};
    game.screenWidth = width;
    game.screenHeight = height;
    game.fullscreen = false;
    game.windowTitle = "Umbra Crate test";
    initializeThrough(last);
    // Test programs open windows side by side, and each new one takes the focus: only a test's
    // own focus changes may pause its game.
    if (game.window) {
        followDesktopFocus(game.window->handle, false);
    }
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
