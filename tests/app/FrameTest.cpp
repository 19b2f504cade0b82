/*
 * Tests the frame code against a real GLFW window. updateFrameTiming reads GLFW's clock into
 * game.timing: a stepping delta, which is clamped or fixed at one second, and a real frame length
 * for the rate display. runFrame is checked by reading back its clear colour and a pixel of the
 * drawn island. Escape handling, runFrameLoop's exit and the GL and input state left by startup
 * are also checked. Each test starts a bare window; tests that draw replace it with the whole
 * game.
 */
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Startup.hpp"
#include "app/Window.hpp"

#include "tests/support/StartedGame.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The game's bare window, which a test may replace with the whole game.
class FrameTest : public ::testing::Test {
protected:
    void startWholeGame() {
        // The bare window's game is destroyed before the whole game is created, so the two never
        // exist at once.
        started.reset();
        started = std::make_unique<StartedGame>(StartupStep::GlState);
    }

    std::unique_ptr<StartedGame> started = std::make_unique<StartedGame>(StartupStep::Window);
};

} // namespace

// GLFW's clock runs on after it is set: a frame reads a time between the time set and a reading
// taken after the frame's timing step.
TEST_F(FrameTest, DeltaTimeComesFromTheClock) {
    constexpr float rounding = 1e-5f;
    glfwSetTime(0.75);
    updateFrameTiming();
    const double firstRead = glfwGetTime();
    EXPECT_GE(game.timing.deltaTime, 0.75f - rounding) << "the first step counts from GLFW's start";
    EXPECT_LE(game.timing.deltaTime, firstRead + rounding);
    const float first = game.timing.currentFrame;

    glfwSetTime(1.0);
    updateFrameTiming();
    const double secondRead = glfwGetTime();
    EXPECT_GE(game.timing.currentFrame, 1.0f - rounding);
    EXPECT_LE(game.timing.currentFrame, secondRead + rounding);
    EXPECT_EQ(game.timing.lastFrame, game.timing.currentFrame);
    EXPECT_NEAR(game.timing.deltaTime, game.timing.currentFrame - first, rounding);
    // The current stamp is at least 1.0 and the previous one at most firstRead, which gives this
    // lower bound; the upper bound follows from a current stamp of at most secondRead and a
    // previous one of at least 0.75.
    EXPECT_GE(game.timing.deltaTime, 1.0f - firstRead - rounding);
    EXPECT_LE(game.timing.deltaTime, secondRead - 0.75 + rounding);
    EXPECT_EQ(game.timing.frameTime, game.timing.deltaTime);
}

TEST_F(FrameTest, StepsStayFineAfterADayOfRunning) {
    const double day = 86400.0;
    for (double step : {1.0 / 240.0, 1.0 / 60.0, 0.1}) {
        // lastFrameClock is written directly, so the previous frame falls a day into running.
        game.timing.lastFrameClock = day;
        glfwSetTime(day + step);
        updateFrameTiming();
        const double read = glfwGetTime();
        // Float time stamps this late are 1/128 s apart: the step would come out as a multiple
        // of 7.8 ms instead of the clock's own difference.
        const double clockRead = game.timing.lastFrameClock;
        EXPECT_GE(clockRead, day + step);
        EXPECT_LE(clockRead, read);
        // The step is the double difference cast once to float, so 1/240 s comes out near 4.17 ms
        // and not as a multiple of 1/128 s.
        EXPECT_EQ(game.timing.deltaTime, static_cast<float>(clockRead - day)) << step;
        EXPECT_EQ(game.timing.frameTime, game.timing.deltaTime);
        EXPECT_EQ(game.timing.currentFrame, static_cast<float>(clockRead)) << "the float time stamp is kept";
        EXPECT_EQ(game.timing.lastFrame, game.timing.currentFrame);
    }
}

TEST_F(FrameTest, AStalledFrameAdvancesTheGameByOneSecondAtMost) {
    game.timing.lastFrameClock = 10.0;
    glfwSetTime(55.0);
    updateFrameTiming();
    const double read = glfwGetTime();
    // A 45 s gap is clamped to longestFrameStep for stepping the game, while frameTime keeps the
    // real gap.
    EXPECT_EQ(game.timing.deltaTime, longestFrameStep);
    EXPECT_GE(game.timing.frameTime, 45.0f) << "the frame-rate display shows the real length";
    EXPECT_LE(game.timing.frameTime, read - 10.0 + 1e-5);
}

TEST_F(FrameTest, FrameDependentModeStepsExactlyOneSecond) {
    game.switches.frameDependency = true;
    game.timing.lastFrameClock = 4.0;
    glfwSetTime(4.125);
    updateFrameTiming();
    const double read = glfwGetTime();
    // In frame-dependent mode the step is exactly 1.0 even though only 0.125 s passed.
    EXPECT_EQ(game.timing.deltaTime, 1.0f);
    EXPECT_GE(game.timing.frameTime, 0.125f - 1e-5f) << "the frame-rate display keeps the real length";
    EXPECT_LE(game.timing.frameTime, read - 4.0 + 1e-5);
}

TEST_F(FrameTest, AFrameClearsToTheNightColourAndDrawsTheIsland) {
    startWholeGame();
    runFrame();
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.41f);
    EXPECT_FLOAT_EQ(clear[1], 0.2f);
    EXPECT_FLOAT_EQ(clear[2], 0.42f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);

    // The lower half of the picture is ground, not the clear colour.
    glReadBuffer(GL_BACK);
    unsigned char pixel[4] = {};
    glReadPixels(160, 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // At 255 per channel the clear colour reads back as 105, 51, 107: 0.41 rounds up from 104.55,
    // and 0.42 rounds down from 107.1.
    EXPECT_FALSE(pixel[0] == 105 && pixel[1] == 51 && pixel[2] == 107);
}

TEST_F(FrameTest, EscapeEndsTheLoop) {
    // The callback is called directly with a press, so no real key event is needed.
    keyCallback(game.window->handle, GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    EXPECT_TRUE(glfwWindowShouldClose(game.window->handle));
    runFrameLoop(); // returns without another frame
    // The press is recorded in the key table as well as closing the window.
    EXPECT_TRUE(game.input.keys[GLFW_KEY_ESCAPE]);
}

TEST_F(FrameTest, StartupLeavesTheGlobalGlState) {
    startWholeGame();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_DISTANCE0));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint cullFace = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    EXPECT_EQ(cullFace, GL_BACK);
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glfwGetInputMode(game.window->handle, GLFW_STICKY_MOUSE_BUTTONS), GLFW_TRUE);

    GLFWwindow* handle = game.window->handle;
    // Each glfwSet call returns the callback it replaces. Setting the same function again
    // therefore shows what startup installed and leaves it in place.
    EXPECT_EQ(glfwSetKeyCallback(handle, keyCallback), &keyCallback);
    EXPECT_EQ(glfwSetCursorPosCallback(handle, cursorPosCallback), &cursorPosCallback);
    EXPECT_EQ(glfwSetScrollCallback(handle, scrollCallback), &scrollCallback);
    EXPECT_EQ(glfwSetMouseButtonCallback(handle, mouseButtonCallback), &mouseButtonCallback);
}
