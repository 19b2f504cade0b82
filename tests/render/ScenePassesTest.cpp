/*
 * Checks the scene pass against the game fixture. It counts the objects each drawScene call
 * records in game.statistics.objectsDrawn with frustum culling on and off, including the wider
 * margin grass gets when culled. It also checks the triangle total drawScene returns in filled and
 * wireframe mode, and what drawShadowCasters leaves behind. Each test starts one frame in, then
 * places entities relative to the camera's position and front vector before redrawing.
 */
#include "render/ScenePasses.hpp"

#include "app/Camera.hpp"
#include "app/GameState.hpp"
#include "render/Frustum.hpp"
#include "render/Model.hpp"
#include "render/Terrain.hpp"
#include "world/Entity.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/GlQueries.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ScenePassesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stepFrame(); // the camera follows the player and the frustum is set up
    }

    // Expected count with culling off: the four entity lists' sizes plus a fixed 3; the boat is
    // not included, so a test that shows it adds one.
    int entitiesInLists() const {
        return static_cast<int>(game.trees.size() + game.coins.size() + game.eyes.size() +
                                game.grass.size()) +
               3;
    }
};

} // namespace

TEST_F(ScenePassesTest, WithoutCullingEveryEntityIsDrawnAndCounted) {
    drawScene();
    EXPECT_EQ(game.statistics.objectsDrawn, entitiesInLists());
    // Also pins the summed list sizes, so a change in how many entities the game spawns fails here
    // even if drawScene still counts them all.
    EXPECT_EQ(game.statistics.objectsDrawn, 11 + 10 + 11 + 20 + 3) << "platforms are not counted";

    game.round.coinsCollected = 10; // the boat shows
    drawScene();
    EXPECT_EQ(game.statistics.objectsDrawn, entitiesInLists() + 1);
}

TEST_F(ScenePassesTest, CullingSkipsEntitiesBehindTheCamera) {
    Entity* coin = game.coins.front();
    const Camera& camera = *game.camera;
    game.switches.frustumCulling = true;

    // Ten units along the view direction is inside the frustum; half a unit behind the camera is
    // outside it, so the count must drop by exactly one.
    coin->setPosition(camera.position + camera.front * 10.0f);
    drawScene();
    const int withCoinInView = game.statistics.objectsDrawn;

    coin->setPosition(camera.position - camera.front * 0.5f);
    drawScene();
    EXPECT_EQ(game.statistics.objectsDrawn, withCoinInView - 1);

    game.switches.frustumCulling = false;
    drawScene();
    EXPECT_EQ(game.statistics.objectsDrawn, entitiesInLists());
    EXPECT_LT(withCoinInView, entitiesInLists()) << "from the start most of the island lies outside the view";
}

TEST_F(ScenePassesTest, GrassIsKeptUpTo500UnitsOutsideAPlane) {
    game.switches.frustumCulling = true;
    const Camera& camera = *game.camera;
    for (Entity* patch : game.grass) {
        patch->setPosition(camera.position - camera.front * 2.0f); // behind, within the margin
    }
    // Guards the premise: two units behind is outside the frustum, so only the grass margin can
    // keep these patches counted.
    ASSERT_FALSE(game.frustum->containsPoint(game.grass.front()->getPosition()));
    drawScene();
    int grassCounted = game.statistics.objectsDrawn;
    for (Entity* patch : game.grass) {
        // A million units behind is far past the margin, so every patch is culled; the difference
        // of the two counts is how many patches the margin kept, expected to be 20.
        patch->setPosition(camera.position - camera.front * 1.0e6f);
    }
    drawScene();
    grassCounted -= game.statistics.objectsDrawn;
    EXPECT_EQ(grassCounted, 20);
}

TEST_F(ScenePassesTest, WireFrameSubmitsTheSameTriangleCount) {
    // drawScene returns the number of triangles it submitted.
    const unsigned int filled = drawScene();
    game.switches.wireframe = true;
    const unsigned int lines = drawScene();
    EXPECT_EQ(lines, filled);
    EXPECT_GT(filled, 0u);

    // Rebuilds the total by hand: terrain indices in threes, plus the count the player's own draw
    // call returns, then each list times its model's triangles.
    unsigned int expected = static_cast<unsigned int>(game.terrain->getIndices().size() / 3) +
                            game.player->draw(*game.shaderModel);
    expected += static_cast<unsigned int>(game.trees.size()) * game.modelTree->triangleCount();
    expected += static_cast<unsigned int>(game.coins.size()) * game.modelCoin->triangleCount();
    expected += static_cast<unsigned int>(game.grass.size()) * game.modelGrass->triangleCount();
    expected += static_cast<unsigned int>(game.eyes.size()) * game.modelEyeball->triangleCount();
    expected += 3 * 30; // the platforms' discs
    expected += 3 * 30; // the waiting places' marks at the lift shore and the two ferry landings
    // The rings on the marks, filled as far as their discs have come back.
    for (const MovingPlatform* disc : {game.platformFerry, game.platformLift}) {
        for (int end = 0; end < MovingPlatform::kEnds; ++end) {
            if (disc->hasWaitingPlace(end)) {
                // Two triangles per filled ring segment, rounded down: a ringFill of 0.25 with 12
                // segments adds floor(3) * 2 = 6.
                expected += 2 * static_cast<unsigned int>(
                                    std::floor(disc->ringFill(end) * MovingPlatform::kRingSegments));
            }
        }
    }
    expected += 12; // the sky's cube
    EXPECT_EQ(filled, expected);
}

// The coins turn in the game's update; the shadow walk draws them as they stand.
TEST_F(ScenePassesTest, TheShadowWalkLeavesTheCoinsAsTheyStand) {
    const glm::vec3 before = game.coins.front()->getRotation();
    // A nonzero delta time would turn the coins if the shadow walk advanced them, so an unchanged
    // rotation shows it does not; it must also leave no program in use.
    game.timing.deltaTime = 0.1f;
    drawShadowCasters();
    EXPECT_EQ(game.coins.front()->getRotation(), before);
    EXPECT_EQ(currentProgram(), 0);
}
