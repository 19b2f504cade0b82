#include "app/Startup.hpp"

#include "app/Camera.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Window.hpp"
#include "audio/SoundSystem.hpp"
#include "render/DirectionalLight.hpp"
#include "render/Frustum.hpp"
#include "render/Light.hpp"
#include "render/Model.hpp"
#include "render/PointLight.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
#include "render/Skybox.hpp"
#include "render/Terrain.hpp"
#include "render/Text2D.hpp"
#include "render/Water.hpp"
#include "render/WaterFrameBuffers.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"
#include "world/WorldPopulation.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Every asset is read from a folder one level above the working directory. Started from
// anywhere else, the game would report each missing file on its own; one line first says why.
void reportMissingAssetFolders() {
    std::string missing;
    for (const char* folder : {"../shader", "../models", "../textures", "../fonts", "../sounds"}) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            missing += missing.empty() ? folder : std::string(", ") + folder;
        }
    }
    if (!missing.empty()) {
        std::cout << "ERROR: Asset folders not found beside the working directory: " << missing << std::endl;
    }
}

void setGlobalGlState() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_CLIP_DISTANCE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

template <typename T> void destroy(T*& object) {
    delete object;
    object = nullptr;
}

template <typename T> void destroyAll(std::vector<T*>& objects) {
    for (T* object : objects) {
        delete object;
    }
    objects.clear();
}

} // namespace

void initWindow() {
    game.window =
        new Window(game.screenWidth, game.screenHeight, game.fps, game.fullscreen, game.windowTitle);
    GLFWwindow* handle = game.window->handle;
    glfwSetKeyCallback(handle, keyCallback);
    glfwSetCursorPosCallback(handle, cursorPosCallback);
    glfwSetScrollCallback(handle, scrollCallback);
    glfwSetMouseButtonCallback(handle, mouseButtonCallback);
    glfwSetInputMode(handle, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
}

void initialize() {
    reportMissingAssetFolders();
    measureStartupStep(StartupStep::Window, initWindow);
    measureStartupStep(StartupStep::Shaders, createShaders);
    measureStartupStep(StartupStep::Targets, [] {
        game.waterFrameBuffers = new WaterFrameBuffers(game.screenWidth, game.screenHeight);
    });
    measureStartupStep(StartupStep::Lights, createLights);
    measureStartupStep(StartupStep::Models, loadModels);
    measureStartupStep(StartupStep::World, createWorld);
    measureStartupStep(StartupStep::Player, createPlayerAndCoins);
    measureStartupStep(StartupStep::Camera, initCamera);
    measureStartupStep(StartupStep::Sky, [] { game.skybox = new Skybox(); });
    measureStartupStep(StartupStep::Sound, [] {
        game.soundSystem = new SoundSystem();
        game.soundSystem->playMusic();
    });
    measureStartupStep(StartupStep::ShadowMap, [] { game.shadowMap = new ShadowMap(); });
    measureStartupStep(StartupStep::Text,
                       [] { game.text = new Text2D(*game.shaderText, game.screenWidth, game.screenHeight); });
    measureStartupStep(StartupStep::GlState, setGlobalGlState);
}

void shutdown() {
    destroy(game.shadowMap);
    destroy(game.camera);
    destroy(game.frustum);
    destroy(game.directionalLight);
    destroy(game.pointLight1);
    destroy(game.pointLight2);
    destroy(game.soundSystem);
    destroy(game.text);

    destroy(game.player);
    destroyAll(game.coins);
    destroyAll(game.eyes);
    destroyAll(game.trees);
    destroyAll(game.grass);
    destroy(game.boat);
    destroy(game.platformFerry);
    destroy(game.platformLift);
    destroy(game.platformSlide);
    destroy(game.terrain);
    destroy(game.water);
    destroy(game.waterFrameBuffers);
    destroy(game.skybox);
    destroy(game.modelBox);
    destroy(game.modelTree);
    destroy(game.modelEyeball);
    destroy(game.modelGrass);
    destroy(game.modelBoat);
    destroy(game.modelCoin);

    game.litShaders.clear();
    destroy(game.shaderModel);
    destroy(game.shaderTerrain);
    destroy(game.shaderCubemap);
    destroy(game.shaderWater);
    destroy(game.shaderDepth);
    destroy(game.shaderText);
    destroy(game.shaderCoin);

    destroy(game.window);
    glfwTerminate();
}
