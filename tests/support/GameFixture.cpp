#include "tests/support/GameFixture.hpp"

#include "app/GameState.hpp"
#include "app/Startup.hpp"
#include "app/Window.hpp"

#include "tests/support/StartedGame.hpp"

#include <GLFW/glfw3.h>

void GameFixture::SetUp() {
    startGameThrough(StartupStep::GlState);
    // Only scripted cursor motion reaches the game: the X server's own pointer events (the
    // warp when the cursor is captured) would turn the player at random.
    glfwSetCursorPosCallback(game.window->handle, nullptr);
    driver.emplace(1.0);
}

void GameFixture::TearDown() {
    shutdown();
}
