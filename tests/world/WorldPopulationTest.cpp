#include "world/WorldPopulation.hpp"

#include "app/GameState.hpp"
#include "render/Terrain.hpp"
#include "world/Entity.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"

#include <gtest/gtest.h>

namespace {

using WorldPopulationTest = GameFixture;

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST_F(WorldPopulationTest, StartupFillsTheIsland) {
    EXPECT_EQ(game.trees.size(), 11u);
    EXPECT_EQ(game.grass.size(), 20u);
    EXPECT_EQ(game.coins.size(), 10u);
    // Boat 1, trees 11, grass 20, player with two hands 3, coins 10.
    EXPECT_EQ(game.objectsTotal, 45);

    const Terrain& ground = *game.terrain;
    for (const Entity* tree : game.trees) {
        const glm::vec3 base = tree->getPosition();
        EXPECT_FLOAT_EQ(base.y, ground.heightAt(base.x, base.z));
        expectNear(tree->getScale(), glm::vec3(18.0f));
    }
    expectNear(game.trees.front()->getPosition(), {180.0f, ground.heightAt(180.0f, 40.0f), 40.0f});
    expectNear(game.trees.back()->getPosition(), {-132.0f, ground.heightAt(-132.0f, 42.0f), 42.0f});
    EXPECT_EQ(game.grass[11]->getPosition(), game.grass[19]->getPosition()) << "two patches share one spot";

    expectNear(game.boat->getPosition(), {8.0f, ground.heightAt(8.0f, -90.0f), -90.0f});
    expectNear(game.boat->getRotation(), {0.0f, -90.0f, 0.0f});
}

TEST_F(WorldPopulationTest, PlayerAndCoinsStartInPlace) {
    const Terrain& ground = *game.terrain;
    expectNear(game.player->getPosition(), {0.0f, ground.heightAt(0.0f, -139.0f), -139.0f});
    expectNear(game.coins[0]->getPosition(), {180.0f, ground.heightAt(180.0f, 30.0f) + 1.0f, 30.0f});
    expectNear(game.coins[6]->getPosition(), {-180.0f, ground.heightAt(-180.0f, 80.0f) + 1.0f, 80.0f});
    expectNear(game.coins[7]->getPosition(), {-0.77f, 20.0f, -101.0f});
    expectNear(game.coins[8]->getPosition(), {-104.0f, 18.0f, -101.0f});
    expectNear(game.coins[9]->getPosition(), {-50.0f, 18.0f, -101.0f});
    for (const Entity* coin : game.coins) {
        expectNear(coin->getScale(), glm::vec3(0.08f));
    }
}

TEST_F(WorldPopulationTest, ANewPlayerAndFreshCoinsReplaceTheOldOnes) {
    const glm::vec3 firstTree = game.trees.front()->getPosition();
    delete game.player;
    for (Entity* coin : game.coins) {
        delete coin;
    }
    game.coins.clear();
    EXPECT_EQ(game.objectsTotal, 45 - 13);

    createPlayerAndCoins();
    EXPECT_EQ(game.objectsTotal, 45);
    EXPECT_EQ(game.coins.size(), 10u);
    EXPECT_EQ(game.trees.front()->getPosition(), firstTree);
    expectNear(game.player->getPosition(), {0.0f, game.terrain->heightAt(0.0f, -139.0f), -139.0f});
}
