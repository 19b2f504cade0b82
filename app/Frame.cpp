#include "app/Frame.hpp"

#include "app/Camera.hpp"
#include "app/EyeSweep.hpp"
#include "app/GameFlow.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Window.hpp"
#include "render/ScenePasses.hpp"
#include "render/Shader.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace {

void clearScreen() {
    glClearColor(0.41f, 0.2f, 0.42f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void movePlayer() {
    game.player->applyGravity();
    game.player->update();
}

void movePlatforms() {
    for (MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        if (platform) {
            platform->update();
        }
    }
}

void updateCamera() {
    game.camera->update();
    for (const Shader* shader :
         {game.shaderModel, game.shaderCoin, game.shaderTerrain, game.shaderCubemap, game.shaderWater}) {
        game.camera->uploadView(*shader);
    }
}

void setWaterClipPlane(float a, float b, float c, float d) {
    for (const Shader* shader : {game.shaderModel, game.shaderCoin, game.shaderTerrain}) {
        shader->use();
        glUniform4f(glGetUniformLocation(shader->program, "waterClipPlane"), a, b, c, d);
    }
    glUseProgram(0);
}

unsigned int drawScreenPass() {
    // Far above anything on the island: the screen pass clips nothing.
    setWaterClipPlane(0.0f, 1.0f, 0.0f, 10000.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, game.screenWidth, game.screenHeight);
    return drawScene();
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
    movePlayer();
    movePlatforms();
    updateCamera();
    collectCoins();
    checkEyes();
    sweepEyes();
    const unsigned int triangles = drawScreenPass();
    drawHud(triangles);
    showEndOfGame();
    game.window->swapBuffers();
}

void runFrameLoop() {
    while (!glfwWindowShouldClose(game.window->handle)) {
        runFrame();
    }
}
