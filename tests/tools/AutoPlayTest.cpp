// The scripted player wins the real game through its keys, mouse button and cursor, with cheat
// mode off, for several sweeps of the eyes (the sweep follows the clock), at 30 and at 10
// frames per second, and after the program has run for hours; seeing the eyes a person's
// reaction time late, it wins the relaxed game; it wins with a gamepad too. The tool plays the same run from
// the same start.
#include "tools/autoplay/AutoPlayer.hpp"

#include "app/Frame.hpp"
#include "app/GameFlow.hpp"
#include "app/GameState.hpp"
#include "render/Terrain.hpp"
#include "world/Entity.hpp"
#include "world/IslandPlaces.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

namespace {

constexpr int kObjectsAtStart = 56;

class AutoPlay : public GameFixture {
protected:
    // The program runs on with the crate idle at the start until the clock reads `start`.
    void idleUntil(double start, double frame) {
        while (driver->getClock() + frame < start) {
            driver->stepHeadless(1, frame);
        }
    }

    static std::string logOf(const PlayResult& run) {
        std::string text;
        for (const PlayEvent& event : run.log) {
            text += std::to_string(event.time) + " s, frame " + std::to_string(event.frame) + ": " +
                    event.text + "\n";
        }
        return text;
    }

    // A won game shows its message and starts again five seconds later with ten fresh coins.
    void expectWinThenRestart(const PlayResult& run) {
        ASSERT_TRUE(run.won) << run.failure << "\n" << logOf(run);
        EXPECT_FALSE(game.switches.cheat);
        EXPECT_EQ(game.round.coinsCollected, kCoinsNeeded);
        EXPECT_TRUE(game.round.won);
        EXPECT_TRUE(updateEndOfGame().won) << "\"You've Won!!!\" shows";
        const double end = game.round.endTime;
        EXPECT_GT(end, 0.0);
        // GLFW's clock runs on a little past the time set, so the frames' readings lie just
        // after the set clock.
        while (driver->getClock() < end + 4.9) {
            driver->stepHeadless(1, 1.0 / 30.0);
        }
        EXPECT_TRUE(game.round.won) << "the message stays five seconds";
        while (game.round.won && driver->getClock() < end + 5.5) {
            driver->stepHeadless(1, 1.0 / 30.0);
        }
        EXPECT_FALSE(game.round.won) << "a new game five seconds after the win";
        EXPECT_EQ(game.coins.size(), 10u);
        EXPECT_EQ(game.round.coinsCollected, 0);
        EXPECT_EQ(game.statistics.objectsTotal, kObjectsAtStart);
        const glm::vec3 p = game.player->getPosition();
        EXPECT_NEAR(p.x, kPlayerStart.x, 1e-3f);
        EXPECT_NEAR(p.z, kPlayerStart.z, 1e-3f);
    }
};

// (frames per second, clock at which the scripted player starts)
class AutoPlayTimings : public AutoPlay, public ::testing::WithParamInterface<std::tuple<int, double>> {};

} // namespace

TEST_P(AutoPlayTimings, TheScriptedPlayerWinsAndTheGameStartsAgain) {
    const auto [fps, start] = GetParam();
    const double frame = 1.0 / fps;
    idleUntil(start, frame);
    AutoPlayer player(*driver, frame, false);
    const PlayResult run = player.play(1500.0);
    expectWinThenRestart(run);
    std::printf("start %.1f s, %d fps: won in %.1f s of game time, %d hides\n", start, fps, run.gameTime,
                run.hides);
}

INSTANTIATE_TEST_SUITE_P(EightSweeps, AutoPlayTimings,
                         ::testing::Combine(::testing::Values(30, 10),
                                            ::testing::Values(1.0, 4.6, 9.3, 15.8, 22.1, 31.7, 47.3, 88.8)));

// A person sees the cones a reaction time late. In the relaxed game an eye's cone turns amber
// before it catches the crate: a player 0.3 s late wins at every sweep, hiding less than 30
// times.
class RelaxedAutoPlayTimings : public AutoPlay,
                               public ::testing::WithParamInterface<std::tuple<int, double>> {};

TEST_P(RelaxedAutoPlayTimings, APlayerWithAThirdOfASecondsReactionWinsTheRelaxedGame) {
    const auto [fps, start] = GetParam();
    game.difficulty = Difficulty::Relaxed;
    const double frame = 1.0 / fps;
    idleUntil(start, frame);
    AutoPlayer player(*driver, frame, false, PlayerSenses{0.3, 2.0f});
    const PlayResult run = player.play(1500.0);
    expectWinThenRestart(run);
    EXPECT_LT(run.hides, 30);
    std::printf("relaxed, reaction 0.3 s, start %.1f s, %d fps: won in %.1f s of game time, %d hides\n",
                start, fps, run.gameTime, run.hides);
}

INSTANTIATE_TEST_SUITE_P(EightSweeps, RelaxedAutoPlayTimings,
                         ::testing::Combine(::testing::Values(30, 10),
                                            ::testing::Values(1.0, 4.6, 9.3, 15.8, 22.1, 31.7, 47.3, 88.8)));

// With a gamepad instead of the keys and the mouse: the left stick walks along the way, the
// right stick turns the crate as far as it turns in a frame, the left shoulder hides.
TEST_F(AutoPlay, TheScriptedPlayerWinsWithAGamepad) {
    const double frame = 1.0 / 30.0;
    idleUntil(9.3, frame);
    AutoPlayer player(*driver, frame, false, PlayerSenses{}, PlayerControls::Gamepad);
    const PlayResult run = player.play(1500.0);
    EXPECT_EQ(game.gamepad.inUse, 0) << "the scripted pad played";
    expectWinThenRestart(run);
    std::printf("gamepad, 30 fps: won in %.1f s of game time, %d hides\n", run.gameTime, run.hides);
}

TEST_F(AutoPlay, TheScriptedPlayerWinsAfterTheProgramHasRunTwoAndNineHours) {
    struct Case {
        double hours;
        int fps;
    };
    for (const Case c : {Case{2.0, 30}, Case{9.0, 10}}) {
        SCOPED_TRACE(std::to_string(c.hours) + " h");
        // Half-second frames while the program idles: a slow machine, but every frame moves the
        // discs and the eyes as any other.
        idleUntil(c.hours * 3600.0, 0.5);
        AutoPlayer player(*driver, 1.0 / c.fps, false);
        const PlayResult run = player.play(1500.0);
        expectWinThenRestart(run);
        std::printf("after %.0f h, %d fps: won in %.1f s of game time, %d hides\n", c.hours, c.fps,
                    run.gameTime, run.hides);
    }
}

// The drawn frame and the update-only frame share the game's update: the same start, played
// both ways, takes the first coin at the same frame and place.
TEST_F(AutoPlay, TheRealFrameAndTheHeadlessRunAgreeUpToTheFirstCoin) {
    const double frame = 1.0 / 10.0;
    PlayResult runs[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        if (drawn) {
            TearDown();
            SetUp();
        }
        AutoPlayer player(*driver, frame, drawn == 1);
        runs[drawn] = player.play(60.0, 1);
        ASSERT_TRUE(runs[drawn].won) << runs[drawn].failure << "\n" << logOf(runs[drawn]);
        ASSERT_EQ(runs[drawn].coins.size(), 1u);
    }
    EXPECT_EQ(runs[0].frames, runs[1].frames);
    EXPECT_NEAR(glm::distance(runs[0].coins[0].place, runs[1].coins[0].place), 0.0f, 0.05f);
    EXPECT_EQ(runs[0].hides, runs[1].hides);
}

// The tool owns the clock from the first frame and keeps the window system's pointer out: the
// same start plays the same run, to the byte of its log.
TEST(AutoPlayTool, TheSameStartGivesTheSameLog) {
    TempDir dir;
    std::string logs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string log = dir.file("run" + std::to_string(run) + ".log");
        const ProcessResult played = runProcess(
            {UMBRA_AUTOPLAY, "320", "240", "--headless", "--fps", "10", "--start", "22.1", "--log", log},
            {UMBRA_RUNTIME_ROOT "/bin", {}, 300.0});
        ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
        std::ifstream file(log, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        logs[run] = text.str();
    }
    EXPECT_NE(logs[0].find("wins at the boat"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0], logs[1]);
}
