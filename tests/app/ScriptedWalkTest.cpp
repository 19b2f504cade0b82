#include "app/Camera.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "render/Terrain.hpp"
#include "world/Eye.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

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
        walked += game.timing.deltaTime;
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
    EXPECT_LT(highest, 3.2f) << "2.375 units above the take-off, over ground that falls away a little";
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
                  game.input.playerSpeed * longestFrameStep + 1e-3f)
            << "frame " << frames;
        before = after;
        ++frames;
    }
    release(GLFW_KEY_W);
    EXPECT_TRUE(player->hasDrowned());
    EXPECT_LT(std::fabs(before.x), 300.0f);
    EXPECT_LT(std::fabs(before.z), 300.0f) << "the player sank inside the map";
}

// The first stretch of the island, row by row from the south, where the ground stays level for
// a jump's length northwards: there the length of a jump is its time in the air at walking
// speed.
glm::vec3 levelGroundForAJump() {
    for (float z = -200.0f; z < 200.0f; z += 1.0f) {
        for (float x = -220.0f; x < 220.0f; x += 1.0f) {
            const float h = game.terrain->heightAt(x, z);
            bool level = h > -1.5f;
            for (float ahead = 0.0f; level && ahead <= 12.0f; ahead += 0.1f) {
                level = std::fabs(game.terrain->heightAt(x, z + ahead) - h) < 1e-4f;
            }
            if (level) {
                return {x, h, z};
            }
        }
    }
    return glm::vec3(0.0f);
}

// A jump rises as high and carries as far at any frame rate: as a jump at 60 frames per second
// did when each frame added its own lift (2.375 units up and 37 frames, 0.617 s, in the air:
// 7.4 units at walking speed over level ground), to within four per cent from 5 to 240 frames
// per second.
TEST_F(ScriptedWalkTest, AJumpRisesAsHighAndCarriesAsFarAtEveryFrameRate) {
    Player& player = *game.player;
    removeTheIslandsEyes();
    const glm::vec3 takeOff = levelGroundForAJump();
    ASSERT_NE(takeOff, glm::vec3(0.0f)) << "no level ground on the island";
    const auto standThere = [&](double frame) {
        player.setPosition(takeOff);
        player.setRotation(glm::vec3(0.0f)); // facing +z
        driver->stepHeadless(static_cast<int>(std::lround(0.5 / frame)), frame);
    };
    for (const int fps : {5, 10, 15, 20, 30, 60, 120, 144, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " frames per second");
        const double frame = 1.0 / fps;

        standThere(frame);
        press(GLFW_KEY_SPACE);
        driver->stepHeadless(1, frame);
        release(GLFW_KEY_SPACE);
        float highest = player.getPosition().y;
        int frames = 1;
        while (player.airborne && frames < 10 * fps) {
            driver->stepHeadless(1, frame);
            highest = std::fmax(highest, player.getPosition().y);
            ++frames;
        }
        const double inTheAir = frames * frame;

        standThere(frame);
        press(GLFW_KEY_W);
        press(GLFW_KEY_SPACE);
        driver->stepHeadless(1, frame);
        release(GLFW_KEY_SPACE);
        while (player.airborne) {
            driver->stepHeadless(1, frame);
        }
        release(GLFW_KEY_W);
        const glm::vec3 landed = player.getPosition();
        const float length = glm::length(glm::vec2(landed.x - takeOff.x, landed.z - takeOff.z));

        std::printf("%3d fps: rises %.3f, %.3f s in the air, carries %.2f\n", fps, highest - takeOff.y,
                    inTheAir, length);
        EXPECT_NEAR(highest - takeOff.y, 2.375f, 0.04f * 2.375f);
        EXPECT_NEAR(inTheAir, 0.617, 0.04 * 0.617);
        EXPECT_NEAR(length, 7.4f, 0.04f * 7.4f);
    }
}
