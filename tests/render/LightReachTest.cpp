/*
 * Checks that LightReach, built from the shadow map and the eyes' spot lights, marks a box out of
 * reach of a spot light only where that light's cone cannot fall, and out of reach of the moon's
 * shadow only where no marked caster lies between it and the moon. A frame is stepped first so the
 * shadow pass has marked its casters; cubes are then probed at chosen points. A default-built
 * LightReach and one built without the shadow map and without the first eye must rule nothing out
 * for what they were not given.
 */
#include "render/LightReach.hpp"

#include "app/GameState.hpp"
#include "render/ShadowMap.hpp"
#include "render/SpotLight.hpp"
#include "render/Terrain.hpp"
#include "world/Eye.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The box spans centre minus half to centre plus half on each axis; the default half of 1 gives a
// cube of side 2 around the point.
LightReach::Reach reachOfCube(const LightReach& reach, const glm::vec3& centre, float half = 1.0f) {
    return reach.of(centre - glm::vec3(half), centre + glm::vec3(half));
}

} // namespace

class LightReachTest : public GameFixture {};

TEST_F(LightReachTest, ConesAndShadowsAreOutOfReachOnlyWhereTheyCannotFall) {
    stepFrame(); // the shadow pass marks its casters
    std::vector<const SpotLight*> eyeLights;
    for (const Eye* eye : game.eyes) {
        eyeLights.push_back(&eye->getLight());
    }
    const LightReach reach(game.shadowMap, {eyeLights.data(), eyeLights.size()});
    const SpotLight& light = game.eyes.front()->getLight();
    // spotLightsOutOfReach is read as a mask with one bit per spot light index, so the first eye's
    // light at index 0 is tested through bit 1.
    const int bit = 1 << light.index;
    const glm::vec3 gaze = glm::normalize(light.direction);

    // Marches from the eye along its gaze in steps of 0.25 until the point drops to the terrain
    // height there, giving a point where the cone's axis meets the ground.
    glm::vec3 lit = light.position;
    while (lit.y > game.terrain->heightAt(lit.x, lit.z)) {
        lit += 0.25f * gaze;
    }
    EXPECT_EQ(reachOfCube(reach, lit).spotLightsOutOfReach & bit, 0) << "where the gaze meets the ground";
    EXPECT_EQ(reachOfCube(reach, light.position).spotLightsOutOfReach & bit, 0) << "around the eye itself";
    // Twenty units back along the gaze lies behind the eye, where its cone cannot fall.
    EXPECT_NE(reachOfCube(reach, light.position - 20.0f * gaze).spotLightsOutOfReach & bit, 0) << "behind it";
    EXPECT_NE(reachOfCube(reach, lit + glm::vec3(60.0f, 0.0f, 0.0f)).spotLightsOutOfReach & bit, 0)
        << "far beside the pool";

    // The crate's shadow falls away from the moon, towards -x and -z.
    const glm::vec3 crate = game.player->getPosition();
    // Two units towards -x and -z from the crate lies in its shadow, so the moon's shadow must be
    // counted as reaching that box.
    EXPECT_FALSE(reachOfCube(reach, crate + glm::vec3(-2.0f, 0.0f, -2.0f)).moonShadowOutOfReach);
    EXPECT_TRUE(reachOfCube(reach, crate + glm::vec3(0.0f, 60.0f, 0.0f)).moonShadowOutOfReach)
        << "nothing stands between the moon and a box high above the crate";

    // Built with no shadow map and no lights, so it must rule out neither any spot light nor the
    // moon's shadow.
    const LightReach unknown;
    const LightReach::Reach everything = reachOfCube(unknown, light.position - 20.0f * gaze);
    EXPECT_EQ(everything.spotLightsOutOfReach, 0);
    EXPECT_FALSE(everything.moonShadowOutOfReach);

    // Only the lights handed in are ruled out anywhere; the others, like a missing map's
    // shadow, reach everywhere.
    const LightReach others(nullptr, {eyeLights.data() + 1, eyeLights.size() - 1});
    // This box lies behind the first eye, yet that eye's bit must stay clear because its light was
    // not among those handed in.
    const LightReach::Reach behind = reachOfCube(others, light.position - 20.0f * gaze);
    EXPECT_EQ(behind.spotLightsOutOfReach & bit, 0) << "the first eye was not handed in";
    EXPECT_FALSE(reachOfCube(others, crate + glm::vec3(0.0f, 60.0f, 0.0f)).moonShadowOutOfReach);
}
