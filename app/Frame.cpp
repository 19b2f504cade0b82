#include "app/Frame.hpp"

#include "app/Camera.hpp"
#include "app/EyeSweep.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameFlow.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Window.hpp"
#include "render/ScenePasses.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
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

// Far above anything on the island: the screen pass clips nothing.
void setScreenClipPlane() {
    setWaterClipPlane(0.0f, 1.0f, 0.0f, 10000.0f);
}

void returnToScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, game.screenWidth, game.screenHeight);
}

// Culling front faces keeps the lit faces of closed objects out of the map, so they never
// shadow themselves.
void drawShadowPass() {
    returnToScreen(); // out of whichever water target the passes before left bound
    glCullFace(GL_FRONT);
    game.shadowMap->beginShadowPass();
    drawShadowCasters();
    glUseProgram(0);
    returnToScreen();
    clearScreen();
    glCullFace(GL_BACK);
}

void bindShadowUniforms() {
    game.shadowMap->bindShadowMap(*game.shaderModel, 2);
    game.shadowMap->bindShadowMap(*game.shaderTerrain, 5);
}

unsigned int drawScreenPass() {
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
    setScreenClipPlane();
    measurePass(FramePass::Shadow, drawShadowPass);
    bindShadowUniforms();
    const unsigned int triangles = measurePass(FramePass::Screen, drawScreenPass);
    frameProfile.triangles = triangles;
    measurePass(FramePass::Hud, [triangles] { drawHud(triangles); });
    showEndOfGame();
    game.window->swapBuffers();
}

void runFrameLoop() {
    while (!glfwWindowShouldClose(game.window->handle)) {
        runFrame();
    }
}
