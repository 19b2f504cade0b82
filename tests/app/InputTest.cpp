#include "app/Input.hpp"
#include "app/Camera.hpp"
#include "app/DisplaySwitches.hpp"
#include "app/GameState.hpp"
#include "app/Window.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"
#include "world/Eye.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/GlQueries.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

GLuint firstTexture(const Model* model) {
    return model->meshes.at(0).textures.at(0).id;
}

class InputTest : public GameFixture {
protected:
    GLFWwindow* window() const { return game.window->handle; }
    void tap(int key) {
        press(key);
        release(key);
    }
    // A display switch's key, and the next picture's first step, which puts the switch into effect.
    void tapAndApply(int key) {
        tap(key);
        applyDisplaySwitches();
    }
    void pressMouse(int button) { driver->pressMouse(button); }
    void releaseMouse(int button) { driver->releaseMouse(button); }

    float groundUnderPlayer() const {
        const glm::vec3 p = game.player->getPosition();
        return game.terrain->heightAt(p.x, p.z);
    }

    // The crate drowns and the game starts again five seconds later, with the controls as they
    // are held.
    void restartAfterALoss() {
        game.player->drowned = true;
        for (int frame = 0; frame < 200 && game.player->hasDrowned(); ++frame) {
            driver->stepHeadless(1, 1.0 / 30.0);
        }
        ASSERT_FALSE(game.player->hasDrowned()) << "a new game";
    }

    // Holds W for the time, in frames of a thirtieth of a second; the distance walked.
    float walkFor(double seconds) {
        const glm::vec3 start = game.player->getPosition();
        press(GLFW_KEY_W);
        driver->stepHeadless(static_cast<int>(std::lround(seconds * 30.0)), 1.0 / 30.0);
        release(GLFW_KEY_W);
        const glm::vec3 moved = game.player->getPosition() - start;
        return glm::length(glm::vec2(moved.x, moved.z));
    }
};

} // namespace

TEST_F(InputTest, FunctionKeysSwitchAndReportTheirState) {
    struct Case {
        int key;
        bool Switches::*flag;
        std::string on;
        std::string off;
    };
    const std::vector<Case> cases = {
        {GLFW_KEY_F2, &Switches::frameDependency, "Frame Dependency: ON", "Frame Dependency: OFF"},
        {GLFW_KEY_F3, &Switches::wireframe, "Wireframe: ON", "Wireframe: OFF"},
        {GLFW_KEY_F4, &Switches::textureLinear, "Texture Sampling: LINEAR", "Texture Sampling: NEAREST"},
        {GLFW_KEY_F6, &Switches::showFps, "Fps: ON", "Fps: OFF"},
        {GLFW_KEY_F7, &Switches::showTriangles, "Triangle Count: ON", "Triangle Count: OFF"},
        {GLFW_KEY_F8, &Switches::frustumCulling, "Viewfrustum-Culling: ON", "Viewfrustum-Culling: OFF"},
        {GLFW_KEY_F9, &Switches::transparency, "Transparency: ON", "Transparency: OFF"},
        {GLFW_KEY_F10, &Switches::cheat, "Cheat: ON", "Cheat: OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        for (int round = 0; round < 2; ++round) {
            const bool before = game.switches.*c.flag;
            tap(c.key);
            EXPECT_NE(game.switches.*c.flag, before);
            EXPECT_EQ(game.status.statusMessage, game.switches.*c.flag ? c.on : c.off);
        }
    }
}

TEST_F(InputTest, F5CyclesTheMipmapModesOverEveryModel) {
    const std::vector<std::pair<std::string, GLint>> expected = {
        {"MipMap Sampling: NEAREST", GL_NEAREST_MIPMAP_NEAREST},
        {"MipMap Sampling: OFF", GL_LINEAR},
        {"MipMap Sampling: LINEAR", GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const auto& [message, filter] : expected) {
        tapAndApply(GLFW_KEY_F5);
        EXPECT_EQ(game.status.statusMessage, message);
        EXPECT_EQ(textureParameter(firstTexture(game.modelBox), GL_TEXTURE_MIN_FILTER), filter) << message;
        EXPECT_EQ(textureParameter(firstTexture(game.modelGrass), GL_TEXTURE_MIN_FILTER), filter) << message;
    }
    EXPECT_EQ(game.switches.mipmapMode, 0);
}

TEST_F(InputTest, AHeldFunctionKeyTogglesOnce) {
    press(GLFW_KEY_F3);
    keyCallback(window(), GLFW_KEY_F3, 0, GLFW_REPEAT, 0);
    keyCallback(window(), GLFW_KEY_F3, 0, GLFW_REPEAT, 0);
    EXPECT_TRUE(game.switches.wireframe);
    EXPECT_TRUE(game.input.keys[GLFW_KEY_F3]);
    release(GLFW_KEY_F3);
    EXPECT_TRUE(game.switches.wireframe);
    EXPECT_FALSE(game.input.keys[GLFW_KEY_F3]);
    keyCallback(window(), GLFW_KEY_UNKNOWN, 0, GLFW_PRESS, 0); // a key without a code is ignored
}

TEST_F(InputTest, HelpAndStatusMessageTiming) {
    // The switch reads the game's clock, which the driver has pinned.
    setClock(10.0);
    tap(GLFW_KEY_F2);
    EXPECT_EQ(game.status.statusTime, 10.0f);
    EXPECT_EQ(game.status.statusDuration, 2.0f);

    setClock(11.0);
    tap(GLFW_KEY_F1);
    EXPECT_TRUE(game.help.showHelp);
    EXPECT_EQ(game.status.statusTime, 11.0f);
    EXPECT_EQ(game.status.statusDuration, 0.0f) << "F1 hides the status message at once";
    EXPECT_EQ(game.status.statusMessage, "Frame Dependency: ON") << "F1 writes no message of its own";

    tap(GLFW_KEY_F7);
    EXPECT_FALSE(game.help.showHelp) << "any other switch hides the help";
    EXPECT_EQ(game.status.statusDuration, 2.0f);
    tap(GLFW_KEY_F1);
    tap(GLFW_KEY_F1);
    EXPECT_TRUE(game.help.showHelp) << "the second page";
    tap(GLFW_KEY_F1);
    EXPECT_FALSE(game.help.showHelp);
}

TEST_F(InputTest, TheFirstCursorEventMovesNothingAndLaterOnesTiltAndTurn) {
    const float pitch = game.camera->pitch;
    const float yaw = game.player->getRotation().y;
    cursorPosCallback(window(), 700.0, 100.0);
    EXPECT_EQ(game.camera->pitch, pitch);
    EXPECT_EQ(game.player->getRotation().y, yaw);
    EXPECT_FALSE(game.input.firstMouse);
    EXPECT_EQ(game.input.lastX, 700.0f);

    cursorPosCallback(window(), 800.0, 90.0);
    EXPECT_NEAR(game.camera->pitch, pitch + 1.0f, 1e-4f) << "moving up by 10 pixels tilts by 1 degree";
    EXPECT_NEAR(game.player->getRotation().y, yaw - 100.0f * 57.29578f * 0.001f, 1e-3f);
}

TEST_F(InputTest, TheWheelZoomsWithinTwoAndTwenty) {
    scrollCallback(window(), 0.0, 2.0);
    EXPECT_FLOAT_EQ(game.camera->distance, 4.5f);
    scrollCallback(window(), 0.0, 100.0);
    EXPECT_EQ(game.camera->distance, 2.0f);
    scrollCallback(window(), 0.0, -1000.0);
    EXPECT_EQ(game.camera->distance, 20.0f);
}

TEST_F(InputTest, HidingAndLookAroundFollowTheRightButton) {
    mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    EXPECT_TRUE(game.player->hiding);
    EXPECT_TRUE(game.camera->lookAround);

    // While hiding the mouse orbits the camera and leaves the player's heading alone.
    cursorPosCallback(window(), 400.0, 300.0);
    const float yaw = game.player->getRotation().y;
    cursorPosCallback(window(), 500.0, 300.0);
    EXPECT_EQ(game.player->getRotation().y, yaw);
    EXPECT_NEAR(game.camera->orbitAngle, 3.14159265f - 0.1f, 1e-4f);

    mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    EXPECT_FALSE(game.player->hiding);
    EXPECT_FALSE(game.camera->lookAround);

    mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    EXPECT_FALSE(game.player->hiding) << "other buttons do nothing";

    // A release without its press (the press went to another window) leaves the crate walking,
    // and a second press keeps it hiding.
    mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    EXPECT_FALSE(game.player->hiding);
    EXPECT_FALSE(game.camera->lookAround);
    mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    EXPECT_TRUE(game.player->hiding);
    EXPECT_TRUE(game.camera->lookAround);
}

TEST_F(InputTest, OrbitAngleWrapsIntoOneTurn) {
    mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    cursorPosCallback(window(), 0.0, 300.0);
    cursorPosCallback(window(), 4000.0, 300.0); // -4 radians from pi
    EXPECT_NEAR(game.camera->orbitAngle, 3.14159265f - 4.0f + 6.2831853f, 1e-4f);
    cursorPosCallback(window(), -4000.0, 300.0); // +8 radians
    EXPECT_GE(game.camera->orbitAngle, 0.0f);
    EXPECT_LT(game.camera->orbitAngle, 6.2831853f);
}

TEST_F(InputTest, F4LeavesTheCratesMagnificationFilterAlone) {
    tapAndApply(GLFW_KEY_F4);
    EXPECT_EQ(textureParameter(firstTexture(game.modelBox), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    for (const Model* model :
         {game.modelTree, game.modelEyeball, game.modelGrass, game.modelCoin, game.modelBoat}) {
        EXPECT_EQ(textureParameter(firstTexture(model), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    }
    tapAndApply(GLFW_KEY_F4);
    EXPECT_EQ(textureParameter(firstTexture(game.modelTree), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(InputTest, F9SwitchesBlendingAndTheModelProgramsTransparency) {
    const GLuint program = game.shaderModel->program;
    const GLint location = glGetUniformLocation(program, "transparencyEnabled");
    GLfloat enabled = -1.0f;

    tap(GLFW_KEY_F9);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "the key only flips the switch";
    applyDisplaySwitches(); // the next picture's first step
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetUniformfv(program, location, &enabled);
    EXPECT_EQ(enabled, 0.0f);
    EXPECT_EQ(currentProgram(), 0);

    tapAndApply(GLFW_KEY_F9);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    glGetUniformfv(program, location, &enabled);
    EXPECT_EQ(enabled, 1.0f);
}

// The right button held through the end of a game and its restart: the new crate hides, and
// walks once the button is let go. Cheat mode's speed comes with the switch into the new game.
TEST_F(InputTest, HeldControlsCarryOverIntoTheNextGame) {
    removeTheIslandsEyes(); // these tests need the crate left alone
    stepFrame();
    pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    restartAfterALoss();
    EXPECT_TRUE(game.player->hiding);
    EXPECT_TRUE(game.camera->lookAround);
    EXPECT_EQ(walkFor(1.0), 0.0f) << "the new crate hides while the button is held";
    releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(game.player->hiding);
    EXPECT_NEAR(walkFor(1.0), 12.0f, 1e-3f) << "and walks once it is let go";

    tap(GLFW_KEY_F10);
    EXPECT_EQ(game.input.playerSpeed, 20.0f);
    restartAfterALoss();
    EXPECT_TRUE(game.switches.cheat) << "switches outlive a game";
    EXPECT_EQ(game.input.playerSpeed, 20.0f);
    EXPECT_FALSE(game.player->hiding);
    EXPECT_NEAR(walkFor(1.0), 20.0f, 1e-3f);
    tap(GLFW_KEY_F10);
    EXPECT_EQ(game.input.playerSpeed, 12.0f);
}

// At two frames a second: a press is taken from the key event, and a move lasts as long as its
// key was held within the frame's step.
TEST_F(InputTest, PressesShorterThanAFrameCount) {
    removeTheIslandsEyes(); // these tests need the crate left alone
    const double frame = 0.5;
    driver->stepHeadless(2, frame);
    const auto at = [&](double offset) { setClock(getClock() + offset); };

    // Five quick taps of SPACE within one frame: the crate jumps.
    for (int i = 0; i < 5; ++i) {
        at(0.04);
        press(GLFW_KEY_SPACE);
        at(0.04);
        release(GLFW_KEY_SPACE);
    }
    driver->stepHeadless(1, 0.1);
    EXPECT_TRUE(game.player->airborne) << "a tap within the frame jumps";
    EXPECT_GT(game.player->getPosition().y, groundUnderPlayer() + 1.0f);
    driver->stepHeadless(3, frame);
    ASSERT_FALSE(game.player->airborne);

    // A tap of SPACE in each of five frames, each after landing: five jumps.
    int jumps = 0;
    for (int i = 0; i < 5; ++i) {
        at(0.2);
        tap(GLFW_KEY_SPACE);
        driver->stepHeadless(1, 0.3);
        jumps += game.player->airborne ? 1 : 0;
        driver->stepHeadless(3, frame);
    }
    EXPECT_EQ(jumps, 5);

    struct Case {
        const char* name;
        double pressAt;   // seconds into the frame
        double releaseAt; // may lie in the next frame
        float expected;   // units walked over two frames
    };
    const Case cases[] = {
        {"0.1 s within a frame", 0.2, 0.3, 1.2f},
        {"0.1 s across the end of a frame", 0.45, 0.55, 1.2f},
        {"a whole frame", 0.0, 0.5, 6.0f},
        {"pressed and released at one moment: half the frame", 0.25, 0.25, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 start = game.player->getPosition();
        const double frameStart = getClock();
        const auto stepTo = [&](double offset) { driver->stepHeadless(1, frameStart + offset - getClock()); };
        setClock(frameStart + c.pressAt);
        press(GLFW_KEY_W);
        if (c.releaseAt > frame) {
            stepTo(frame);
        }
        setClock(frameStart + c.releaseAt);
        release(GLFW_KEY_W);
        if (c.releaseAt <= frame) {
            stepTo(frame);
        }
        stepTo(2.0 * frame);
        const glm::vec3 moved = game.player->getPosition() - start;
        EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), c.expected, 1e-3f);
    }
}

TEST_F(InputTest, HeldMovementKeysWalkThePlayerEachFrame) {
    stepFrame(); // settle on the ground
    const glm::vec3 start = game.player->getPosition();
    press(GLFW_KEY_W);
    press(GLFW_KEY_D);
    stepFrame(0.5);
    const glm::vec3 moved = game.player->getPosition() - start;
    // Heading 0: forward is +z, right is -x; both keys give a step each. The frame's step is
    // about half a second: the clock runs on a little between being set and being read.
    ASSERT_GT(game.timing.deltaTime, 0.0f);
    EXPECT_NEAR(moved.z, 12.0f * game.timing.deltaTime, 1e-3f);
    EXPECT_NEAR(moved.x, -12.0f * game.timing.deltaTime, 1e-3f);
    release(GLFW_KEY_W);
    release(GLFW_KEY_D);
    const glm::vec3 stopped = game.player->getPosition();
    stepFrame();
    EXPECT_NEAR(game.player->getPosition().x, stopped.x, 1e-5f);
    EXPECT_NEAR(game.player->getPosition().z, stopped.z, 1e-5f);
}
