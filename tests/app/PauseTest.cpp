#include "app/Pause.hpp"

#include "app/Camera.hpp"
#include "app/Clock.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameFlow.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "app/Overlays.hpp"
#include "app/Window.hpp"
#include "audio/SoundSystem.hpp"
#include "render/SpotLight.hpp"
#include "render/Water.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/StartedGame.hpp"
#include "tests/support/XWindows.hpp"

#include <GLFW/glfw3.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Everything in the game that moves, turns or counts by itself.
struct Motion {
    std::vector<glm::vec3> platforms;
    std::vector<float> platformAngles;
    std::vector<glm::vec3> eyeGazes;
    std::vector<glm::vec3> coinTurns;
    float ripples;
    glm::vec3 player;
    double endTime;

    bool operator==(const Motion& other) const {
        return platforms == other.platforms && platformAngles == other.platformAngles &&
               eyeGazes == other.eyeGazes && coinTurns == other.coinTurns && ripples == other.ripples &&
               player == other.player && endTime == other.endTime;
    }
};

Motion motion() {
    Motion now;
    for (const MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        now.platforms.push_back(platform->getPosition());
        now.platformAngles.push_back(platform->getAngle());
    }
    for (const Eye* eye : game.eyes) {
        now.eyeGazes.push_back(eye->getLight().direction);
    }
    for (const Entity* coin : game.coins) {
        now.coinTurns.push_back(coin->getRotation());
    }
    now.ripples = game.water->getMoveFactor();
    now.player = game.player->getPosition();
    now.endTime = game.round.endTime;
    return now;
}

class PauseTest : public GameFixture {
protected:
    void SetUp() override {
        // A mixer without a sound card, whose channels can be asked about.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameFixture::SetUp();
    }

    GLFWwindow* window() const { return game.window->handle; }
    int cursorMode() const { return glfwGetInputMode(window(), GLFW_CURSOR); }
};

} // namespace

TEST_F(PauseTest, AnHourOfPauseMovesNothingCountsNothingAndTheNextStepIsOrdinary) {
    driver->stepHeadless(2);
    game.round.detected = true; // lost: the five seconds to the restart begin
    driver->step(1);
    const double end = game.round.endTime;
    ASSERT_GT(end, 0.0);
    Player* const player = game.player;
    const Motion before = motion();
    const double pausedAt = gameTime();

    driver->tap(GLFW_KEY_P);
    ASSERT_TRUE(game.pause.paused);
    EXPECT_EQ(cursorMode(), GLFW_CURSOR_NORMAL) << "the cursor is free";
    EXPECT_TRUE(Mix_Paused(game.soundSystem->musicChannel())) << "the music is held";
    driver->stepHeadless(12, 300.0);
    // The paused picture drawn again, as when the window is uncovered: drawing moves nothing and
    // leaves the step as the last frame took it. The pause only marks the picture stale; the
    // frame loop draws it, once.
    driver->step(1, 0.0);
    const float step = game.timing.deltaTime;
    frameProfile.triangles = 0;
    repaintWhilePaused();
    EXPECT_EQ(frameProfile.triangles, 0u) << "the pause draws nothing itself";
    driver->step(1, 0.0);
    EXPECT_GT(frameProfile.triangles, 0u) << "the loop draws the stale picture";
    EXPECT_FALSE(game.pause.pausedPictureStale) << "the picture was drawn";
    EXPECT_EQ(game.timing.deltaTime, step);
    frameProfile.triangles = 0;
    driver->step(1, 0.0);
    EXPECT_EQ(frameProfile.triangles, 0u) << "a picture that is not stale is not drawn again";
    EXPECT_TRUE(motion() == before) << "something moved while paused";
    EXPECT_EQ(gameTime(), pausedAt) << "the game's time stood still";
    EXPECT_EQ(game.player, player) << "no restart";

    driver->tap(GLFW_KEY_P);
    ASSERT_FALSE(game.pause.paused);
    EXPECT_EQ(cursorMode(), GLFW_CURSOR_DISABLED);
    EXPECT_FALSE(Mix_Paused(game.soundSystem->musicChannel()));
    driver->stepHeadless(1, 1.0 / 30.0);
    EXPECT_NEAR(game.timing.deltaTime, 1.0 / 30.0, 1e-6) << "no long step after the pause";
    EXPECT_FALSE(motion().platforms == before.platforms) << "and the world moves on";
    EXPECT_EQ(game.round.endTime, end);
    EXPECT_EQ(game.player, player) << "the end message still has its five seconds";

    driver->stepHeadless(1, end + 5.1 - gameTime());
    EXPECT_NE(game.player, player) << "restarted five seconds of play after the loss";
    EXPECT_EQ(game.round.endTime, 0.0);
}

// A key held down through a pause walks on from the resume, neither more (the pause's time) nor
// less (the clock's time the pause left behind the game's).
TEST_F(PauseTest, AKeyHeldThroughAPauseWalksAnOrdinaryStepAfterIt) {
    driver->stepHeadless(2);
    driver->tap(GLFW_KEY_P);
    driver->stepHeadless(3, 100.0);
    driver->press(GLFW_KEY_W); // pressed while paused
    driver->stepHeadless(3, 100.0);
    driver->tap(GLFW_KEY_P);
    const glm::vec3 before = game.player->getPosition();
    driver->stepHeadless(1, 0.1);
    const glm::vec3 after = game.player->getPosition();
    EXPECT_NEAR(glm::length(glm::vec2(after.x - before.x, after.z - before.z)), Player::walkingSpeed * 0.1f,
                0.05f);
}

TEST_F(PauseTest, LosingTheFocusOrMinimisingPausesAndOnlyPOrAClickResumes) {
    driver->setFocus(false);
    EXPECT_TRUE(game.pause.paused);
    std::vector<std::string> texts;
    for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
        texts.push_back(line.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Paused"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "P, Backspace or a click outside: play on    ESC: quit the game"),
              texts.end());
    driver->setFocus(true);
    EXPECT_TRUE(game.pause.paused) << "coming back to the window does not resume by itself";

    // The free cursor and the wheel move nothing.
    const float pitch = game.camera->pitch;
    const float distance = game.camera->distance;
    const float heading = game.player->getRotation().y;
    driver->moveCursor(10.0, 10.0);
    driver->moveCursor(600.0, 400.0);
    scrollCallback(window(), 0.0, 3.0);
    EXPECT_EQ(game.camera->pitch, pitch);
    EXPECT_EQ(game.camera->distance, distance);
    EXPECT_EQ(game.player->getRotation().y, heading);

    driver->pressMouse(GLFW_MOUSE_BUTTON_LEFT);
    EXPECT_TRUE(game.pause.paused) << "a click is a press and its release";
    driver->releaseMouse(GLFW_MOUSE_BUTTON_LEFT);
    EXPECT_FALSE(game.pause.paused);
    EXPECT_TRUE(game.input.firstMouse) << "the cursor's jump back into the window turns nothing";

    windowIconifyCallback(window(), GLFW_TRUE);
    EXPECT_TRUE(game.pause.paused);
    driver->tap(GLFW_KEY_P);
    EXPECT_FALSE(game.pause.paused);

    // Hiding, then paused: letting the button go still ends the hiding, and does not resume.
    driver->pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    ASSERT_TRUE(game.player->hiding);
    driver->tap(GLFW_KEY_P);
    driver->releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(game.player->hiding);
    EXPECT_FALSE(game.camera->lookAround);
    EXPECT_TRUE(game.pause.paused);

    driver->tap(GLFW_KEY_ESCAPE);
    EXPECT_TRUE(glfwWindowShouldClose(window())) << "Escape quits while paused";
}

// The desktop's own focus: another window taking it pauses the game.
TEST(Pause, AnotherWindowTakingTheFocusPausesTheGame) {
    StartedGame started(StartupStep::Window);
    GLFWwindow* window = game.window->handle;
    followDesktopFocus(window, true);
    const auto waitFor = [](const auto& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            glfwWaitEventsTimeout(0.05);
        }
        return done();
    };
    // Other test programs open windows beside this one and take the focus themselves.
    bool focused = false;
    for (int attempt = 0; attempt < 5 && !focused; ++attempt) {
        resumeGame();
        glfwFocusWindow(window);
        focused = waitFor([window] { return glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE; });
    }
    ASSERT_TRUE(focused);
    resumeGame();

    glfwDefaultWindowHints();
    GLFWwindow* other = glfwCreateWindow(64, 64, "another program", nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    glfwFocusWindow(other);
    EXPECT_TRUE(waitFor([] { return game.pause.paused; }));
    glfwDestroyWindow(other);
}

// A window opening under the pointer while the desktop's focus follows the pointer is told it
// lost the focus just before it is given it. A loss that the X server no longer holds by the
// time it is read does not pause; one that still holds does.
TEST(Pause, AFocusLossTheServerNoLongerHoldsDoesNotPause) {
    StartedGame started(StartupStep::Window);
    GLFWwindow* window = game.window->handle;
    followDesktopFocus(window, true);
    XWindows x;
    ASSERT_TRUE(x.connected());
    struct Case {
        const char* what;
        XWindows::Window focus;
        bool paused;
    };
    const Case cases[] = {
        {"the window has the focus again", x11WindowOf(window), false},
        {"the focus follows the pointer, outside any window", XWindows::kFocusFollowsPointer, true},
        {"no window has the focus", XWindows::kNoFocus, true},
    };
    for (const Case& focus : cases) {
        resumeGame();
        x.setFocus(focus.focus);
        windowFocusCallback(window, GLFW_FALSE);
        EXPECT_EQ(game.pause.paused, focus.paused) << focus.what;
    }
    resumeGame();
}

// F1 opens the player's page, then the inspection page, then closes the help; the game waits
// while the help is open and goes on as it was afterwards.
TEST_F(PauseTest, TheHelpPausesTheGameThroughBothPagesAndGivesBackWhatItFound) {
    driver->stepHeadless(2);
    struct Step {
        int key;
        bool help;
        bool inspection;
        bool paused;
        bool pauseScreen; // "Paused" with its keys shows
    };
    const auto showsPauseScreen = [] {
        const HudLineBuffer& lines = overlayLines(game.screenWidth, game.screenHeight);
        return std::any_of(lines.begin(), lines.end(),
                           [](const HudLine& line) { return line.text == "Paused"; });
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"F1 three times",
         {{GLFW_KEY_F1, true, false, true, false},
          {GLFW_KEY_F1, true, true, true, false},
          {GLFW_KEY_F1, false, false, false, false}}},
        {"paused first: the help keeps the pause",
         {{GLFW_KEY_P, false, false, true, true},
          {GLFW_KEY_F1, true, false, true, false},
          {GLFW_KEY_F1, true, true, true, false},
          {GLFW_KEY_F1, false, false, true, true},
          {GLFW_KEY_P, false, false, false, false}}},
        {"P on the help: the pause screen",
         {{GLFW_KEY_F1, true, false, true, false},
          {GLFW_KEY_P, false, false, true, true},
          {GLFW_KEY_P, false, false, false, false}}},
        {"a switch closes the help",
         {{GLFW_KEY_F1, true, false, true, false},
          {GLFW_KEY_F1, true, true, true, false},
          {GLFW_KEY_F3, false, false, false, false},
          {GLFW_KEY_F3, false, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) {
            const double before = gameTime();
            const Motion moved = motion();
            driver->tap(step.key);
            EXPECT_EQ(game.help.showHelp, step.help);
            EXPECT_EQ(game.help.helpInspectionPage, step.inspection);
            EXPECT_EQ(game.pause.paused, step.paused);
            EXPECT_EQ(showsPauseScreen(), step.pauseScreen);
            driver->stepHeadless(3, 10.0);
            if (step.paused) {
                EXPECT_EQ(gameTime(), before) << "the game's time stood still";
                EXPECT_TRUE(motion() == moved) << "something moved";
            } else {
                EXPECT_GT(gameTime(), before);
            }
        }
    }
}
