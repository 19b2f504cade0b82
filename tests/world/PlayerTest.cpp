/*
 * Tests the player's body and hands against the island's terrain: walking, jumping, gravity,
 * getting caught in a light cone, drowning, hiding and drawing. Each test gets a fixture whose
 * StartedGame member brings the global game up to its models. SetUp then puts the terrain instance
 * and a fresh Player into that same global state. Frames are driven by hand: the frame length is
 * written straight into game.timing.deltaTime, then applyGravity and update run in that order. The
 * expected numbers follow from a walking speed of 12, a gravity of 50 and a jump height of 2.375.
 */
#include "world/Player.hpp"

#include "app/GameState.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float startX = 0.0f;
// The start point's ground coordinates. The player's height there comes from the terrain, not from
// the constructor's position argument.
constexpr float startZ = -139.0f;

// The frame's length; set directly, since GLFW's clock runs on after glfwSetTime.
void setFrameLength(float seconds) {
    game.timing.deltaTime = seconds;
}

// The game started up to its models, then the island's ground and a new player at the start
// point; nothing else stands on the island, so the player's own entities are all there are.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.terrain = Terrain::getInstance();
        // The position and scale arguments are zero and one. The constructor still places the
        // player on the ground at startX, startZ, as the first test checks.
        game.player = new Player(glm::vec3(0.0f), glm::vec3(1.0f), startX, startZ);
        player = game.player;
    }

    // Terrain height under the player's current x and z, the floor that a falling or landing
    // player must never pass below.
    float ground() const {
        const glm::vec3 p = player->getPosition();
        return game.terrain->heightAt(p.x, p.z);
    }

    // The frame's player step: gravity and ground, then sea test and hands.
    void playerFrame(float seconds) {
        setFrameLength(seconds);
        player->applyGravity();
        player->update();
    }

    // This member is constructed with the fixture, before SetUp runs, so the game's models and
    // shaders exist by the time the Player is built.
    StartedGame started{StartupStep::Models};
    Player* player = nullptr;
};

} // namespace

TEST_F(PlayerTest, StartsOnTheGroundWithItsHandsAndCounts) {
    EXPECT_FLOAT_EQ(player->getPosition().y, game.terrain->heightAt(startX, startZ));
    EXPECT_EQ(game.statistics.objectsTotal, 3) << "box and two hands";
    EXPECT_EQ(game.input.playerSpeed, 12.0f);
    EXPECT_FALSE(player->hiding || player->airborne || player->caught || player->inCone || player->drowned ||
                 player->escaped);
    // The left hand keeps a uniform scale of 0.11. The right hand's scale is -0.11 on every axis
    // and it is rolled 180 degrees about x.
    expectNear(player->getLeftHand()->getScale(), glm::vec3(0.11f), 0.0f);
    expectNear(player->getRightHand()->getScale(), glm::vec3(-0.11f), 0.0f);
    expectNear(player->getRightHand()->getRotation(), glm::vec3(180.0f, 0.0f, 0.0f), 1e-4f);
    // Each hand sits one unit to its side of the body and one unit up. At yaw 0 the left side is
    // +x.
    expectNear(player->getLeftHand()->getPosition(), player->getPosition() + glm::vec3(1, 1, 0), 1e-5f);
    expectNear(player->getRightHand()->getPosition(), player->getPosition() + glm::vec3(-1, 1, 0), 1e-5f);

    // The speed is raised by hand to show that building a new Player resets the walking speed to
    // 12.
    game.input.playerSpeed = 20.0f; // cheat speed
    delete game.player;
    // Deleting the player removes its box and both hands from the object count.
    EXPECT_EQ(game.statistics.objectsTotal, 0);
    game.player = new Player(glm::vec3(0.0f), glm::vec3(1.0f), startX, startZ);
    player = game.player;
    EXPECT_EQ(game.input.playerSpeed, 12.0f) << "a new player walks at the normal speed";
}

TEST_F(PlayerTest, StepsFollowTheHeading) {
    // With speed 12 and a half-second frame, every step is 6 units. At yaw 0 forward is +z and
    // left is +x; at yaw 90 forward becomes +x and left becomes -z. An out-of-range direction
    // value moves nothing.
    const struct {
        float yaw;
        MoveDirection direction;
        glm::vec3 step;
    } cases[] = {
        {0, MoveDirection::Forward, {0, 0, 6}},        {0, MoveDirection::Backward, {0, 0, -6}},
        {0, MoveDirection::Left, {6, 0, 0}},           {0, MoveDirection::Right, {-6, 0, 0}},
        {90, MoveDirection::Forward, {6, 0, 0}},       {90, MoveDirection::Backward, {-6, 0, 0}},
        {90, MoveDirection::Left, {0, 0, -6}},         {90, MoveDirection::Right, {0, 0, 6}},
        {0, static_cast<MoveDirection>(7), {0, 0, 0}},
    };
    setFrameLength(0.5);

    for (const auto& c : cases) {
        player->setRotation(glm::vec3(0.0f, c.yaw, 0.0f));
        const glm::vec3 before = player->getPosition();
        const glm::vec3 leftHandBefore = player->getLeftHand()->getPosition();
        player->move(c.direction);
        const std::string what =
            "yaw " + std::to_string(c.yaw) + ", direction " + std::to_string(static_cast<int>(c.direction));
        expectNear(player->getPosition() - before, c.step, 1e-4f, what);
        // The hands must shift by exactly the body's step.
        expectNear(player->getLeftHand()->getPosition() - leftHandBefore, c.step, 1e-4f, what + " (hand)");
    }
}

TEST_F(PlayerTest, JumpsOnceUntilItLandsAgain) {
    // Launch speed that rises exactly 2.375 under gravity 50: v = sqrt(2 g h), about 15.41.
    const float jumpSpeed = std::sqrt(2.0f * 50.0f * 2.375f);
    setFrameLength(0.1);
    const float start = player->getPosition().y;
    player->move(MoveDirection::Jump);
    EXPECT_NEAR(player->verticalSpeed, jumpSpeed, 1e-3f);
    EXPECT_TRUE(player->airborne);
    EXPECT_EQ(player->getPosition().y, start) << "the rise is the frame's gravity step";

    player->move(MoveDirection::Jump);
    EXPECT_NEAR(player->verticalSpeed, jumpSpeed, 1e-3f) << "no second jump in the air";
    playerFrame(0.1f);
    // Checked against y = v t - g t² / 2 with t = 0.1, which gives start + 1.541 - 0.25.
    EXPECT_NEAR(player->getPosition().y, start + jumpSpeed * 0.1f - 0.5f * 50.0f * 0.01f, 1e-4f)
        << "the exact rise of the first tenth of a second";
    EXPECT_NEAR(player->getLeftHand()->getPosition().y, player->getPosition().y + 1.0f, 1e-4f);

    float highest = player->getPosition().y;
    int frames = 0;
    // The cap of 100 frames stops a player that never lands from looping forever. Every frame must
    // also keep the player at or above the ground.
    while (player->airborne && frames < 100) {
        playerFrame(1.0f / 16);
        highest = std::max(highest, player->getPosition().y);
        EXPECT_GE(player->getPosition().y, ground());
        ++frames;
    }
    EXPECT_FALSE(player->airborne);
    EXPECT_LT(frames, 20) << "a jump lasts well under a second";
    EXPECT_NEAR(highest, start + 2.375f, 1e-3f) << "the frame nearest the top shows the top";
    // Landing snaps the player exactly onto the ground height.
    EXPECT_FLOAT_EQ(player->getPosition().y, ground());

    setFrameLength(0.1);
    // Landing cleared airborne, so a new jump is accepted.
    player->move(MoveDirection::Jump);
    EXPECT_TRUE(player->airborne) << "landed, it can jump again";
}

TEST_F(PlayerTest, GravityKeepsPullingWhileItStandsAndSnapsToTheGround) {
    // Lifted 3 units. Sixteen frames of 1/16 s make one second, which is 25 units of free fall and
    // plenty to land.
    player->setPosition(player->getPosition() + glm::vec3(0.0f, 3.0f, 0.0f));
    for (int frame = 0; frame < 16; ++frame) {
        playerFrame(1.0f / 16);
        EXPECT_GE(player->getPosition().y, ground());
    }
    EXPECT_FLOAT_EQ(player->getPosition().y, ground());
    // The vertical speed reaches -50 after one second, so it keeps accumulating after the ground
    // snap instead of being reset on landing.
    EXPECT_NEAR(player->verticalSpeed, -50.0f, 1e-3f) << "one second of falling, standing or not";
    expectNear(player->getLeftHand()->getPosition(), player->getPosition() + glm::vec3(1, 1, 0), 1e-4f);
    expectNear(player->getRightHand()->getPosition(), player->getPosition() + glm::vec3(-1, 1, 0), 1e-4f);
}

TEST_F(PlayerTest, HidingAndTheEndFlagsBlockEveryCommand) {
    setFrameLength(0.5);
    // Each flag is tested alone through a pointer to member. inCone is also set, so any command
    // that got through would set caught.
    bool Player::*const flags[] = {&Player::hiding, &Player::caught, &Player::drowned, &Player::escaped};
    for (bool Player::*flag : flags) {
        player->*flag = true;
        player->inCone = true;
        const glm::vec3 position = player->getPosition();
        const glm::vec3 rotation = player->getRotation();
        // Every direction value from 0 through 4 is tried against the blocked player.
        for (int direction = 0; direction <= 4; ++direction) {
            player->move(static_cast<MoveDirection>(direction));
        }
        if (flag != &Player::hiding) { // the cursor only turns a player who is not hiding
            player->turn(100.0f);
        }
        expectNear(player->getPosition(), position, 0.0f);
        expectNear(player->getRotation(), rotation, 0.0f);
        EXPECT_FALSE(player->airborne);
        if (flag != &Player::caught) {
            EXPECT_FALSE(player->caught) << "a blocked command gives nothing away";
        }
        // Clearing all four flags leaves the next round with only its own flag set. inCone is set
        // again at the top of the loop.
        player->hiding = player->caught = player->drowned = player->escaped = false;
    }
}

TEST_F(PlayerTest, MovingOrTurningInALightConeGetsThePlayerCaught) {
    setFrameLength(0.5);
    player->inCone = true;
    const glm::vec3 position = player->getPosition();
    // In a cone the step is refused and the player is caught instead.
    player->move(MoveDirection::Forward);
    EXPECT_TRUE(player->caught);
    expectNear(player->getPosition(), position, 0.0f, "the step is not taken");

    player->caught = false;
    player->move(MoveDirection::Jump);
    EXPECT_TRUE(player->caught);
    // A jump in a cone is refused too: the player is caught and never becomes airborne.
    EXPECT_FALSE(player->airborne);

    player->caught = false;
    player->turn(100.0f);
    EXPECT_TRUE(player->caught);
    // Unlike a step, the turn is applied even though it gets the player caught: 100 cursor units
    // give -0.1 radians, which is -5.729578 degrees.
    EXPECT_NEAR(player->getRotation().y, -5.729578f, 1e-4f) << "the turn still happens";
}

TEST_F(PlayerTest, JumpingIntoALightConeGetsThePlayerCaught) {
    setFrameLength(0.05);
    player->move(MoveDirection::Jump);
    // One airborne frame outside any cone does not catch the player. The same frame inside a cone
    // does, so a frame spent in the air in a cone is enough.
    playerFrame(0.05);
    EXPECT_FALSE(player->caught);
    player->inCone = true;
    playerFrame(0.05);
    EXPECT_TRUE(player->caught);
}

TEST_F(PlayerTest, DrownsBelowTheSeaThreshold) {
    setFrameLength(0.01);
    // The drowning threshold lies between these heights: -4.0 is still safe and -4.1 drowns.
    player->setPosition(glm::vec3(startX, -4.0f, startZ));
    player->update();
    EXPECT_FALSE(player->hasDrowned());
    player->setPosition(glm::vec3(startX, -4.1f, startZ));
    player->update();
    EXPECT_TRUE(player->hasDrowned());
    player->setPosition(glm::vec3(startX, 0.0f, startZ));
    player->update();
    EXPECT_TRUE(player->hasDrowned()) << "drowning is for good";
}

TEST_F(PlayerTest, HandsShrinkWhileHidingAndGrowBackToTheirSize) {
    // While hiding, each 1/16 s frame takes 0.034375 off the scale of 0.11. Four frames give
    // 0.075625, 0.04125, 0.006875 and then a clamp at 0.
    player->hiding = true;
    const float shrinking[] = {0.075625f, 0.04125f, 0.006875f, 0.0f}; // 0.55 per second, 1/16 s steps
    for (float expected : shrinking) {
        const glm::vec3 body = player->getPosition();
        playerFrame(1.0f / 16);
        EXPECT_NEAR(player->getLeftHand()->getScale().x, expected, 1e-6f);
        // The right hand mirrors the left, so its x scale is the negative of the left hand's.
        EXPECT_NEAR(player->getRightHand()->getScale().x, -expected, 1e-6f);
        // Placed at the sides by the ground snap, then slid towards the body.
        EXPECT_NEAR(player->getLeftHand()->getPosition().x, body.x + 1.0f - 1.0f / 16, 1e-4f);
        EXPECT_NEAR(player->getRightHand()->getPosition().x, body.x - 1.0f + 1.0f / 16, 1e-4f);
    }
    expectNear(player->getLeftHand()->getScale(), glm::vec3(0.0f), 0.0f);
    expectNear(player->getRightHand()->getScale(), glm::vec3(0.0f), 0.0f);
    playerFrame(1.0f / 16);
    EXPECT_EQ(player->getLeftHand()->getScale().x, 0.0f) << "never below nothing";

    player->hiding = false;
    // Growing back at the same rate, four frames would reach 0.1375 (4 × 0.034375). The scale is
    // clamped to its starting 0.11 instead.
    for (int frame = 0; frame < 4; ++frame) {
        playerFrame(1.0f / 16);
    }
    expectNear(player->getLeftHand()->getScale(), glm::vec3(0.11f), 0.0f);
    expectNear(player->getRightHand()->getScale(), glm::vec3(-0.11f), 0.0f);
    playerFrame(1.0f / 16);
    EXPECT_EQ(player->getLeftHand()->getScale().x, 0.11f) << "never bigger than at the start";
}

TEST_F(PlayerTest, ACursorMoveTurnsThePlayerAndItsHands) {
    player->turn(100.0f);
    // Turning applies -0.001 radians per cursor unit and stores the yaw in degrees: 100 units give
    // -0.1 radians, -5.729578 degrees.
    EXPECT_NEAR(player->getRotation().y, -100.0f * 57.29578f * 0.001f, 1e-4f);
    const float yaw = -0.1f;
    const glm::vec3 body = player->getPosition() + glm::vec3(0.0f, 1.0f, 0.0f);
    // At yaw y the left side is (cos y, 0, -sin y). The hands sit one unit to each side of a point
    // one unit above the body.
    const glm::vec3 leftSide(std::cos(yaw), 0.0f, -std::sin(yaw));
    expectNear(player->getLeftHand()->getPosition(), body + leftSide, 1e-5f);
    expectNear(player->getRightHand()->getPosition(), body - leftSide, 1e-5f);
    // Both hands take the body's yaw, and the right one keeps its 180 degree roll.
    expectNear(player->getLeftHand()->getRotation(), glm::vec3(0.0f, -5.729578f, 0.0f), 1e-4f);
    expectNear(player->getRightHand()->getRotation(), glm::vec3(180.0f, -5.729578f, 0.0f), 1e-4f);

    // Setting the heading directly leaves the hands as turning to it would.
    player->setRotation(glm::vec3(0.0f, -5.729578f, 0.0f));
    expectNear(player->getLeftHand()->getPosition(), body + leftSide, 1e-5f);
    expectNear(player->getRightHand()->getRotation(), glm::vec3(180.0f, -5.729578f, 0.0f), 1e-4f);
}

TEST_F(PlayerTest, FootprintIsTheBoxBottomInTheWorld) {
    player->setRotation(glm::vec3(0.0f, 90.0f, 0.0f));
    player->setPosition(glm::vec3(5.0f, 2.0f, -7.0f));
    const auto corners = player->footprint();
    // At yaw 90 the box's bottom corners sit at x ± 1 and z ± 1 around (5, 2, -7), in this order.
    // They come back as homogeneous points with w equal to 1.
    const glm::vec3 expected[] = {{4, 2, -6}, {4, 2, -8}, {6, 2, -6}, {6, 2, -8}};
    for (int i = 0; i < 4; ++i) {
        expectNear(glm::vec3(corners[i]), expected[i], 1e-5f, "corner " + std::to_string(i));
        EXPECT_EQ(corners[i].w, 1.0f);
    }
}

TEST_F(PlayerTest, DrawCountsBoxAndHandsAndKeepsTheCullingState) {
    // The glove model is loaded separately only to learn its triangle count. Each of draw and
    // drawLines must return the box's triangles plus two hands' worth.
    const Model hand("../models/hand/Hand.obj", false, true);
    ASSERT_GT(hand.triangleCount(), 0u);
    ASSERT_GT(game.modelBox->triangleCount(), 0u);
    const unsigned int expected = game.modelBox->triangleCount() + 2 * hand.triangleCount();

    // Both cull faces are tried, which shows the previous culling mode is restored rather than
    // reset to a default.
    for (GLenum face : {GL_BACK, GL_FRONT}) {
        glEnable(GL_CULL_FACE);
        glCullFace(face);
        game.statistics.objectsDrawn = 0;
        EXPECT_EQ(player->draw(*game.shaderModel), expected);
        // Each pass counts three drawn objects: the box and two hands.
        EXPECT_EQ(game.statistics.objectsDrawn, 3);
        EXPECT_EQ(player->drawLines(*game.shaderModel), expected);
        EXPECT_EQ(game.statistics.objectsDrawn, 6);
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        GLint culled = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &culled);
        EXPECT_EQ(static_cast<GLenum>(culled), face) << "the pass's culling is left as it was";
        // Drawing leaves no shader program bound.
        EXPECT_EQ(currentProgram(), 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
