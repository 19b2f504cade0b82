#include "app/Camera.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "render/Terrain.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using ScriptedWalkTest = GameFixture;

float groundUnder(const Player& player) {
    const glm::vec3 p = player.getPosition();
    return game.terrain->heightAt(p.x, p.z);
}

} // namespace

TEST_F(ScriptedWalkTest, ThePlayerWalksJumpsAndLandsWithoutSinkingIntoTheGround) {
    Player& player = *game.player;
    stepFrame();
    const glm::vec3 start = player.getPosition();

    press(GLFW_KEY_W);
    // The frames' steps, as read from the clock, which runs on a little after being set.
    float walked = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        stepFrame(0.05);
        walked += game.deltaTime;
        EXPECT_GE(player.getPosition().y, groundUnder(player) - 1e-4f) << "frame " << frame;
        EXPECT_FALSE(player.airborne);
    }
    ASSERT_GT(walked, 0.0f);
    EXPECT_NEAR(player.getPosition().z - start.z, walked * 12.0f, 1e-3f);
    EXPECT_NEAR(player.getPosition().x, start.x, 1e-4f);

    press(GLFW_KEY_SPACE);
    stepFrame(0.05);
    release(GLFW_KEY_SPACE);
    EXPECT_TRUE(player.airborne);
    float highest = player.getPosition().y - groundUnder(player);
    int framesInAir = 1;
    while (player.airborne && framesInAir < 40) {
        stepFrame(0.05);
        EXPECT_GE(player.getPosition().y, groundUnder(player) - 1e-4f);
        highest = std::fmax(highest, player.getPosition().y - groundUnder(player));
        ++framesInAir;
    }
    release(GLFW_KEY_W);
    EXPECT_FALSE(player.airborne) << "the player lands";
    EXPECT_GT(highest, 1.5f);
    EXPECT_LT(highest, 3.2f) << "about 2.25 units, plus the jump's immediate lift at this coarse step";
    EXPECT_NEAR(player.getPosition().y, groundUnder(player), 1e-4f);
    EXPECT_FALSE(player.hasDrowned());

    // The camera stays behind the walking player.
    const glm::vec3 toPlayer = player.getPosition() - game.camera->position;
    EXPECT_GT(toPlayer.z, 0.0f);
}

TEST_F(ScriptedWalkTest, StalledFramesWithForwardHeldEndInTheSeaNotOffTheMap) {
    // Each frame stands for the process stopped for 45 s with W held. Frame after frame the
    // player walks into the sea and drowns, as it would at any ordinary frame rate; one such
    // frame once carried it past the deep water onto the flat ground beyond the map. Cheat
    // mode keeps the eyes out of it, and walks at the higher speed.
    press(GLFW_KEY_F10);
    release(GLFW_KEY_F10);
    stepFrame();
    const Player* player = game.player;
    press(GLFW_KEY_W);
    glm::vec3 before = player->getPosition();
    int frames = 0;
    while (!player->hasDrowned() && frames < 100) {
        driver->stepHeadless(1, 45.0);
        ASSERT_EQ(game.player, player) << "the game ended some other way";
        const glm::vec3 after = player->getPosition();
        EXPECT_LE(glm::distance(glm::vec2(after.x, after.z), glm::vec2(before.x, before.z)),
                  game.playerSpeed * longestFrameStep + 1e-3f)
            << "frame " << frames;
        before = after;
        ++frames;
    }
    release(GLFW_KEY_W);
    EXPECT_TRUE(player->hasDrowned());
    EXPECT_LT(std::fabs(before.x), 300.0f);
    EXPECT_LT(std::fabs(before.z), 300.0f) << "the player sank inside the map";
}
