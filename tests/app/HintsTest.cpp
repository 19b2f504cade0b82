// A newcomer's first minute on the island, played through the keys on a set clock, with the
// hints that show on the way; and that a hint done is never shown again, also in the next run.
#include "app/Hints.hpp"

#include "app/Clock.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Hud.hpp"
#include "app/Overlays.hpp"
#include "render/Terrain.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/TempDir.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr double kFrame = 1.0 / 30.0;

class HintsTest : public GameFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameFixture::SetUp();
        // The island's eyes sweep by themselves; the test hangs the one it needs.
        removeTheIslandsEyes();
        game.settingsPath = settings.file("umbra-crate/settings.ini");
        game.hints = HintState{};
    }

    void TearDown() override {
        game.settingsPath.clear();
        game.difficulty = Difficulty::Normal;
        GameFixture::TearDown();
    }

    // The hint the screen shows now, as the overlays place it.
    std::optional<HudLine> hintLine() const {
        const ShownHint hint = shownHint();
        if (hint.text.empty()) {
            return std::nullopt;
        }
        for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
            if (line.text == hint.text) {
                return line;
            }
        }
        return std::nullopt;
    }
    bool showing(Hint hint) const { return game.hints.showing && game.hints.shown == hint; }

    // Steps frames until the condition holds, at most the given seconds; returns the game time
    // it took, or a negative number.
    template <typename Condition> double stepUntil(Condition condition, double seconds) {
        const double start = gameTime();
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            driver->stepHeadless(1, kFrame);
            if (condition()) {
                return gameTime() - start;
            }
        }
        return -1.0;
    }

    TempDir settings;
};

} // namespace

TEST_F(HintsTest, ANewcomersFirstMinuteShowsEachHintWhereItMattersUntilItIsDone) {
    driver->stepHeadless();
    EXPECT_FALSE(game.hints.showing) << "the start lies away from the sea and the rings";

    // Holding W from the start walks the crate into the bay.
    // It crosses the lift's waiting place on the way: the ring's hint shows there first.
    press(GLFW_KEY_W);
    std::optional<HudLine> ringLine;
    const double seaHint = stepUntil(
        [&] {
            if (showing(Hint::Ring) && !ringLine) {
                ringLine = hintLine();
            }
            return showing(Hint::Sea);
        },
        20.0);
    ASSERT_GT(seaHint, 0.0);
    ASSERT_TRUE(ringLine);
    EXPECT_EQ(ringLine->text, "Stand still on the ring: the platform takes you aboard");
    const std::optional<HudLine> line = hintLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "The sea drowns the crate");
    EXPECT_GT(line->panel.opacity, 0.0f) << "on the text backdrop";
    const double drowned = stepUntil([] { return game.player->hasDrowned(); }, 20.0);
    std::printf("sea hint after %.2f s of walking, %.2f s before the crate drowned\n", seaHint, drowned);
    EXPECT_GE(drowned, 1.5) << "time to stop";
    release(GLFW_KEY_W);

    // The loss says why, with the end messages and not over them.
    driver->stepHeadless();
    ASSERT_TRUE(showing(Hint::Loss));
    const std::optional<HudLine> why = hintLine();
    ASSERT_TRUE(why);
    EXPECT_EQ(why->text, "The crate sank in the sea: keep to the land and the shallows");
    const HudLineBuffer& end = endOfGameLines(updateEndOfGame(), game.screenWidth, game.screenHeight);
    EXPECT_LT(why->panel.upperRight.y, end.begin()->panel.lowerLeft.y) << "below the end messages' panel";
    driver->stepHeadless(1, 5.5);
    ASSERT_EQ(game.round.endTime, 0.0) << "a new game";
    EXPECT_FALSE(game.hints.showing);

    // Warned again, the player turns back this time: the sea's hint is done.
    press(GLFW_KEY_W);
    ASSERT_GT(stepUntil([this] { return showing(Hint::Sea); }, 20.0), 0.0);
    release(GLFW_KEY_W);
    press(GLFW_KEY_S);
    ASSERT_GT(stepUntil([] { return (game.hints.done & hintBit(Hint::Sea)) != 0; }, 10.0), 0.0);
    release(GLFW_KEY_S);

    // Walking across the lift's stop, there and back, the crate came onto its disc waiting at the
    // shore, which carried it: that does the ring's hint.
    EXPECT_NE(game.hints.done & hintBit(Hint::Ring), 0u);
    EXPECT_EQ(ringLine->y, line->y) << "every hint in the one place";

    // Relaxed: an eye turns amber on the crate, which hides in time.
    restartGame();
    game.difficulty = Difficulty::Relaxed;
    const glm::vec3 crate = game.player->getPosition();
    game.eyes.push_back(new Eye(crate + glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(90.0f, 0.0f, 0.0f),
                                glm::vec3(0.4f), glm::vec3(0.0f), glm::vec3(1.0f), glm::vec3(1.0f), 1.0f,
                                0.001f, 0.001f, 20.0f, 22.0f));
    driver->stepHeadless();
    EXPECT_TRUE(showing(Hint::Amber));
    EXPECT_EQ(hintLine()->text, "Amber: an eye has seen you. Hide!");
    driver->pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    driver->stepHeadless(3);
    EXPECT_FALSE(game.round.detected);
    EXPECT_NE(game.hints.done & hintBit(Hint::Amber), 0u);
    driver->releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);

    // Done hints never show again, also in the next game and the next run.
    driver->stepHeadless(30); // out of hiding, under the eye for a second: caught, the second loss
    ASSERT_TRUE(game.round.detected);
    EXPECT_FALSE(game.hints.showing) << "only the first loss explains itself";
    restartGame();
    removeTheIslandsEyes();
    press(GLFW_KEY_W);
    EXPECT_LT(stepUntil([this] { return showing(Hint::Sea); }, 12.0), 0.0);
    release(GLFW_KEY_W);
    const unsigned all =
        hintBit(Hint::Sea) | hintBit(Hint::Ring) | hintBit(Hint::Amber) | hintBit(Hint::Loss);
    EXPECT_EQ(game.hints.done, all);
    saveSettingsNow(); // as at the end of the run
    game.hints = HintState{};
    loadHintMemory();
    EXPECT_EQ(game.hints.done, all) << "remembered in the settings file";
}
