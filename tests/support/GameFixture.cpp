#include "tests/support/GameFixture.hpp"

#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Startup.hpp"
#include "app/Window.hpp"

#include <GLFW/glfw3.h>

void GameFixture::SetUp() {
    game = GameState{};
    game.screenWidth = 320;
    game.screenHeight = 240;
    game.fullscreen = false;
    initialize();
    // Only scripted cursor motion reaches the game: the X server's own pointer events (the
    // warp when the cursor is captured) would turn the player at random.
    glfwSetCursorPosCallback(game.window->handle, nullptr);
    glfwSetTime(clock);
    game.lastFrame = static_cast<float>(clock);
}

void GameFixture::TearDown() {
    shutdown();
}

void GameFixture::stepFrame(double seconds) {
    clock += seconds;
    glfwSetTime(clock);
    runFrame();
}

void GameFixture::press(int key) {
    keyCallback(game.window->handle, key, 0, GLFW_PRESS, 0);
}

void GameFixture::release(int key) {
    keyCallback(game.window->handle, key, 0, GLFW_RELEASE, 0);
}
