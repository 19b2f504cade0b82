/*
 * Tests the HUD's timed text lines: the opening instructions and the message after the tenth coin.
 * Each test steps a headless game through the fixture's driver, then finds a line among the
 * current screen's overlay lines by its exact text.
 */
#include "app/Overlays.hpp"

#include "app/Clock.hpp"
#include "app/GameFlow.hpp"
#include "app/GameState.hpp"
#include "audio/SoundSystem.hpp"
#include "world/Entity.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

const std::string kStartLine =
    "Collect the ten coins. Hold the right mouse button to hide from the lights. F1: help";
const std::string kBoatMessage = "All ten coins! The boat has come to the beach by the start.";

class OverlaysTest : public GameFixture {
protected:
    void SetUp() override {
        // SDL's dummy driver lets the mixer open without a sound card. It is set before the
        // fixture's SetUp so the game's sound starts with it, and pickups can be counted.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameFixture::SetUp();
    }

    // Returns the first overlay line whose text matches exactly, or nothing when no such line
    // shows.
    std::optional<HudLine> shown(const std::string& text) const {
        for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
            if (line.text == text) {
                return line;
            }
        }
        return std::nullopt;
    }

    // Puts the first coin on the player, then runs one frame so the pickup is handled.
    void takeACoin() {
        game.coins.front()->setPosition(game.player->getPosition());
        driver->stepHeadless();
    }
};

} // namespace

TEST_F(OverlaysTest, EveryGameOpensWithWhatToDoWhichFadesAfterSomeSeconds) {
    driver->stepHeadless();
    const double start = game.round.gameStartTime;
    ASSERT_EQ(start, gameTime()) << "the first frame of the game";
    std::optional<HudLine> line = shown(kStartLine);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->opacity, 1.0f);
    EXPECT_GT(line->panel.opacity, 0.0f) << "on a panel";

    // Six seconds after the start the line is still there but partly faded.
    driver->setClock(driver->getClock() + 6.0);
    line = shown(kStartLine);
    ASSERT_TRUE(line);
    EXPECT_GT(line->opacity, 0.0f);
    EXPECT_LT(line->opacity, 1.0f) << "fading";
    game.help.showHelp = true;
    EXPECT_FALSE(shown(kStartLine)) << "the help says it all";
    game.help.showHelp = false;
    // At 7.01 s after the start the line is gone.
    driver->setClock(driver->getClock() + 1.01);
    EXPECT_FALSE(shown(kStartLine));

    // A new game opens with it again.
    game.round.detected = true;
    driver->stepHeadless();
    // Steps past the five seconds after the loss, when the game restarts and endTime returns to
    // zero.
    driver->stepHeadless(1, game.round.endTime + 5.1 - gameTime());
    ASSERT_EQ(game.round.endTime, 0.0) << "restarted";
    driver->stepHeadless();
    EXPECT_TRUE(shown(kStartLine));
}

TEST_F(OverlaysTest, EachCoinChimesAndTheTenthBringsWordOfTheBoat) {
    // Starting at eight, two pickups make ten.
    game.round.coinsCollected = 8;
    takeACoin();
    EXPECT_EQ(game.soundSystem->getPickupsStarted(), 1);
    EXPECT_FALSE(shown(kBoatMessage));

    takeACoin();
    EXPECT_EQ(game.soundSystem->getPickupsStarted(), 2);
    ASSERT_EQ(game.round.coinsCollected, 10);
    const std::optional<HudLine> message = shown(kBoatMessage);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->opacity, 1.0f);
    driver->stepHeadless(1, 4.5);
    EXPECT_TRUE(shown(kBoatMessage));
    // 4.5 + 0.6 = 5.1 s after the tenth coin, past the message's five seconds.
    driver->stepHeadless(1, 0.6);
    EXPECT_FALSE(shown(kBoatMessage)) << "five seconds";
}
