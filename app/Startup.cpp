#include "app/Startup.hpp"

#include "app/Camera.hpp"
#include "app/DisplayMode.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Gamepad.hpp"
#include "app/Input.hpp"
#include "app/Lights.hpp"
#include "app/Pause.hpp"
#include "app/QualityChoice.hpp"
#include "app/SoundControls.hpp"
#include "app/StartupBudget.hpp"
#include "app/StartupWatch.hpp"
#include "app/Window.hpp"
#include "audio/SoundSystem.hpp"
#include "render/Backdrop.hpp"
#include "render/DirectionalLight.hpp"
#include "render/Frustum.hpp"
#include "render/GlState.hpp"
#include "render/Model.hpp"
#include "render/PointLight.hpp"
#include "render/ScreenTarget.hpp"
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

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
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

void createWaterTargets() {
    game.waterFrameBuffers = new WaterFrameBuffers(game.screenWidth, game.screenHeight);
    game.screenTarget = new ScreenTarget();
}

void createSkybox() {
    game.skybox = new Skybox();
}

void startSound() {
    game.soundSystem = new SoundSystem();
    applySoundLevel();
    game.soundSystem->playMusic();
}

void createShadowMap() {
    game.shadowMap = new ShadowMap();
}

void createText() {
    game.text = new Text2D(*game.shaderText, game.screenWidth, game.screenHeight);
    game.backdrop = new Backdrop(*game.shaderText);
}

// Every placed object draws its model's faces each frame: the model's file is charged its faces
// times the objects that show it.
void spendFacesDrawn() {
    std::vector<std::pair<const Model*, std::uint64_t>> shown;
    const auto count = [&shown](const Entity* entity) {
        if (!entity || !entity->getModel()) {
            return;
        }
        const Model* model = entity->getModel();
        const auto same = std::find_if(shown.begin(), shown.end(),
                                       [model](const auto& entry) { return entry.first == model; });
        if (same == shown.end()) {
            shown.emplace_back(model, 1);
        } else {
            ++same->second;
        }
    };
    for (const std::vector<Entity*>* list : {&game.trees, &game.grass, &game.coins}) {
        std::for_each(list->begin(), list->end(), count);
    }
    std::for_each(game.eyes.begin(), game.eyes.end(), count);
    count(game.boat);
    count(game.player);
    if (game.player) {
        count(game.player->getLeftHand());
        count(game.player->getRightHand());
    }
    std::vector<std::pair<std::string, std::uint64_t>> faces;
    std::uint64_t total = 0;
    for (const auto& [model, instances] : shown) {
        faces.emplace_back(model->path, std::uint64_t{model->triangleCount()} * instances);
        total += faces.back().second;
    }
    if (total > startupBudgetLeft(BudgetItem::FacesDrawn)) {
        // The refusal ends the program: what start-up has made is released first, as at the end
        // of a run, while the context is still current.
        shutdown();
    }
    spendStartupBudget(BudgetItem::FacesDrawn, faces);
}

void createPlayerAndCoinsWithinBudget() {
    createPlayerAndCoins();
    spendFacesDrawn();
}

struct Step {
    StartupStep name;
    void (*run)();
};

// The lights write into the lit programs at once and the eyes need the lit list; the camera
// needs the player and makes the frustum; the water targets record the window size after
// full-screen mode has replaced it.
constexpr Step kSteps[] = {
    {StartupStep::Window, initWindow},
    {StartupStep::Shaders, createShaders},
    {StartupStep::Targets, createWaterTargets},
    {StartupStep::Lights, createLights},
    {StartupStep::Models, loadModels},
    {StartupStep::World, createWorld},
    {StartupStep::Player, createPlayerAndCoinsWithinBudget},
    {StartupStep::Camera, initCamera},
    {StartupStep::Sky, createSkybox},
    {StartupStep::Sound, startSound},
    {StartupStep::ShadowMap, createShadowMap},
    {StartupStep::Text, createText},
    {StartupStep::GlState, setGlobalGlState},
};
static_assert(std::size(kSteps) == startupStepCount, "every start-up step runs");

} // namespace

void setGlobalGlState() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_CLIP_DISTANCE0);
    setBlending(true);
}

void initWindow() {
    // F11 returns to the window asked for, also after a full-screen start.
    // A size asked for replaces the one the settings remember.
    if (game.screenWidth > 0 && game.screenHeight > 0) {
        game.startWidth = game.screenWidth;
        game.startHeight = game.screenHeight;
    }
    game.window =
        new Window(game.screenWidth, game.screenHeight, game.fps, game.fullscreen, game.windowTitle);
    GLFWwindow* handle = game.window->handle;
    glfwSetKeyCallback(handle, keyCallback);
    glfwSetCursorPosCallback(handle, cursorPosCallback);
    glfwSetScrollCallback(handle, scrollCallback);
    glfwSetMouseButtonCallback(handle, mouseButtonCallback);
    glfwSetInputMode(handle, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
    followDesktopFocus(handle, true);
    glfwSetWindowRefreshCallback(handle, windowRefreshCallback);
    glfwSetFramebufferSizeCallback(handle, framebufferSizeCallback);
    glfwSetWindowSizeCallback(handle, windowSizeCallback);
    setWindowIcon(handle);
    initGamepads();
}

void initialize() {
    reportMissingAssetFolders();
    if (!initializeThrough(StartupStep::GlState)) {
        // Escape or the close button during start-up: the player's way out, as from the game.
        shutdown();
        std::exit(0);
    }
}

bool initializeThrough(StartupStep last) {
    beginStartupBudget();
    bool left = false;
    try {
        for (const Step& step : kSteps) {
            measureStartupStep(step.name, step.run);
            if (step.name == StartupStep::Window) {
                watchStartup(game.window->handle);
            }
            if (step.name == last) {
                break;
            }
            answerWindowDuringStartup();
        }
    } catch (const StartupLeft&) {
        left = true;
    }
    stopWatchingStartup();
    endStartupBudget();
    if (left) {
        return false;
    }
    // Once everything it sizes is there, the quality level takes effect.
    if (last == StartupStep::GlState) {
        applyQuality(game.quality);
        startAutoQuality();
    }
    return true;
}

void shutdown() {
    // The end of the run saves what changed since the last save, and waits for the file.
    saveSettingsNow();
    destroy(game.shadowMap);
    destroy(game.camera);
    destroy(game.frustum);
    destroy(game.directionalLight);
    destroy(game.pointLight1);
    destroy(game.pointLight2);
    destroy(game.soundSystem);
    destroy(game.backdrop);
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
    destroy(game.screenTarget);
    game.qualityApplied = false;
    destroy(game.skybox);
    destroy(game.modelBox);
    destroy(game.modelTree);
    destroy(game.modelEyeball);
    destroy(game.modelGrass);
    destroy(game.modelBoat);
    destroy(game.modelCoin);
    destroy(game.modelHand);
    destroy(game.modelTreeHalf);
    destroy(game.modelEyeballHalf);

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
