/*
 * Runs the island's three discs, the ferry, the lift and the slide, with the player. Each disc
 * travels along one axis, first down it to its far end and then back, reflecting any step that
 * passes an end; the island's own discs also wait at each end. A disc takes the player on when it
 * stands within its footprint, then carries it, turns it with the disc's spin and keeps it on top;
 * a jump or walking off the rim frees it. The fixture steps platforms with a chosen deltaTime, the
 * player updating first, and the last test renders the lift offscreen to measure its coverage.
 */
#include "world/MovingPlatform.hpp"

#include "app/GameState.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"
#include "world/IslandPlaces.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/OffscreenTarget.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The real island with its three platforms and player; the platforms are driven by hand with a
// chosen deltaTime, the player's own update running before them as in a frame.
class MovingPlatformTest : public GameFixture {
protected:
    // Puts the player just above the disc at the offset from its centre; the disc takes it on
    // as it comes down.
    void standOn(MovingPlatform& platform, glm::vec3 offset) {
        // Starting 0.2 above the disc, grounded and at rest, a zero-length frame is enough for the
        // disc to take the player on.
        Player& player = *game.player;
        player.setPosition(platform.getPosition() + offset + glm::vec3(0.0f, 0.2f, 0.0f));
        player.airborne = false;
        player.verticalSpeed = 0.0f;
        ride(platform, 0.0f);
        ASSERT_TRUE(platform.isCarrying());
    }

    // One frame's worth: the player's gravity and sea test, then the platform.
    void ride(MovingPlatform& platform, float seconds) {
        // The updates take no time argument, so the step goes through game.timing.deltaTime, set
        // before each.
        game.timing.deltaTime = seconds;
        game.player->applyGravity();
        game.player->update();
        platform.update();
    }

    // Only the platform, with the player standing still far away.
    static void advance(MovingPlatform& platform, float seconds) {
        game.timing.deltaTime = seconds;
        platform.update();
    }
};

} // namespace

// Discs that do not wait at their ends, with the island's three runs.
TEST_F(MovingPlatformTest, ADiscWithoutWaitsTurnsBackAtBothEndsReflectingTheOvershoot) {
    struct Case {
        const char* name;
        const PlatformRun& run;
    };
    for (const Case& c : {Case{"ferry", kFerryRun}, Case{"lift", kLiftRun}, Case{"slide", kSlideRun}}) {
        SCOPED_TRACE(c.name);
        // Built without pause arguments, so it turns back at once without waiting.
        MovingPlatform platform({c.run.x, c.run.y, c.run.z}, kPlatformRadius, c.run.axis, c.run.speed,
                                c.run.spin, c.run.farEnd);
        const int axis = c.run.axis;
        const float start = platform.getPosition()[axis];
        const auto speed = static_cast<float>(c.run.speed);
        const glm::vec3 startPosition = platform.getPosition();
        EXPECT_FALSE(platform.isMovingForward()) << "it first travels down its axis";

        // Half a unit short of the far end, then one second: the overshoot is reflected.
        advance(platform, (start - c.run.farEnd - 0.5f) / speed);
        EXPECT_NEAR(platform.getPosition()[axis], c.run.farEnd + 0.5f, 2e-3f);
        EXPECT_FALSE(platform.isMovingForward());
        advance(platform, 1.0f);
        // One second covers speed minus 0.5 beyond the far end, which is added back from it:
        // farEnd + (speed - 0.5).
        EXPECT_NEAR(platform.getPosition()[axis], c.run.farEnd - 0.5f + speed, 2e-3f);
        EXPECT_TRUE(platform.isMovingForward());
        EXPECT_FALSE(platform.isWaiting());

        // Back to half a unit short of the start, then one second.
        advance(platform, (start - 0.5f - platform.getPosition()[axis]) / speed);
        advance(platform, 1.0f);
        EXPECT_NEAR(platform.getPosition()[axis], start + 0.5f - speed, 2e-3f);
        EXPECT_FALSE(platform.isMovingForward());

        for (int other = 0; other < 3; ++other) {
            if (other != axis) {
                EXPECT_EQ(platform.getPosition()[other], startPosition[other]) << "it leaves its axis";
            }
        }
    }
}

// The island's discs wait at both ends of their runs before they turn back.
TEST_F(MovingPlatformTest, TheIslandsDiscsWaitAtBothEnds) {
    struct Case {
        const char* name;
        MovingPlatform* platform;
        const PlatformRun& run;
    };
    const Case cases[] = {
        {"ferry", game.platformFerry, kFerryRun},
        {"lift", game.platformLift, kLiftRun},
        {"slide", game.platformSlide, kSlideRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovingPlatform& platform = *c.platform;
        const int axis = c.run.axis;
        const float start = platform.getPosition()[axis];
        const auto speed = static_cast<float>(c.run.speed);
        // Seconds for one leg between the ends.
        const float way = (start - c.run.farEnd) / speed;
        const auto farPause = static_cast<float>(c.run.pauseAtFarEnd);
        const auto startPause = static_cast<float>(c.run.pauseAtStart);

        // It reaches the far end with 0.5 s to spare, spent waiting, and its direction already
        // reads forward.
        advance(platform, way + 0.5f);
        EXPECT_NEAR(platform.getPosition()[axis], c.run.farEnd, 2e-3f);
        EXPECT_TRUE(platform.isWaiting());
        EXPECT_TRUE(platform.isMovingForward()) << "it will go back up its axis";
        // The total wait is now farPause - 0.5, so the next second spends 0.5 waiting and 0.5
        // travelling, ending 0.5 times speed from the end.
        advance(platform, farPause - 1.0f);
        EXPECT_NEAR(platform.getPosition()[axis], c.run.farEnd, 2e-3f) << "half a second before it leaves";
        EXPECT_TRUE(platform.isWaiting());
        advance(platform, 1.0f);
        EXPECT_FALSE(platform.isWaiting());
        EXPECT_NEAR(platform.getPosition()[axis], c.run.farEnd + 0.5f * speed, 2e-3f);

        // The leg back uses way - 0.5 of these seconds and waits the rest at the start, so a full
        // startPause then leaves it half a second out.
        advance(platform, way);
        EXPECT_NEAR(platform.getPosition()[axis], start, 2e-3f);
        EXPECT_TRUE(platform.isWaiting());
        EXPECT_FALSE(platform.isMovingForward());
        advance(platform, startPause);
        EXPECT_FALSE(platform.isWaiting());
        EXPECT_NEAR(platform.getPosition()[axis], start - 0.5f * speed, 2e-3f) << "on its way out again";
    }
}

TEST_F(MovingPlatformTest, TheLiftFromMinusPoint7TurnsToPoint8) {
    MovingPlatform lift({kLiftRun.x, kLiftRun.y, kLiftRun.z}, kPlatformRadius, kLiftRun.axis, kLiftRun.speed,
                        kLiftRun.spin, kLiftRun.farEnd);
    // The lift starts at y 20 with far end -1.2 and speed 2.5. 20.7 / 2.5 s bring it to -0.7, and
    // one more second goes 2.0 past -1.2, reflected to 0.8 heading up.
    advance(lift, 20.7f / 2.5f);
    EXPECT_NEAR(lift.getPosition().y, -0.7f, 1e-4f);
    advance(lift, 1.0f);
    EXPECT_NEAR(lift.getPosition().y, 0.8f, 1e-4f);
    EXPECT_TRUE(lift.isMovingForward());
}

TEST_F(MovingPlatformTest, TheFootprintDecidesWhetherThePlayerIsOverTheDisc) {
    MovingPlatform& ferry = *game.platformFerry;
    Player& player = *game.player;
    const glm::vec3 centre = ferry.getPosition();
    // Heading and bearing change at different rates, so facing and side vary independently, and
    // neither may change the result.
    for (int heading = 0; heading < 360; heading += 15) {
        player.setRotation(glm::vec3(0.0f, static_cast<float>(heading), 0.0f));
        const float bearing = glm::radians(heading * 1.7f);
        const glm::vec3 away(std::sin(bearing), 0.0f, std::cos(bearing));

        player.setPosition(centre + away * 3.5f);
        player.airborne = false;
        // carries is false on the frame that takes the player on, and isCarrying shows it was
        // taken on.
        EXPECT_FALSE(ferry.carries(player)) << "taken on now, carried from the next frame";
        EXPECT_TRUE(ferry.isCarrying()) << "3.5 from the centre at heading " << heading;

        player.setPosition(centre + away * 5.0f);
        EXPECT_FALSE(ferry.carries(player));
        EXPECT_FALSE(ferry.isCarrying()) << "5 from the centre at heading " << heading;
    }
}

TEST_F(MovingPlatformTest, APassengerTurnsWithTheFerryAndKeepsItsPlace) {
    MovingPlatform& ferry = *game.platformFerry;
    Player& player = *game.player;
    const glm::vec3 offset(1.5f, 0.0f, 0.5f);
    standOn(ferry, offset);
    const float heading = player.getRotation().y;

    // Large steps: the place on the disc must not depend on the frame rate.
    for (int i = 0; i < 4; ++i) {
        // Four quarter-second steps make one second: the ferry spins 45 degrees and moves 3 down x
        // from 144, and the rider's offset turns with it.
        ride(ferry, 0.25f);
    }
    EXPECT_NEAR(player.getRotation().y - heading, 45.0f, 1e-3f);
    EXPECT_NEAR(ferry.getPosition().x, 144.0f - 3.0f, 1e-4f);
    const glm::vec3 expectedOffset = glm::vec3(
        glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)) * glm::vec4(offset, 0));
    const glm::vec3 fromCentre = player.getPosition() - ferry.getPosition();
    EXPECT_NEAR(fromCentre.x, expectedOffset.x, 1e-3f);
    // The rider stays level with the disc's centre, grounded and without vertical speed.
    EXPECT_NEAR(fromCentre.y, 0.0f, 1e-4f) << "standing on the surface";
    EXPECT_NEAR(fromCentre.z, expectedOffset.z, 1e-3f);
    EXPECT_FALSE(player.airborne);
    EXPECT_EQ(player.verticalSpeed, 0.0f);
}

TEST_F(MovingPlatformTest, ThePlayerRidesTheFerryAcrossTheSea) {
    MovingPlatform& ferry = *game.platformFerry;
    Player& player = *game.player;
    standOn(ferry, glm::vec3(-1.0f, 0.0f, 0.8f));
    const float distance = horizontalDistance(player.getPosition(), ferry.getPosition());
    float deepest = 0.0f;
    // 30 frames a second for 60 seconds: the ferry travels 180 units, from 144 to -36.
    for (int frame = 0; frame < 30 * 60; ++frame) {
        ride(ferry, 1.0f / 30.0f);
        ASSERT_TRUE(ferry.isCarrying()) << "frame " << frame;
        deepest = std::min(deepest, game.terrain->heightAt(player.getPosition().x, player.getPosition().z));
    }
    // The ground under the route drops below -4.5 while the rider stays at -1.2 and does not
    // drown.
    EXPECT_LT(deepest, -4.5f) << "the crossing goes over water too deep to walk";
    EXPECT_NEAR(ferry.getPosition().x, 144.0f - 3.0f * 60.0f, 0.05f);
    EXPECT_NEAR(horizontalDistance(player.getPosition(), ferry.getPosition()), distance, 1e-3f);
    EXPECT_NEAR(player.getPosition().y, -1.2f, 1e-4f);
    EXPECT_FALSE(player.hasDrowned());
}

TEST_F(MovingPlatformTest, TheLiftCarriesThePlayerDownToTheWaterAndUpAgain) {
    MovingPlatform& lift = *game.platformLift;
    Player& player = *game.player;
    standOn(lift, glm::vec3(0.5f, 0.0f, -1.0f));
    float lowest = lift.getPosition().y;
    // One full round trip at 30 frames a second, with the rider's height matching the disc's on
    // every frame.
    for (int frame = 0; frame < static_cast<int>(30 * kLiftRoundTrip); ++frame) {
        ride(lift, 1.0f / 30.0f);
        ASSERT_TRUE(lift.isCarrying()) << "frame " << frame;
        ASSERT_NEAR(player.getPosition().y, lift.getPosition().y, 1e-4f) << "frame " << frame;
        lowest = std::min(lowest, lift.getPosition().y);
    }
    EXPECT_NEAR(lowest, -1.2f, 0.1f);
    EXPECT_GT(player.getPosition().y, 19.0f) << "back up at the top";
    // The offset (0.5,0,-1) is kept, and its length is the square root of 1.25.
    EXPECT_NEAR(horizontalDistance(player.getPosition(), lift.getPosition()), std::sqrt(1.25f), 1e-4f);
    EXPECT_FALSE(player.hasDrowned());
}

TEST_F(MovingPlatformTest, WalkingOffTheRimDropsThePlayerFromRest) {
    MovingPlatform& lift = *game.platformLift;
    Player& player = *game.player;
    standOn(lift, glm::vec3(0.0f));
    // One carried frame first, so the disc is holding the player when it steps off.
    ride(lift, 0.1f);
    player.verticalSpeed = -3.0f; // whatever it was, the fall starts from rest
    // Six units from the centre is past the rim.
    player.translate(glm::vec3(-6.0f, 0.0f, 0.0f), 1.0f);
    // Only the platform updates here, so it is the platform that lets go, marks the player
    // airborne and zeroes its vertical speed.
    advance(lift, 0.1f);
    EXPECT_FALSE(lift.isCarrying());
    EXPECT_TRUE(player.airborne);
    EXPECT_EQ(player.verticalSpeed, 0.0f);

    const float height = player.getPosition().y;
    game.timing.deltaTime = 0.1f;
    player.applyGravity();
    // From rest, one 0.1 s step falls 0.5 * 50 * 0.1 * 0.1 = 0.25, so the expected gravity is 50.
    EXPECT_NEAR(player.getPosition().y, height - 0.5f * 50.0f * 0.1f * 0.1f, 1e-4f) << "falling from rest";
}

TEST_F(MovingPlatformTest, AJumpLeavesTheDiscUntilThePlayerFallsBackToIt) {
    MovingPlatform& lift = *game.platformLift; // travels straight down under the jumper
    Player& player = *game.player;
    standOn(lift, glm::vec3(0.5f, 0.0f, 0.0f));
    game.timing.deltaTime = 1.0f / 30.0f;
    player.move(MoveDirection::Jump);
    ASSERT_TRUE(player.airborne);

    int frames = 0;
    // The 100-frame cap ends the loop if the player never lands.
    while (player.airborne && frames < 100) {
        ride(lift, 1.0f / 30.0f);
        ++frames;
        if (player.airborne) {
            // While the player is in the air, the descending lift must not snap it back to its
            // top.
            EXPECT_GT(player.getPosition().y, lift.getPosition().y) << "not pulled back while in the air";
        }
    }
    EXPECT_GT(frames, 10) << "a jump lasts a while";
    EXPECT_LT(frames, 100) << "and ends back on the disc";
    EXPECT_NEAR(player.getPosition().y, lift.getPosition().y, 1e-4f);
    EXPECT_LT(horizontalDistance(player.getPosition(), lift.getPosition()), 3.0f);
    EXPECT_TRUE(lift.isCarrying());
}

TEST_F(MovingPlatformTest, APlayerUnderARaisedDiscIsNeverPickedUp) {
    MovingPlatform& slide = *game.platformSlide;
    Player& player = *game.player;
    const glm::vec3 under = slide.getPosition();
    const float ground = game.terrain->heightAt(under.x, under.z);
    // The disc hangs more than 5 above the ground beneath it, and the player stands on that ground
    // right under its centre.
    ASSERT_LT(ground, under.y - 5.0f);
    player.setPosition(glm::vec3(under.x, ground, under.z));
    for (int frame = 0; frame < 5; ++frame) {
        ride(slide, 1.0f / 30.0f);
        // Being under the disc in x and z is not enough to be taken on: the player stays on the
        // terrain.
        EXPECT_FALSE(slide.isCarrying());
        EXPECT_NEAR(player.getPosition().y,
                    game.terrain->heightAt(player.getPosition().x, player.getPosition().z), 1e-4f);
    }
}

TEST_F(MovingPlatformTest, TheDiscIsDrawnFromBothSidesAndAsLines) {
    MovingPlatform& lift = *game.platformLift;
    const glm::vec3 centre = lift.getPosition();
    OffscreenTarget target(64, 64);
    ASSERT_TRUE(target.complete);
    const GLuint program = game.shaderModel->program;
    glUseProgram(program);
    // An 8 x 8 window straight over the disc, clipping nothing.
    const glm::mat4 projection = glm::ortho(-4.0f, 4.0f, -4.0f, 4.0f, 0.1f, 100.0f);
    glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, glm::value_ptr(projection));
    // The plane (0,1,0,10000) keeps every point above y = -10000, so nothing near the disc is
    // clipped.
    glUniform4f(glGetUniformLocation(program, "waterClipPlane"), 0.0f, 1.0f, 0.0f, 10000.0f);
    glUseProgram(0);

    // Share of the window the draw covers, looking at the centre from the given side.
    auto coverage = [&](float side, bool lines, GLenum culledFace) {
        glUseProgram(program);
        // The camera sits ten units above or below the centre looking at it, with up as +z because
        // the view runs along y.
        const glm::mat4 view =
            glm::lookAt(centre + glm::vec3(0, 10.0f * side, 0), centre, glm::vec3(0, 0, 1));
        glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, glm::value_ptr(view));
        glUseProgram(0);
        // Magenta background, so any pixel that is not magenta was drawn.
        target.clear(1.0f, 0.0f, 1.0f);
        glEnable(GL_CULL_FACE);
        glCullFace(culledFace);
        // The wire-frame draw ignores the program it is given.
        EXPECT_EQ(lines ? lift.drawLines(*game.shaderDepth) : lift.draw(*game.shaderModel), 30u);
        EXPECT_EQ(currentProgram(), 0);
        // Culling stays enabled in the mode the caller set, yet the filled disc covers the same
        // area under either mode and from below.
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        GLint face = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &face);
        EXPECT_EQ(face, static_cast<GLint>(culledFace)) << "the pass keeps the faces it culls";
        int covered = 0;
        const std::vector<unsigned char> rgba = target.pixels();
        for (size_t i = 0; i < rgba.size(); i += 4) {
            covered += (rgba[i] != 255 || rgba[i + 1] != 0 || rgba[i + 2] != 255) ? 1 : 0;
        }
        // Share of the 64 x 64 pixels drawn.
        return covered / (64.0f * 64.0f);
    };

    // A 30-sided disc of radius 3 covers 28.07 of the 64 square units.
    const float fromAbove = coverage(1.0f, false, GL_BACK);
    // 30 triangles with two radius-3 sides at 12 degrees give 0.5 * 30 * 9 * sin 12 = 28.07.
    EXPECT_NEAR(fromAbove, 28.07f / 64.0f, 0.02f);
    EXPECT_NEAR(coverage(-1.0f, false, GL_BACK), fromAbove, 0.01f) << "seen from below as well";
    EXPECT_NEAR(coverage(1.0f, false, GL_FRONT), fromAbove, 0.01f);
    const float asLines = coverage(1.0f, true, GL_BACK);
    EXPECT_GT(asLines, 0.02f);
    // Lines must cover more than 2% of the window but under half of the filled disc.
    EXPECT_LT(asLines, fromAbove / 2.0f);
    // Any failed check so far saves the rendered frame beside the runtime files.
    if (::testing::Test::HasFailure()) {
        target.savePng(std::string(UMBRA_RUNTIME_ROOT) + "/platform-draw-failure.png");
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
