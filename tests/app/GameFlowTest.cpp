#include "app/GameFlow.hpp"
#include "app/Camera.hpp"
#include "app/EyeSweep.hpp"
#include "app/GameState.hpp"
#include "app/HelpSource.hpp"
#include "app/Hud.hpp"
#include "app/Input.hpp"
#include "app/Window.hpp"
#include "audio/SoundSystem.hpp"
#include "render/Model.hpp"
#include "render/ScenePasses.hpp"
#include "render/Text2D.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/OffscreenTarget.hpp"
#include "world/Angles.hpp"

#include <GLFW/glfw3.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

const glm::vec3 kWhite(1.0f, 1.0f, 1.0f);
const glm::vec3 kRed(1.0f, 0.0f, 0.0f);
const glm::vec3 kGreen(0.0f, 1.0f, 0.0f);
const glm::vec3 kYellow(0.9f, 0.9f, 0.2f);

class GameFlowTest : public GameFixture {
protected:
    void SetUp() override {
        // A mixer without a sound card, so that the sirens can be counted.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameFixture::SetUp();
        // The island's own eyes sweep at random; each test hangs the eyes it needs.
        removeTheIslandsEyes();
    }

    // An eye hanging ten units straight above the point, looking straight down: sweeping about
    // the vertical axis keeps it looking there.
    Eye* hangEyeAbove(glm::vec3 point) {
        Eye* eye =
            new Eye(point + glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(90.0f, 0.0f, 0.0f), glm::vec3(0.4f),
                    glm::vec3(0.0f), kWhite, kWhite, 1.0f, 0.001f, 0.001f, 20.0f, 22.0f);
        game.eyes.push_back(eye);
        return eye;
    }

    glm::vec3 playerPosition() const { return game.player->getPosition(); }
    int sirens() const { return game.soundSystem->getSirensStarted(); }

    // Everything the drawing puts on a black screen of the window's size.
    std::vector<unsigned char> picture(const std::function<void()>& draw) {
        OffscreenTarget target(game.screenWidth, game.screenHeight);
        target.clear(0.0f, 0.0f, 0.0f);
        draw();
        return target.pixels();
    }

    std::vector<unsigned char> pictureOf(const std::vector<HudLine>& lines) {
        return picture([&] {
            for (const HudLine& line : lines) {
                drawHudLine(line);
            }
        });
    }

    // The end messages a frame shows, in order, the countdown to the new game last.
    static std::vector<std::string> lostTexts(const char* reason, int seconds = 5) {
        return {"You've Lost!!! ", reason, "New game in " + std::to_string(seconds)};
    }

    void expectEndScreen(const std::vector<std::string>& expected) {
        const EndOfGameMessages messages = updateEndOfGame();
        std::vector<std::string> shown;
        for (const HudLine& line : endOfGameLines(messages, game.screenWidth, game.screenHeight)) {
            shown.push_back(line.text);
        }
        EXPECT_EQ(shown, expected);
    }

    // Steps one frame whose clock stands well past five seconds after the end of the game,
    // however long the frame that ended it took.
    void stepPastTheEndMessage() { stepFrame(game.round.endTime + 5.5 - getClock()); }

    // Runs the end-of-game rules with the clock set some seconds after the end. GLFW's clock
    // runs on meanwhile, so the time they read lies between the time set and the time after.
    struct EndCheck {
        bool restarted;
        double latest; // seconds after the end, read after the call
    };
    EndCheck endOfGameAt(double secondsAfterEnd) {
        const double end = game.round.endTime;
        setClock(end + secondsAfterEnd);
        updateEndOfGame();
        return {game.round.endTime != end, glfwGetTime() - end};
    }
};

bool sameLine(const HudLine& a, const HudLine& b) {
    return a.text == b.text && a.x == b.x && a.y == b.y && a.scale == b.scale && a.colour == b.colour;
}

} // namespace

TEST_F(GameFlowTest, OnlyTheFirstCoinInReachIsTakenPerCall) {
    const glm::vec3 p = playerPosition();
    std::vector<Entity*> coins = game.coins;
    coins[2]->setPosition(p + glm::vec3(2.0f, 0.0f, 0.0f));
    coins[5]->setPosition(p + glm::vec3(0.0f, 0.5f, 0.0f)); // nearer, but later in the list
    coins[7]->setPosition(p + glm::vec3(0.0f, 0.0f, 2.5f)); // just out of reach
    const int total = game.statistics.objectsTotal;

    collectCoins();
    EXPECT_EQ(game.round.coinsCollected, 1);
    EXPECT_EQ(game.statistics.objectsTotal, total - 1);
    coins.erase(coins.begin() + 2);
    EXPECT_EQ(game.coins, coins) << "the others keep their order";

    collectCoins();
    EXPECT_EQ(game.round.coinsCollected, 2);
    coins.erase(coins.begin() + 4);
    EXPECT_EQ(game.coins, coins);

    collectCoins();
    EXPECT_EQ(game.round.coinsCollected, 2) << "a coin 2.5 away stays";
    EXPECT_EQ(game.coins.size(), 8u);
}

TEST_F(GameFlowTest, TheTenthCoinBringsTheBoatAndTheBoatWinsWithinTwelveAtAnyHeight) {
    game.round.coinsCollected = 9;
    for (size_t i = 1; i < game.coins.size(); ++i) {
        delete game.coins[i];
    }
    game.coins.resize(1);
    game.coins[0]->setPosition(playerPosition() + glm::vec3(1.0f, 0.0f, 0.0f));
    const unsigned int before = drawScene();

    stepFrame();
    EXPECT_EQ(game.round.coinsCollected, 10);
    EXPECT_TRUE(game.coins.empty());
    EXPECT_EQ(drawScene(), before - game.modelCoin->triangleCount() + game.modelBoat->triangleCount())
        << "the boat shows instead of the last coin";
    EXPECT_FALSE(game.round.won) << "the player is far from the boat";

    const glm::vec3 boat = game.boat->getPosition();
    struct Case {
        int coins;
        glm::vec3 offset;
        bool wins;
    };
    const Case cases[] = {
        {10, {11.9f, 0.0f, 0.0f}, true},  {10, {0.0f, 40.0f, -11.9f}, true}, {10, {8.0f, -3.0f, 8.0f}, true},
        {10, {12.0f, 0.0f, 0.0f}, false}, {10, {9.0f, 0.0f, 9.0f}, false},   {9, {1.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.coins << " coins at " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        game.round.coinsCollected = c.coins;
        game.round.won = false;
        game.player->escaped = false;
        game.player->setPosition(boat + c.offset);
        EXPECT_EQ(checkWin(), c.wins);
        EXPECT_EQ(game.round.won, c.wins);
        EXPECT_EQ(game.player->escaped, c.wins);
    }
}

TEST_F(GameFlowTest, TheConeReachesAnyDistanceUpToItsOuterAngle) {
    Eye* eye = hangEyeAbove(playerPosition());
    const glm::vec3 apex = eye->getPosition();
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    for (const float distance : {1.0f, 50.0f, 1000.0f}) {
        for (const auto& [degrees, inside] :
             {std::pair{0.0f, true}, {21.9f, true}, {22.1f, false}, {90.0f, false}}) {
            const float a = degrees * kDegreesToRadians;
            const glm::vec3 point = apex + distance * glm::vec3(std::sin(a), -std::cos(a), 0.0f);
            EXPECT_EQ(isInCone(apex, eye->getLight(), point), inside)
                << degrees << " degrees at " << distance;
        }
    }
    EXPECT_FALSE(isInCone(apex, eye->getLight(), apex - 5.0f * down)) << "nothing is seen behind the eye";
}

TEST_F(GameFlowTest, AnEyeThatSeesThePlayerTurnsRedAndTheAlarmSoundsOncePerGame) {
    Eye* first = hangEyeAbove(playerPosition());
    Eye* second = hangEyeAbove(playerPosition() + glm::vec3(0.5f, 0.0f, 0.0f));
    Eye* elsewhere = hangEyeAbove(playerPosition() + glm::vec3(40.0f, 0.0f, 0.0f));
    elsewhere->setDiffuse(kRed);

    checkEyes();
    EXPECT_TRUE(game.round.detected);
    EXPECT_TRUE(game.round.alarmPlaying);
    EXPECT_TRUE(game.player->caught);
    EXPECT_TRUE(game.player->inCone);
    EXPECT_EQ(first->getLight().diffuse, kRed);
    EXPECT_EQ(second->getLight().diffuse, kRed);
    EXPECT_EQ(elsewhere->getLight().diffuse, kWhite) << "an eye that does not see the player shines white";
    EXPECT_EQ(sirens(), 1) << "two eyes, one alarm";
    checkEyes();
    EXPECT_EQ(sirens(), 1);

    restartGame();
    EXPECT_FALSE(game.round.alarmPlaying);
    checkEyes();
    EXPECT_EQ(sirens(), 2) << "the next game sounds the alarm again";
    EXPECT_TRUE(Mix_Playing(game.soundSystem->musicChannel())) << "the music plays on";
}

TEST_F(GameFlowTest, AHidingPlayerIsNeverSeenUntilItStopsHiding) {
    Eye* eye = hangEyeAbove(playerPosition());
    const glm::vec3 dim(0.3f, 0.3f, 0.3f);
    eye->setDiffuse(dim);
    game.player->hiding = true;
    for (int i = 0; i < 3; ++i) {
        checkEyes();
    }
    EXPECT_TRUE(game.player->inCone);
    EXPECT_FALSE(game.player->caught);
    EXPECT_FALSE(game.round.detected);
    EXPECT_EQ(eye->getLight().diffuse, dim) << "the light keeps its colour";
    EXPECT_EQ(sirens(), 0);

    game.player->hiding = false;
    checkEyes();
    EXPECT_TRUE(game.round.detected);
    EXPECT_EQ(eye->getLight().diffuse, kRed);
    EXPECT_EQ(sirens(), 1);
    expectEndScreen(lostTexts("You've been detected by an eye!"));
}

TEST_F(GameFlowTest, InCheatModeTheEyesIgnoreThePlayerAndTheConeFlagKeepsItsValue) {
    Eye* eye = hangEyeAbove(playerPosition());
    game.switches.cheat = true;
    for (const bool lastValue : {false, true}) {
        game.player->inCone = lastValue;
        checkEyes();
        EXPECT_EQ(game.player->inCone, lastValue);
    }
    EXPECT_EQ(eye->getLight().diffuse, kWhite);
    EXPECT_FALSE(game.round.detected);
    EXPECT_FALSE(game.player->caught);
    EXPECT_EQ(sirens(), 0);
}

// The crate hid in a cone and steps out of hiding while the cone still holds it: the step gives
// it away before any eye's test of that frame. That game ends like a detection, with that eye's
// red cone and the alarm.
TEST_F(GameFlowTest, APlayerCaughtWithoutAnEyesTestLosesAndTheGameRestarts) {
    Eye* eye = hangEyeAbove(playerPosition());
    mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    stepFrame();
    ASSERT_TRUE(game.player->inCone);
    ASSERT_FALSE(game.round.detected);
    mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);

    press(GLFW_KEY_W);
    stepFrame();
    const double afterStep = glfwGetTime();
    release(GLFW_KEY_W);
    press(GLFW_KEY_F10);
    release(GLFW_KEY_F10);
    ASSERT_TRUE(game.player->caught);
    EXPECT_TRUE(game.round.detected);
    EXPECT_EQ(sirens(), 1);
    EXPECT_EQ(eye->getLight().diffuse, kRed) << "the eye that watched the crate caught it";
    EXPECT_GE(game.round.endTime, getClock()) << "the game is lost in this step";
    EXPECT_LE(game.round.endTime, afterStep);
    expectEndScreen(lostTexts("You've been detected by an eye!"));

    stepPastTheEndMessage();
    EXPECT_FALSE(game.player->caught) << "a new player";
    EXPECT_EQ(game.round.endTime, 0.0);
    EXPECT_TRUE(game.switches.cheat) << "switches outlive a game";

    const glm::vec3 start = playerPosition();
    press(GLFW_KEY_W);
    stepFrame();
    EXPECT_GT(glm::distance(playerPosition(), start), 0.1f) << "the new player walks";
}

// The eyes turn after their test, and the picture shows the cones where they point then. A
// crate that hid from a sweeping cone comes out and walks in the first frame whose picture shows
// the cone gone from it: that frame's cones do not hold it, so the step is no catch, at any
// frame rate.
TEST_F(GameFlowTest, MovingInTheFirstFrameAfterTheConeHasLeftIsNoCatch) {
    // A second of the clock in which the eyes turn at a steady 90 degrees a second.
    double second = 2.0;
    while (sweepChoiceAt(second) != SweepChoice::TurnLeft &&
           sweepChoiceAt(second) != SweepChoice::TurnRight) {
        second += 1.0;
    }
    for (const double fps : {5.0, 30.0, 60.0}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        restartGame();
        removeTheIslandsEyes();
        game.player->setRotation(glm::vec3(0.0f));
        // An eye ten units up and 8.4 units off, tilted 50 degrees down: its cone's axis meets
        // the ground at the crate, and its turn about the vertical sweeps the cone off it.
        const glm::vec3 crate = playerPosition();
        game.eyes.push_back(new Eye(crate + glm::vec3(0.0f, 10.0f, -8.391f), glm::vec3(50.0f, 0.0f, 0.0f),
                                    glm::vec3(0.4f), glm::vec3(0.0f), kWhite, kWhite, 1.0f, 0.001f, 0.001f,
                                    20.0f, 22.0f));
        const double frame = 1.0 / fps;
        setClock(second - frame);
        mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
        driver->stepHeadless(1, frame);
        ASSERT_TRUE(game.player->inCone);
        // Hidden until the cone, as the frame leaves it to be drawn, no longer holds the crate.
        int frames = 0;
        while (isInCone(game.eyes[0]->getPosition(), game.eyes[0]->getLight(), playerPosition())) {
            driver->stepHeadless(1, frame);
            ASSERT_LT(++frames, 100);
        }
        EXPECT_TRUE(game.player->inCone) << "the eye's test of that frame came before the turn";
        mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
        // A step away from where the cone sweeps to (a turn to the left swings it towards +x,
        // and D steps the crate that faces +z towards -x).
        const int away = sweepChoiceAt(second) == SweepChoice::TurnLeft ? GLFW_KEY_D : GLFW_KEY_A;
        const glm::vec3 before = playerPosition();
        press(away);
        driver->stepHeadless(1, frame);
        release(away);
        EXPECT_FALSE(game.player->caught);
        EXPECT_FALSE(game.round.detected);
        EXPECT_GT(glm::distance(playerPosition(), before), 0.1f) << "walked";
    }
}

// However the crate gives itself away to an eye, that eye's cone turns red and stays red until
// the next game, and the alarm sounds once.
TEST_F(GameFlowTest, EveryLossToAnEyeShowsTheRedConeAndSoundsTheAlarmOnce) {
    struct Case {
        const char* name;
        std::function<void(Eye&)> loseTo;
    };
    const auto window = [] { return game.window->handle; };
    // Hidden in the cone at a test; then the crate comes out under it.
    const auto hideAndComeOut = [&](Eye&) {
        mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
        stepFrame();
        mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    };
    const Case cases[] = {
        {"standing in the cone", [this](Eye&) { stepFrame(); }},
        {"walking out of hiding under the cone",
         [&](Eye& eye) {
             hideAndComeOut(eye);
             press(GLFW_KEY_W);
             stepFrame();
             release(GLFW_KEY_W);
         }},
        {"turning out of hiding under the cone",
         [&](Eye& eye) {
             hideAndComeOut(eye);
             driver->moveCursor(400.0, 300.0);
             driver->moveCursor(450.0, 300.0);
             stepFrame();
         }},
        {"jumping, then hiding in the air as the cone comes",
         [&](Eye& eye) {
             eye.translate(glm::vec3(100.0f, 0.0f, 0.0f), 1.0f);
             press(GLFW_KEY_SPACE);
             stepFrame();
             release(GLFW_KEY_SPACE);
             mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
             eye.translate(glm::vec3(-100.0f, 0.0f, 0.0f), 1.0f);
             stepFrame(); // the test finds the hiding crate in the cone
             stepFrame(); // still in the air under the cone: given away
             mouseButtonCallback(window(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
         }},
    };
    int alarms = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartGame();
        removeTheIslandsEyes();
        Eye* eye = hangEyeAbove(playerPosition());
        Eye* other = hangEyeAbove(playerPosition() + glm::vec3(60.0f, 0.0f, 0.0f));
        c.loseTo(*eye);
        stepFrame();
        EXPECT_TRUE(game.player->caught);
        EXPECT_TRUE(game.round.detected);
        EXPECT_EQ(sirens(), ++alarms) << "one alarm for the game";
        EXPECT_EQ(eye->getLight().diffuse, kRed);
        EXPECT_EQ(other->getLight().diffuse, kWhite);
        eye->translate(glm::vec3(0.0f, 0.0f, 300.0f), 1.0f);
        stepFrame();
        EXPECT_EQ(eye->getLight().diffuse, kRed) << "red until the next game, wherever the cone points";
        EXPECT_EQ(sirens(), alarms);
        expectEndScreen(lostTexts("You've been detected by an eye!"));
    }
    restartGame();
    checkEyes();
    EXPECT_EQ(game.eyes.front()->getLight().diffuse, kWhite) << "the next game starts with white cones";
}

// The relaxed game: an eye that sees the crate turns its cone amber and catches the crate only
// if it still sees it, not hiding, three quarters of a second later. Hiding in time, or
// leaving the cone, starts the count again.
TEST_F(GameFlowTest, InTheRelaxedGameAnEyeWarnsBeforeItCatches) {
    game.difficulty = Difficulty::Relaxed;
    Eye* eye = hangEyeAbove(playerPosition());
    const double frame = 1.0 / 30.0;
    driver->stepHeadless(1, frame);
    const glm::vec3 kAmber(1.0f, 0.55f, 0.0f);
    EXPECT_EQ(eye->getLight().diffuse, kAmber);
    EXPECT_FALSE(game.player->caught);

    // Walking inside the cone within the warning gives nothing away.
    press(GLFW_KEY_W);
    driver->stepHeadless(5, frame);
    release(GLFW_KEY_W);
    EXPECT_FALSE(game.player->caught);
    EXPECT_EQ(sirens(), 0);

    // Hidden for a while under the cone, then out again: a fresh three quarters of a second.
    mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    driver->stepHeadless(30, frame);
    EXPECT_FALSE(game.player->inCone) << "a hiding crate is not watched";
    mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    press(GLFW_KEY_W);
    driver->stepHeadless(1, frame);
    release(GLFW_KEY_W);
    EXPECT_FALSE(game.player->caught) << "stepping out of hiding under the cone is not caught at once";
    driver->stepHeadless(20, frame);
    EXPECT_FALSE(game.player->caught) << "0.7 s seen";
    EXPECT_EQ(eye->getLight().diffuse, kAmber);
    driver->stepHeadless(2, frame);
    EXPECT_TRUE(game.player->caught) << "0.77 s seen";
    EXPECT_TRUE(game.round.detected);
    EXPECT_EQ(eye->getLight().diffuse, kRed);
    EXPECT_EQ(sirens(), 1);

    game.difficulty = Difficulty::Normal;
    restartGame();
    driver->stepHeadless(1, frame);
    EXPECT_TRUE(game.player->caught) << "the normal game catches the crate in the first frame";
}

// Cheat mode: the eyes ignore the player, also through a cone it hid in before the switch,
// whether it walks, jumps or turns; switched off, they see it again.
TEST_F(GameFlowTest, CheatModeForgetsTheConeThePlayerHidIn) {
    hangEyeAbove(playerPosition());
    mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    stepFrame();
    ASSERT_TRUE(game.player->inCone);
    press(GLFW_KEY_F10);
    release(GLFW_KEY_F10);
    mouseButtonCallback(game.window->handle, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);

    const glm::vec3 start = playerPosition();
    const float heading = game.player->getRotation().y;
    cursorPosCallback(game.window->handle, 400.0, 300.0);
    cursorPosCallback(game.window->handle, 450.0, 300.0);
    press(GLFW_KEY_W);
    press(GLFW_KEY_SPACE);
    stepFrame();
    release(GLFW_KEY_SPACE);
    release(GLFW_KEY_W);
    EXPECT_FALSE(game.player->caught);
    EXPECT_NE(game.player->getRotation().y, heading) << "turned";
    EXPECT_TRUE(game.player->airborne) << "jumped";
    EXPECT_GT(glm::distance(playerPosition(), start), 0.1f) << "walked";

    press(GLFW_KEY_F10);
    release(GLFW_KEY_F10);
    stepFrame();
    EXPECT_TRUE(game.round.detected) << "still under the eye once cheat mode ends";
}

TEST_F(GameFlowTest, TheLostScreenNamesTheReasonAndTheGameRestartsAfterFiveSeconds) {
    struct Case {
        const char* reason;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"You've been detected by an eye!", [] { game.round.detected = true; }},
        {"You can't swim!", [] { game.player->drowned = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        restartGame();
        setClock(20.0);
        c.lose();
        expectEndScreen(lostTexts(c.reason));
        EXPECT_GE(game.round.endTime, 20.0);
        EXPECT_LE(game.round.endTime, glfwGetTime());

        const EndCheck early = endOfGameAt(4.7);
        if (early.latest <= 5.0) {
            EXPECT_FALSE(early.restarted) << "the end message stays for five seconds";
        }
        setClock(game.round.endTime + 4.2);
        expectEndScreen(lostTexts(c.reason, 1));
        EXPECT_TRUE(endOfGameAt(5.05).restarted) << "a new game runs";
        EXPECT_EQ(game.round.endTime, 0.0);
        EXPECT_FALSE(game.round.detected);
        EXPECT_FALSE(game.player->hasDrowned());
        EXPECT_EQ(game.camera->player, game.player);
    }
}

TEST_F(GameFlowTest, AWinnerSeenBeforeTheRestartShowsBothMessagesAndRestartsOnce) {
    game.round.coinsCollected = 10;
    game.player->setPosition(game.boat->getPosition() + glm::vec3(5.0f, 0.0f, 0.0f));
    setClock(30.0);
    expectEndScreen({"You've Won!!!", "New game in 5"});
    const double end = game.round.endTime;
    EXPECT_GE(end, 30.0);
    EXPECT_LE(end, glfwGetTime());

    setClock(32.0);
    game.round.detected = true;
    expectEndScreen({"You've Won!!!", "You've Lost!!! ", "You've been detected by an eye!", "New game in 3"});
    EXPECT_EQ(game.round.endTime, end) << "the first end counts";

    const int total = game.statistics.objectsTotal;
    setClock(end + 5.1);
    updateEndOfGame();
    EXPECT_FALSE(game.round.won);
    EXPECT_FALSE(game.round.detected);
    EXPECT_EQ(game.round.endTime, 0.0) << "the new game has not ended";
    EXPECT_EQ(game.round.coinsCollected, 0);
    EXPECT_EQ(game.coins.size(), 10u);
    EXPECT_EQ(game.statistics.objectsTotal, total);
    expectEndScreen({});
}

TEST_F(GameFlowTest, TheHudShowsEveryLineOfItsSwitchesInOrder) {
    // The places of the lines at 1280 x 720, where they are what they always were; the help's
    // rows run from the status message's line down, 13 pixels apart.
    const float w = 1280.0f;
    const float h = 720.0f;
    // The player's page, from the rows every help text is made of, and what F1 does next.
    std::vector<std::pair<std::string, std::string>> help;
    for (const HelpRow& row : helpPage(HelpPage::Player)) {
        help.push_back({row.key, row.text});
    }
    help.push_back({"", "F1: the inspection page        P: the menu        Escape: quit"});

    game.round.coinsCollected = 7;
    game.help.showHelp = true;
    game.switches.showFps = true;
    game.switches.showTriangles = true;
    game.switches.frustumCulling = true;
    for (int frame = 0; frame <= 5; ++frame) {
        game.timing.frameRate.frameEnded(0.25 * frame); // four frames a second, over more than a second
    }
    game.statistics.objectsDrawn = 12;
    game.statistics.objectsTotal = 48;
    game.status.statusMessage = "Cheat: ON";
    game.status.statusTime = static_cast<float>(getClock());
    game.status.statusDuration = 2.0f;

    const int windowWidth = game.screenWidth;
    const int windowHeight = game.screenHeight;
    game.screenWidth = 1280;
    game.screenHeight = 720;
    const std::vector<HudLine> lines = hudLines(123456);
    game.screenWidth = windowWidth;
    game.screenHeight = windowHeight;

    std::vector<HudLine> expected = {{"7/10", w - 150.0f, h - 60.0f, 1.0f, kYellow}};
    size_t next = 1;
    float actionColumn = 0.0f;
    for (size_t row = 0; row < help.size(); ++row) {
        SCOPED_TRACE(help[row].second);
        const float y = h - 72.0f - 13.0f * static_cast<float>(row);
        ASSERT_LT(next, lines.size());
        if (!help[row].first.empty()) {
            EXPECT_TRUE(sameLine(lines[next++], {help[row].first, 10.0f, y, 0.25f, kWhite}));
            ASSERT_LT(next, lines.size());
            // The actions form one column right of the widest key.
            actionColumn = actionColumn == 0.0f ? lines[next].x : actionColumn;
            EXPECT_TRUE(sameLine(lines[next++], {help[row].second, actionColumn, y, 0.25f, kWhite}));
        } else {
            // Headings stand out in the coins' yellow.
            const glm::vec3 colour = lines[next].colour == kYellow ? kYellow : kWhite;
            EXPECT_TRUE(sameLine(lines[next++], {help[row].second, 10.0f, y, 0.25f, colour}));
        }
    }
    EXPECT_GT(lines[1].panel.opacity, 0.5f) << "the help lies on a dark panel";
    EXPECT_GT(actionColumn, 10.0f + 0.25f * 48.0f * 8.0f) << "right of \"right mouse button\"";
    expected.insert(expected.end(), lines.begin() + 1, lines.begin() + static_cast<long>(next));
    expected.push_back({"Cheat: ON", 10.0f, h - 72.0f, 0.25f, kWhite});
    expected.push_back({"fps: 4.0  quality: full", 10.0f, h - 20.0f, 0.25f, kWhite});
    expected.push_back({"triangles: 123456", 10.0f, h - 33.0f, 0.25f, kWhite});
    expected.push_back({"objects drawn: 12", 10.0f, h - 46.0f, 0.25f, kWhite});
    expected.push_back({"objects total: 48", 10.0f, h - 59.0f, 0.25f, kWhite});

    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(sameLine(lines[i], expected[i]))
            << "line " << i << ": \"" << lines[i].text << "\" at " << lines[i].x << ", " << lines[i].y;
    }
    EXPECT_TRUE(picture([] { drawHud(123456); }) == pictureOf(hudLines(123456))) << "drawHud draws its lines";

    game.help.showHelp = game.switches.showFps = game.switches.showTriangles = game.switches.frustumCulling =
        false;
    game.status.statusDuration = 0.0f;
    setClock(getClock() + 0.01);
    ASSERT_EQ(hudLines(0).size(), 1u) << "the coin counter always shows";
}

TEST_F(GameFlowTest, TheStatusMessageShowsForTwoSecondsAndF1HidesItAtOnce) {
    const auto shown = [](const std::string& message) {
        for (const HudLine& line : hudLines(0)) {
            if (line.text == message) {
                return true;
            }
        }
        return false;
    };
    setClock(10.0);
    press(GLFW_KEY_F6);
    release(GLFW_KEY_F6);
    EXPECT_TRUE(shown("Fps: ON"));
    // The HUD reads the clock the driver pinned: the message's age is exact.
    const double switched = game.status.statusTime;
    for (const double age : {1.95, 2.05}) {
        SCOPED_TRACE(testing::Message() << age << " s after the switch");
        setClock(switched + age);
        EXPECT_EQ(shown("Fps: ON"), age <= 2.0);
    }

    setClock(20.0);
    press(GLFW_KEY_F7);
    release(GLFW_KEY_F7);
    press(GLFW_KEY_F1);
    release(GLFW_KEY_F1);
    setClock(game.status.statusTime + 0.01);
    EXPECT_FALSE(shown("Triangle Count: ON"));
    EXPECT_TRUE(shown("How to play"));
}

TEST_F(GameFlowTest, TheCounterStartsAgainAtZeroAfterARestart) {
    game.coins[0]->setPosition(playerPosition());
    stepFrame();
    ASSERT_EQ(game.round.coinsCollected, 1);
    EXPECT_EQ(hudLines(0).front().text, "1/10");
    const bool help = game.help.showHelp = true;
    const float distance = game.camera->distance = 9.0f;

    game.round.detected = true;
    stepFrame();
    stepPastTheEndMessage();
    EXPECT_EQ(hudLines(0).front().text, "0/10");
    EXPECT_EQ(game.help.showHelp, help);
    EXPECT_EQ(game.camera->distance, distance);
    EXPECT_EQ(game.camera->player, game.player);
}

namespace {

// Every value of one game's round, to compare two rounds in one assertion.
auto roundValues(const GameRound& round) {
    return std::make_tuple(round.coinsCollected, round.won, round.detected, round.alarmPlaying, round.endTime,
                           round.gameStartTime, round.boatArrivalTime);
}

} // namespace

TEST_F(GameFlowTest, ANewGameStartsItsWholeRoundAfreshAndKeepsWhatOutlivesAGame) {
    // Every value of the round away from where a game starts it.
    game.round = GameRound{7, true, true, true, 12.5, 3.0, 9.0};
    game.hints.done = hintBit(Hint::Sea);
    game.switches.cheat = true;
    game.input.hideButtonHeld = true;

    restartGame();
    EXPECT_EQ(roundValues(game.round), roundValues(GameRound{}));
    EXPECT_EQ(roundValues(game.round), std::make_tuple(0, false, false, false, 0.0, -1.0, -1.0))
        << "no coins, neither won nor lost, no alarm, no end, the opening and the boat not yet shown";
    EXPECT_EQ(game.hints.done, hintBit(Hint::Sea));
    EXPECT_TRUE(game.switches.cheat);
    EXPECT_EQ(game.input.playerSpeed, Player::cheatWalkingSpeed) << "the new crate walks as the switch says";
    EXPECT_TRUE(game.player->hiding) << "the button still held hides the new crate";
}
