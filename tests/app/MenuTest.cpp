#include "app/Menu.hpp"

#include "app/Camera.hpp"
#include "app/GameFlow.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Hud.hpp"
#include "app/Input.hpp"
#include "app/Overlays.hpp"
#include "app/Pause.hpp"
#include "app/Window.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class MenuTest : public GameFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameFixture::SetUp();
        game.settingsPath = config.file("umbra-crate/settings.ini");
    }

    static std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
            texts.push_back(line.text);
        }
        return texts;
    }
    static bool showsLine(const std::string& text) {
        for (const std::string& line : shown()) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }
    static const HudLine* lineStarting(const std::string& start) {
        for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
            if (line.text.rfind(start, 0) == 0) {
                return &line;
            }
        }
        return nullptr;
    }
    // The cursor over the middle of a line, in window coordinates (from the top-left).
    void pointAt(const HudLine& line) {
        const glm::vec2 middle = 0.5f * (line.panel.lowerLeft + line.panel.upperRight);
        driver->moveCursor(middle.x, game.screenHeight - middle.y);
    }
    void click() {
        driver->pressMouse(GLFW_MOUSE_BUTTON_LEFT);
        driver->releaseMouse(GLFW_MOUSE_BUTTON_LEFT);
    }

    TempDir config;
};

} // namespace

// The round trip: the difficulty and the look speed changed through the menu's keys, saved once
// the changes have settled, the next game relaxed, the game ended, and the settings in effect
// when it starts again.
TEST_F(MenuTest, WhatTheMenusKeysChangeHoldsFromTheNextGameAndInTheNextRun) {
    driver->stepHeadless(2);
    driver->tap(GLFW_KEY_P);
    ASSERT_TRUE(game.pause.paused);
    EXPECT_EQ(game.menu.menuItem, 0) << "Resume is selected";
    EXPECT_TRUE(showsLine("Resume"));
    driver->tap(GLFW_KEY_DOWN);
    driver->tap(GLFW_KEY_S);
    EXPECT_TRUE(showsLine("Difficulty:  < normal >"));
    driver->tap(GLFW_KEY_RIGHT);
    EXPECT_TRUE(showsLine("Difficulty:  < relaxed >"));
    EXPECT_TRUE(showsLine("relaxed: an eye's cone turns amber first, 0.75 s to hide (from the next game)"));
    EXPECT_EQ(game.difficulty, Difficulty::Normal) << "this game stays as it began";
    driver->tap(GLFW_KEY_DOWN);
    driver->tap(GLFW_KEY_DOWN);
    driver->tap(GLFW_KEY_D);
    driver->tap(GLFW_KEY_RIGHT);
    EXPECT_EQ(game.lookSpeed, 1.5f);
    EXPECT_TRUE(showsLine("Look speed:  < 1.5 >"));
    EXPECT_FALSE(game.input.keys[GLFW_KEY_D]) << "the menu's keys are let go as any other";

    // Nothing is written while the changes come; a second after the last one, the file is.
    driver->stepHeadless(1, 0.5);
    saveSettingsWhenSettled();
    EXPECT_GE(game.saving.settingsChangedAt, 0.0);
    EXPECT_FALSE(std::filesystem::exists(game.settingsPath));
    driver->stepHeadless(1, 0.6);
    EXPECT_LT(game.saving.settingsChangedAt, 0.0) << "handed to the saving thread";

    // New game: the relaxed game at once, its word under the coins.
    for (int i = 0; i < 3; ++i) {
        driver->tap(GLFW_KEY_UP);
    }
    EXPECT_EQ(game.menu.menuItem, 1);
    game.round.coinsCollected = 3;
    driver->tap(GLFW_KEY_SPACE);
    EXPECT_FALSE(game.pause.paused);
    EXPECT_EQ(game.round.coinsCollected, 0) << "a new game";
    EXPECT_EQ(game.difficulty, Difficulty::Relaxed);
    bool word = false;
    for (const HudLine& line : hudLines(0)) {
        word = word || line.text == "relaxed";
    }
    EXPECT_TRUE(word) << "the relaxed game says so under the coin counter";
    driver->stepHeadless(2);
    EXPECT_FALSE(game.player->airborne) << "the SPACE that chose is not a jump";

    // Quit, from the menu (Up from Resume goes round to it).
    driver->tap(GLFW_KEY_P);
    driver->tap(GLFW_KEY_W);
    EXPECT_TRUE(showsLine("P, Backspace or a click outside: play on    ESC: quit the game"));
    driver->tap(GLFW_KEY_ENTER);
    EXPECT_TRUE(glfwWindowShouldClose(game.window->handle));
    saveSettingsNow(); // as the end of the run does

    setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    const ProcessResult next = runProcess({UMBRA_EXECUTABLE, "--settings"},
                                          {UMBRA_RUNTIME_ROOT "/bin", {"DISPLAY", "WAYLAND_DISPLAY"}, 30.0});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, "# settings in effect, from " + game.settingsPath +
                            "\ndifficulty=relaxed\nquality=full\nfullscreen=false\nwidth=320\nheight=240\n"
                            "look_speed=1.5\ninvert=false\nhiding=hold\nvolume=10\nmuted=false\n");

    // An option overrides the file for that run only, and says so.
    const ProcessResult overridden =
        runProcess({UMBRA_EXECUTABLE, "--difficulty", "normal", "--window", "800x600", "--settings"},
                   {UMBRA_RUNTIME_ROOT "/bin", {"DISPLAY", "WAYLAND_DISPLAY"}, 30.0});
    EXPECT_NE(overridden.out.find("\ndifficulty=normal\n"), std::string::npos) << overridden.out;
    EXPECT_NE(overridden.out.find("\nwidth=800\nheight=600\n"), std::string::npos) << overridden.out;
    EXPECT_NE(
        overridden.out.find("# from the command line, for this run only: difficulty, fullscreen, width, "
                            "height\n"),
        std::string::npos)
        << overridden.out;
    unsetenv("XDG_CONFIG_HOME");
}

// The mouse points and clicks; the look speed, the inverted look and the toggled hiding reach
// the crate and the camera.
TEST_F(MenuTest, TheMouseChoosesAndTheControlsItSetsTurnTiltAndHide) {
    driver->stepHeadless(2);
    driver->tap(GLFW_KEY_P);
    const HudLine* invert = lineStarting("Invert vertical look");
    ASSERT_NE(invert, nullptr);
    pointAt(*invert);
    EXPECT_EQ(game.menu.menuItem, 5) << "hovering selects";
    click();
    EXPECT_TRUE(game.invertLook);
    EXPECT_TRUE(game.pause.paused);
    pointAt(*lineStarting("Hiding"));
    click();
    EXPECT_TRUE(game.hideToggles);
    // Pressed on an item and let go outside: nothing.
    pointAt(*lineStarting("Quit"));
    driver->pressMouse(GLFW_MOUSE_BUTTON_LEFT);
    driver->moveCursor(2.0, 2.0);
    driver->releaseMouse(GLFW_MOUSE_BUTTON_LEFT);
    EXPECT_FALSE(glfwWindowShouldClose(game.window->handle));
    EXPECT_TRUE(game.pause.paused);
    click(); // outside every item: play on
    EXPECT_FALSE(game.pause.paused);

    // The same cursor move at each setting: 20 pixels right and 10 up.
    const struct {
        float speed;
        bool inverted;
        float pitchChange;
    } cases[] = {{1.0f, false, 1.0f}, {2.0f, false, 2.0f}, {0.5f, true, -0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        game.lookSpeed = c.speed;
        game.invertLook = c.inverted;
        driver->moveCursor(100.0, 100.0);
        const float pitch = game.camera->pitch;
        const float heading = game.player->getRotation().y;
        driver->moveCursor(120.0, 90.0);
        EXPECT_NEAR(game.camera->pitch - pitch, c.pitchChange, 1e-4f);
        // Degrees: 0.001 radians a pixel at speed 1.
        EXPECT_NEAR(game.player->getRotation().y - heading, -20.0f * 0.001f * 57.29578f * c.speed, 1e-3f);
    }

    // A press hides, the release keeps it, the next press comes out.
    driver->pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    driver->releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_TRUE(game.player->hiding);
    EXPECT_TRUE(game.camera->lookAround);
    driver->stepHeadless(30);
    EXPECT_TRUE(game.player->hiding);
    driver->pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(game.player->hiding);
    driver->releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(game.player->hiding);
}

// The executable's first run: the difficulty choice, normal selected, until the player chooses.
TEST_F(MenuTest, TheFirstRunWaitsForTheDifficultyChoice) {
    driver->stepHeadless(1);
    openFirstRunChoice();
    ASSERT_TRUE(game.pause.paused);
    EXPECT_TRUE(showsLine("Normal"));
    EXPECT_TRUE(showsLine("Relaxed"));
    EXPECT_EQ(game.menu.menuItem, 0) << "normal is selected";
    driver->tap(GLFW_KEY_P);
    driver->moveCursor(2.0, 2.0);
    click();
    applyMenuAction(MenuAction::Back);
    EXPECT_TRUE(game.pause.paused) << "nothing but the choice plays on";
    applyMenuAction(MenuAction::Down);
    applyMenuAction(MenuAction::Choose);
    EXPECT_FALSE(game.pause.paused);
    EXPECT_EQ(game.difficulty, Difficulty::Relaxed) << "from this very game";
    // The player resizes the window: the size is remembered with the choice.
    glfwSetWindowSize(game.window->handle, 400, 300);
    for (int i = 0; i < 100 && game.startWidth != 400; ++i) {
        glfwWaitEventsTimeout(0.05);
    }
    EXPECT_EQ(game.screenWidth, 400) << "the picture follows the window";
    saveSettingsNow();
    const Settings saved = readSettings(game.settingsPath).settings;
    EXPECT_EQ(saved.difficulty, Difficulty::Relaxed) << "the next run starts playing";
    EXPECT_EQ(saved.windowWidth, 400);
    EXPECT_EQ(saved.windowHeight, 300);
    EXPECT_FALSE(saved.fullscreen);
}

// Every page fits the window, from 320 x 240 up, and its text grows with the window.
TEST_F(MenuTest, EveryPageFitsTheWindowAndScalesWithIt) {
    for (const MenuPage page : {MenuPage::Main, MenuPage::Controls, MenuPage::FirstRun}) {
        game.menu.menuPage = page;
        float previousScale = 0.0f;
        for (const glm::ivec2 size : {glm::ivec2(320, 240), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(page) << " at " << size.x << "x" << size.y);
            HudLineBuffer lines;
            addMenuLines(lines, size.x, size.y);
            float scale = 0.0f;
            for (const HudLine& line : lines) {
                const TextBounds ink = measureText(*game.text, line.text, line.scale);
                EXPECT_GE(line.x + ink.left, 0.0f) << line.text;
                EXPECT_LE(line.x + ink.right, static_cast<float>(size.x)) << line.text;
                EXPECT_GE(line.y + ink.bottom, 0.0f) << line.text;
                EXPECT_LE(line.y + ink.top, static_cast<float>(size.y)) << line.text;
                scale = std::max(scale, line.scale);
            }
            EXPECT_GT(scale, previousScale);
            previousScale = scale;
        }
    }
}
