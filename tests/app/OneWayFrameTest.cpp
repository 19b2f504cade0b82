#include "app/Camera.hpp"
#include "app/DisplayMode.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Window.hpp"
#include "render/Shader.hpp"
#include "render/Skybox.hpp"
#include "render/SpotLight.hpp"
#include "render/Terrain.hpp"
#include "render/Water.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include "tests/support/GlCallCount.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"
#include "tools/driver/GameDriver.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <iostream>
#include <iterator>
#include <map>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The game in a small window: the frames drawn here cost little.
class OneWayFrameTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        driver.reset();
        shutdown();
    }

    void start() {
        startGameThrough(StartupStep::GlState, 160, 90);
        driver.emplace(1.0);
    }
    void restart() {
        TearDown();
        start();
    }

    std::optional<GameDriver> driver;
};

// The crate set down where the eye's cone meets the ground.
void placeInTheCone(const Eye& eye) {
    glm::vec3 point = eye.getPosition();
    const glm::vec3 gaze = glm::normalize(eye.getLight().direction);
    while (point.y > game.terrain->heightAt(point.x, point.z)) {
        point += 0.25f * gaze;
    }
    game.player->setPosition(point);
}

std::string describe(const std::map<std::string, long>& calls) {
    std::ostringstream out;
    for (const auto& [name, count] : calls) {
        out << " " << name << " x" << count;
    }
    return out.str();
}

long total(const std::map<std::string, long>& calls) {
    long sum = 0;
    for (const auto& entry : calls) {
        sum += entry.second;
    }
    return sum;
}

using WorldValues = std::vector<std::pair<std::string, double>>;

void add(WorldValues& values, const std::string& name, glm::vec3 v) {
    values.emplace_back(name + ".x", v.x);
    values.emplace_back(name + ".y", v.y);
    values.emplace_back(name + ".z", v.z);
}

// What the update writes, by name: everything in the world that moves, turns or counts.
WorldValues worldValues() {
    WorldValues values;
    add(values, "player position", game.player->getPosition());
    add(values, "player rotation", game.player->getRotation());
    const Camera& camera = *game.camera;
    add(values, "camera position", camera.position);
    values.emplace_back("camera yaw", camera.yaw);
    values.emplace_back("camera pitch", camera.pitch);
    values.emplace_back("camera orbit", camera.orbitAngle);
    for (std::size_t i = 0; i < game.eyes.size(); ++i) {
        const std::string eye = "eye " + std::to_string(i);
        add(values, eye + " rotation", game.eyes[i]->getRotation());
        add(values, eye + " light direction", game.eyes[i]->getLight().direction);
        add(values, eye + " light colour", game.eyes[i]->getLight().diffuse);
    }
    int p = 0;
    for (const MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        const std::string name = "platform " + std::to_string(p++);
        add(values, name + " position", platform->getPosition());
        values.emplace_back(name + " angle", platform->getAngle());
    }
    for (std::size_t i = 0; i < game.coins.size(); ++i) {
        add(values, "coin " + std::to_string(i) + " rotation", game.coins[i]->getRotation());
    }
    values.emplace_back("sea phase", game.water->getMoveFactor());
    values.emplace_back("currentFrame", game.timing.currentFrame);
    values.emplace_back("lastFrameClock", game.timing.lastFrameClock);
    values.emplace_back("deltaTime", game.timing.deltaTime);
    values.emplace_back("frameTime", game.timing.frameTime);
    values.emplace_back("statusTime", game.status.statusTime);
    values.emplace_back("endTime", game.round.endTime);
    values.emplace_back("gameStartTime", game.round.gameStartTime);
    values.emplace_back("boatArrivalTime", game.round.boatArrivalTime);
    values.emplace_back("coinsCollected", game.round.coinsCollected);
    values.emplace_back("coins left", static_cast<double>(game.coins.size()));
    values.emplace_back("objectsTotal", game.statistics.objectsTotal);
    values.emplace_back("objectsDrawn", game.statistics.objectsDrawn);
    values.emplace_back("detected", game.round.detected);
    values.emplace_back("pausedSeconds", game.pause.pausedSeconds);
    return values;
}

// A minute's walk: forward, a turn, on, and standing still.
WorldValues walkSixtyFrames(GameDriver& driver, bool drawn) {
    const auto frames = [&](int count) { drawn ? driver.step(count) : driver.stepHeadless(count); };
    driver.moveCursor(80.0, 45.0);
    driver.press(GLFW_KEY_W);
    frames(20);
    driver.moveCursor(140.0, 30.0);
    frames(20);
    driver.release(GLFW_KEY_W);
    frames(20);
    return worldValues();
}

} // namespace

// Everything an update can meet: held keys, the cursor, the mouse buttons and the wheel, a coin
// taken, an eye catching the crate (its light turns red), every function key, F11 (twice), the
// window taking a new size, and the restart after the loss. None of it may reach GL; the next
// drawn frame puts what it changed into effect.
TEST_F(OneWayFrameTest, AnUpdateMakesNoGlCallAndTheNextPictureAppliesWhatItChanged) {
    installGlCallCount();
    driver->step(1); // a picture first: the frame runs as in the game
    Eye& watcher = *game.eyes.at(6);
    const std::size_t coins = game.coins.size();

    openGlCallCount();
    driver->press(GLFW_KEY_W);
    driver->moveCursor(100.0, 50.0);
    driver->stepHeadless(3);
    driver->pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    scrollCallback(game.window->handle, 0.0, 1.0);
    driver->stepHeadless(1);
    driver->releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    driver->release(GLFW_KEY_W);
    game.player->setPosition(game.coins.front()->getPosition());
    driver->stepHeadless(1);
    for (int key = GLFW_KEY_F1; key <= GLFW_KEY_F10; ++key) {
        driver->tap(key);
    }
    driver->tap(GLFW_KEY_F1);  // the help's second page
    driver->tap(GLFW_KEY_F1);  // and closed: the game runs on
    driver->tap(GLFW_KEY_F10); // the cheat off again: the eyes test the crate
    driver->tap(GLFW_KEY_F11);
    driver->tap(GLFW_KEY_F11);
    framebufferSizeCallback(game.window->handle, 200, 100);
    driver->stepHeadless(1);
    placeInTheCone(watcher);
    driver->stepHeadless(2);
    const std::map<std::string, long> updateCalls = closeGlCallCount();

    ASSERT_FALSE(game.pause.paused);
    EXPECT_EQ(game.coins.size(), coins - 1) << "a coin was taken";
    EXPECT_TRUE(game.round.detected) << "the eye caught the crate";
    EXPECT_EQ(watcher.getLight().diffuse, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(total(updateCalls), 0) << "GL calls in the update:" << describe(updateCalls);

    driver->step(1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200) << "the window's new size";
    EXPECT_EQ(viewport[3], 100);
    EXPECT_EQ(uniformFloat(*game.shaderModel, "transparencyEnabled"), 0.0f) << "F9";
    EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP, game.skybox->getCubeMap(), GL_TEXTURE_MAG_FILTER),
              GL_NEAREST)
        << "F4";
    EXPECT_EQ(glfwGetWindowMonitor(game.window->handle), nullptr) << "F11 twice: still the window";
    // The programs that light by the eyes' cones: model, terrain and coin.
    const std::string colour = watcher.getLight().uniformPrefix + ".diffuse";
    int lit = 0;
    for (const Shader* shader : game.litShaders) {
        if (glGetUniformLocation(shader->program, colour.c_str()) != -1) {
            EXPECT_EQ(uniformVec3(*shader, colour), glm::vec3(1.0f, 0.0f, 0.0f)) << "the caught eye's light";
            ++lit;
        }
    }
    EXPECT_EQ(lit, 3);

    // The restart five seconds after the loss makes a new crate and new coins.
    Player* const lost = game.player;
    openGlCallCount();
    driver->stepHeadless(1, 5.5);
    const std::map<std::string, long> restartCalls = closeGlCallCount();
    EXPECT_NE(game.player, lost) << "restarted";
    EXPECT_EQ(total(restartCalls), 0) << "GL calls in the restart:" << describe(restartCalls);
}

// The update turns the coins (190 degrees a second) and moves the sea's ripples by the frame's
// step: a real step, or a whole second's worth in frame-dependent mode.
TEST_F(OneWayFrameTest, TheUpdateTurnsTheCoinsAndMovesTheRipplesByTheStep) {
    const struct {
        bool frameDependent;
        double clockStep;
        float expectedStep;
    } cases[] = {{false, 0.05, 0.05f}, {true, 0.05, 1.0f}};
    for (const auto& c : cases) {
        game.switches.frameDependency = c.frameDependent;
        const float coin = game.coins.front()->getRotation().y;
        const float ripples = game.water->getMoveFactor();
        driver->stepHeadless(1, c.clockStep);
        ASSERT_FLOAT_EQ(game.timing.deltaTime, c.expectedStep);
        EXPECT_NEAR(game.coins.front()->getRotation().y - coin, 190.0f * c.expectedStep, 1e-3f);
        const float moved = game.water->getMoveFactor() - ripples;
        EXPECT_NEAR(moved - std::floor(moved), 0.025f * c.expectedStep, 1e-5f) << "0.025 repeats a second";
    }
}

// Sixty drawn frames and sixty frames of the update alone, from the same start on the same
// clock, leave the same world: drawing changes only its own count of what it drew.
TEST_F(OneWayFrameTest, DrawnAndUpdateOnlyFramesLeaveTheSameWorld) {
    const WorldValues drawn = walkSixtyFrames(*driver, true);
    restart();
    const WorldValues updated = walkSixtyFrames(*driver, false);
    ASSERT_EQ(drawn.size(), updated.size());
    ASSERT_GT(drawn.size(), 100u);
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_EQ(drawn[i].first, updated[i].first);
        if (drawn[i].second != updated[i].second) {
            differing.push_back(drawn[i].first);
        }
    }
    std::ostringstream names;
    for (const std::string& name : differing) {
        names << " " << name;
    }
    std::cout << differing.size() << " of " << drawn.size() << " values differ:" << names.str() << std::endl;
    EXPECT_EQ(differing, std::vector<std::string>{"objectsDrawn"});
    const auto moved = [&](const std::string& name) {
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i].first == name) {
                return drawn[i].second;
            }
        }
        return 0.0;
    };
    EXPECT_NE(moved("player position.z"), 0.0) << "the crate walked";
}

// The guard sees a call only through the functions it counts: every GL function the game's
// sources name must be one of them.
TEST(GlCallCount, CountsEveryGlFunctionTheGameCalls) {
    const std::regex call(R"(\b(gl[A-Z][A-Za-z0-9]*)\s*\()");
    std::vector<std::string> missing;
    int files = 0;
    for (const char* folder : {"app", "render", "world", "audio"}) {
        const std::string path = std::string(UMBRA_SOURCE_ROOT) + "/" + folder;
        DIR* directory = opendir(path.c_str());
        ASSERT_NE(directory, nullptr) << path;
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".cpp") != 0) {
                continue;
            }
            ++files;
            std::ifstream file(path + "/" + name);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                const std::string function = (*it)[1];
                if (!countsGlFunction(function)) {
                    missing.push_back(name + ": " + function);
                }
            }
        }
        closedir(directory);
    }
    EXPECT_GT(files, 50);
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_FALSE(countsGlFunction("glNoSuchFunction"));
}
