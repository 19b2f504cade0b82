#include "app/Frame.hpp"

#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Window.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace {

void clearScreen() {
    glClearColor(0.41f, 0.2f, 0.42f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

void updateFrameTiming() {
    game.currentFrame = static_cast<float>(glfwGetTime());
    game.deltaTime = game.currentFrame - game.lastFrame;
    game.lastFrame = game.currentFrame;
    game.frameTime = game.deltaTime;
    if (game.frameDependency) {
        game.deltaTime = 1.0f;
    }
}

void runFrame() {
    updateFrameTiming();
    glfwPollEvents();
    processInput();
    clearScreen();
    game.window->swapBuffers();
}

void runFrameLoop() {
    while (!glfwWindowShouldClose(game.window->handle)) {
        runFrame();
    }
}
