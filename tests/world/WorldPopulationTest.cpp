/*
 * Tests what startup leaves on the island: how many trees, grass patches, coins and eyes there
 * are, and where each stands. It also checks how the eyes' spot lights reach the shaders.
 * GameFixture starts the game, and the tests read the global game state directly. Later tests
 * rebuild the player and coins alone. They also step frames to check that every eye turns alike
 * and the three platforms move at their set speeds.
 */
#include "world/WorldPopulation.hpp"

#include "app/GameState.hpp"
#include "render/Light.hpp"
#include "render/Shader.hpp"
#include "render/SpotLight.hpp"
#include "render/Terrain.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/GlQueries.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using WorldPopulationTest = GameFixture;

} // namespace

TEST_F(WorldPopulationTest, StartupFillsTheIsland) {
    EXPECT_EQ(game.trees.size(), 11u);
    EXPECT_EQ(game.grass.size(), 20u);
    EXPECT_EQ(game.coins.size(), 10u);
    EXPECT_EQ(game.eyes.size(), 11u);
    // Boat 1, trees 11, eyes 11, grass 20, player with two hands 3, coins 10.
    EXPECT_EQ(game.statistics.objectsTotal, 56);

    const Terrain& ground = *game.terrain;
    for (const Entity* tree : game.trees) {
        const glm::vec3 base = tree->getPosition();
        // Every tree stands on the terrain at its base and is scaled 18.
        EXPECT_FLOAT_EQ(base.y, ground.heightAt(base.x, base.z));
        expectNear(tree->getScale(), glm::vec3(18.0f), 1e-4f);
    }
    // The first and last trees pin down the order of the placement list.
    expectNear(game.trees.front()->getPosition(), {180.0f, ground.heightAt(180.0f, 40.0f), 40.0f}, 1e-4f);
    expectNear(game.trees.back()->getPosition(), {-132.0f, ground.heightAt(-132.0f, 42.0f), 42.0f}, 1e-4f);
    EXPECT_EQ(game.grass[11]->getPosition(), game.grass[19]->getPosition()) << "two patches share one spot";

    expectNear(game.boat->getPosition(), {8.0f, ground.heightAt(8.0f, -90.0f), -90.0f}, 1e-4f);
    expectNear(game.boat->getRotation(), {0.0f, -90.0f, 0.0f}, 1e-4f);
}

TEST_F(WorldPopulationTest, PlayerAndCoinsStartInPlace) {
    const Terrain& ground = *game.terrain;
    expectNear(game.player->getPosition(), {0.0f, ground.heightAt(0.0f, -139.0f), -139.0f}, 1e-4f);
    // Ground coins float one unit above the terrain. Coins 7 to 9 have fixed heights: coin 7
    // shares the lift's x and height, and coins 8 and 9 share the slide's height of 18.
    expectNear(game.coins[0]->getPosition(), {180.0f, ground.heightAt(180.0f, 30.0f) + 1.0f, 30.0f}, 1e-4f);
    expectNear(game.coins[6]->getPosition(), {-180.0f, ground.heightAt(-180.0f, 80.0f) + 1.0f, 80.0f}, 1e-4f);
    expectNear(game.coins[7]->getPosition(), {-0.77f, 20.0f, -101.0f}, 1e-4f);
    expectNear(game.coins[8]->getPosition(), {-104.0f, 18.0f, -101.0f}, 1e-4f);
    expectNear(game.coins[9]->getPosition(), {-50.0f, 18.0f, -101.0f}, 1e-4f);
    for (const Entity* coin : game.coins) {
        expectNear(coin->getScale(), glm::vec3(0.08f), 1e-4f);
    }
}

TEST_F(WorldPopulationTest, ANewPlayerAndFreshCoinsReplaceTheOldOnes) {
    const glm::vec3 firstTree = game.trees.front()->getPosition();
    delete game.player;
    for (Entity* coin : game.coins) {
        delete coin;
    }
    game.coins.clear();
    // Thirteen objects are gone: the player's box and two hands, plus ten coins.
    EXPECT_EQ(game.statistics.objectsTotal, 56 - 13);

    // Rebuilding brings the count back to 56. Trees, eyes and their 11 spot lights stay as they
    // were.
    createPlayerAndCoins();
    EXPECT_EQ(game.statistics.objectsTotal, 56);
    EXPECT_EQ(game.coins.size(), 10u);
    EXPECT_EQ(game.trees.front()->getPosition(), firstTree);
    EXPECT_EQ(game.eyes.size(), 11u);
    EXPECT_EQ(SpotLight::count, 11);
    expectNear(game.player->getPosition(), {0.0f, game.terrain->heightAt(0.0f, -139.0f), -139.0f}, 1e-4f);
}

TEST_F(WorldPopulationTest, AnEyeHangsFromEveryTreeLookingDownTowardsPlusZ) {
    ASSERT_EQ(game.eyes.size(), game.trees.size());
    EXPECT_EQ(SpotLight::count, 11);
    sendLightChanges(); // as the first picture does
    // A downward beam tilted 50 degrees towards +z, (0, -sin 50°, cos 50°), matching the eyes' 50
    // degree x rotation.
    const glm::vec3 lookingDown(0.0f, -0.76604444f, 0.64278761f);
    for (size_t i = 0; i < game.eyes.size(); ++i) {
        const Eye& eye = *game.eyes[i];
        // Each eye hangs 9 units towards -x and 20 units up from the tree with the same index.
        const glm::vec3 hanging = game.trees[i]->getPosition() + glm::vec3(-9.0f, 20.0f, 0.0f);
        expectNear(eye.getPosition(), hanging, 1e-4f);
        expectNear(eye.getRotation(), {50.0f, 0.0f, 0.0f}, 1e-4f);
        expectNear(eye.getScale(), glm::vec3(0.4f), 1e-4f);

        const SpotLight& light = eye.getLight();
        // Spot light indices follow the eyes' order, and the same index names the uniform array
        // entry read below.
        EXPECT_EQ(light.index, static_cast<int>(i));
        expectNear(light.direction, lookingDown, 1e-4f);
        EXPECT_FLOAT_EQ(light.innerAngle, 20.0f);
        EXPECT_FLOAT_EQ(light.outerAngle, 22.0f);

        // The shaders light the cone from where the eyeball hangs, not from the tree's base.
        const std::string prefix = "spotLights[" + std::to_string(i) + "]";
        for (const Shader* shader : {game.shaderModel, game.shaderTerrain, game.shaderCoin}) {
            expectNear(uniformVec3(*shader, prefix + ".position"), hanging, 1e-4f);
        }
        expectNear(uniformVec3(*game.shaderModel, prefix + ".diffuse"), glm::vec3(1.0f), 1e-4f);
        EXPECT_FLOAT_EQ(uniformFloat(*game.shaderModel, prefix + ".linear"), 0.001f);
    }
}

TEST_F(WorldPopulationTest, ThreePlatformsStartAtTheirPlaces) {
    struct Expected {
        const MovingPlatform* platform;
        glm::vec3 position;
    };
    // Lift and slide share z -101.62. The slide starts 6 units towards -x of the lift and 2 units
    // lower.
    const Expected platforms[] = {{game.platformFerry, {144.0f, -1.2f, 132.0f}},
                                  {game.platformLift, {-0.77f, 20.0f, -101.62f}},
                                  {game.platformSlide, {-6.77f, 18.0f, -101.62f}}};
    for (const Expected& e : platforms) {
        ASSERT_NE(e.platform, nullptr);
        expectNear(e.platform->getPosition(), e.position, 1e-4f);
        EXPECT_FALSE(e.platform->isMovingForward()) << "every far end lies below the start on its axis";
        EXPECT_FALSE(e.platform->isCarrying());
    }
}

TEST_F(WorldPopulationTest, TheFrameTurnsAllEyesAlikeAndMovesThePlatforms) {
    // The frames' steps, as read from the clock, which runs on a little after being set.
    stepFrame(0.5);
    float elapsed = game.timing.deltaTime;
    stepFrame(0.25);
    elapsed += game.timing.deltaTime;
    // After the frames, every eye must have the same yaw as the first one.
    const float turned = game.eyes.front()->getRotation().y;
    for (const Eye* eye : game.eyes) {
        EXPECT_FLOAT_EQ(eye->getRotation().y, turned);
        EXPECT_NEAR(eye->getRotation().x, 50.0f, 1e-3f) << "the tilt stays";
    }
    // Each platform moves towards its lower far end: the ferry along -x at 3 per second, the lift
    // down at 2.5 per second and the slide along -x at kSlideRun.speed.
    EXPECT_NEAR(game.platformFerry->getPosition().x, 144.0f - 3.0f * elapsed, 1e-3f);
    EXPECT_NEAR(game.platformLift->getPosition().y, 20.0f - 2.5f * elapsed, 1e-3f);
    EXPECT_NEAR(game.platformSlide->getPosition().x, -6.77f - static_cast<float>(kSlideRun.speed) * elapsed,
                1e-3f);
}
