// The discs' stops at the shore, played through the keys: the crate walks from the beach onto
// the lift and the ferry, rides and walks off again; and the slide keeps meeting the lift after
// hours of frames.
#include "app/GameState.hpp"
#include "render/Terrain.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kFrame = 1.0 / 30.0;

float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class PlatformStopsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Nothing but the discs and the crate: the eyes would only get in the way here.
        for (Eye* eye : game.eyes) {
            delete eye;
        }
        game.eyes.clear();
    }

    Player& player() { return *game.player; }

    // Steps update-only frames until the condition holds; false after the time limit.
    bool stepUntil(const std::function<bool()>& done, double limitSeconds, double frame = kFrame) {
        for (double t = 0.0; t < limitSeconds; t += frame) {
            if (done()) {
                return true;
            }
            driver->stepHeadless(1, frame);
        }
        return done();
    }

    // The crate on the beach, `distance` from the stop on its landward side, facing the disc.
    void standOnBeach(glm::vec3 stop, glm::vec2 landward, float distance) {
        const float x = stop.x + landward.x * distance;
        const float z = stop.z + landward.y * distance;
        player().setPosition(glm::vec3(x, game.terrain->heightAt(x, z), z));
        const float heading = std::atan2(-landward.x, -landward.y) * 57.29578f;
        player().setRotation(glm::vec3(0.0f, heading, 0.0f));
        driver->stepHeadless(2, kFrame);
    }

    // Turns the crate with the mouse to the heading (degrees; 0 faces +z).
    void face(float degrees) {
        const double turn = std::remainder(degrees - player().getRotation().y, 360.0) / 57.29578;
        // A cursor move of dx pixels turns the crate by -dx / 1000 radians; the first event of
        // a run only places the cursor.
        driver->moveCursor(cursorX, 0.0);
        cursorX -= turn * 1000.0;
        driver->moveCursor(cursorX, 0.0);
    }
    double cursorX = 0.0;

    // Walks (W or S held) until the crate's centre is within (in) or beyond the distance from
    // the stop; small frames, so that the crate stops where it is meant to.
    void walkTo(glm::vec3 stop, float distance, int key, bool in) {
        driver->press(key);
        ASSERT_TRUE(stepUntil(
            [&] {
                const float d = horizontalDistance(player().getPosition(), stop);
                return in ? d <= distance : d >= distance;
            },
            5.0, 1.0 / 120.0));
        driver->release(key);
    }
};

} // namespace

TEST_F(PlatformStopsTest, TheGroundUnderEveryStopStaysBelowTheDiscsLowestHeight) {
    const glm::vec2 stops[] = {
        {kLiftRun.x, kLiftRun.z}, {kFerryRun.x, kFerryRun.z}, {kFerryRun.farEnd, kFerryRun.z}};
    for (const glm::vec2& stop : stops) {
        float highest = -100.0f;
        for (float dz = -kPlatformRadius; dz <= kPlatformRadius; dz += 0.1f) {
            for (float dx = -kPlatformRadius; dx <= kPlatformRadius; dx += 0.1f) {
                if (dx * dx + dz * dz <= kPlatformRadius * kPlatformRadius) {
                    highest = std::fmax(highest, game.terrain->heightAt(stop.x + dx, stop.y + dz));
                }
            }
        }
        EXPECT_LE(highest, kLiftRun.farEnd) << "stop at (" << stop.x << ", " << stop.y << ")";
    }
}

TEST_F(PlatformStopsTest, TheCrateWalksOntoTheLiftAtTheShoreRidesUpAndDownAndWalksOff) {
    MovingPlatform& lift = *game.platformLift;
    const glm::vec3 stop(kLiftRun.x, kLiftRun.farEnd, kLiftRun.z);
    standOnBeach(stop, {0.0f, -1.0f}, 7.0f);
    // A corner of the crate reaches over the rim while the crate still stands on the shore.
    walkTo(stop, 3.78f, GLFW_KEY_W, true);
    const float shore = player().getPosition().y;
    EXPECT_GT(shore, kLiftRun.farEnd) << "the shore under the waiting crate is above the lowest disc";

    // The lift comes down past the crate's feet, turns and lifts it.
    ASSERT_TRUE(stepUntil([&] { return player().getPosition().y > shore + 1.0f; }, 2 * kLiftRoundTrip))
        << "the lift never took the crate on";
    EXPECT_NEAR(player().getPosition().y, lift.getPosition().y, 1e-3f);
    walkTo(stop, 0.5f, GLFW_KEY_W, true);

    // Up to the top, where coin 8 waits, and down again on the disc.
    float highest = 0.0f;
    ASSERT_TRUE(stepUntil(
        [&] {
            highest = std::fmax(highest, player().getPosition().y);
            EXPECT_NEAR(player().getPosition().y, lift.getPosition().y, 1e-3f);
            return !lift.isMovingForward() && lift.getPosition().y < -0.9f;
        },
        kLiftRoundTrip));
    EXPECT_GT(highest, 19.9f);
    EXPECT_EQ(game.coinsCollected, 1) << "coin 8 at the top";

    walkTo(stop, 7.0f, GLFW_KEY_S, false);
    driver->stepHeadless(10, kFrame);
    const glm::vec3 off = player().getPosition();
    EXPECT_NEAR(off.y, game.terrain->heightAt(off.x, off.z), 1e-4f) << "back on the shore";
    EXPECT_FALSE(player().airborne);
    EXPECT_FALSE(player().hasDrowned());
}

TEST_F(PlatformStopsTest, TheCrateBoardsTheFerryAtOneLandingAndWalksOffAtTheOther) {
    MovingPlatform& ferry = *game.platformFerry;
    const glm::vec3 east(kFerryRun.x, kFerryRun.y, kFerryRun.z);
    const glm::vec3 west(kFerryRun.farEnd, kFerryRun.y, kFerryRun.z);
    standOnBeach(east, {1.0f, 0.0f}, 7.0f);
    walkTo(east, 3.5f, GLFW_KEY_W, true);
    EXPECT_GT(player().getPosition().y, kFerryRun.y);

    // The ferry has just left; it comes back, takes the crate on, and the crate walks aboard.
    ASSERT_TRUE(stepUntil([&] { return ferry.isCarrying(); }, 200.0)) << "the ferry never took the crate on";
    walkTo(ferry.getPosition(), 0.5f, GLFW_KEY_W, true);
    driver->stepHeadless(1, kFrame);
    EXPECT_NEAR(player().getPosition().y, kFerryRun.y, 1e-3f) << "aboard";

    // Across the bay to the west landing, on the disc all the way.
    ASSERT_TRUE(stepUntil(
        [&] {
            EXPECT_LT(horizontalDistance(player().getPosition(), ferry.getPosition()), kPlatformRadius);
            return ferry.getPosition().x < kFerryRun.farEnd + 0.3f;
        },
        100.0));
    // The ferry turns the crate as it spins; the mouse turns it to face the landing.
    face(-90.0f);
    EXPECT_NEAR(std::remainder(player().getRotation().y + 90.0f, 360.0f), 0.0f, 0.1f);
    walkTo(west, 7.0f, GLFW_KEY_W, false);
    driver->stepHeadless(10, kFrame);
    const glm::vec3 off = player().getPosition();
    EXPECT_LT(off.x, kFerryRun.farEnd - 5.0f);
    EXPECT_NEAR(off.y, game.terrain->heightAt(off.x, off.z), 1e-4f) << "on the west landing";
    EXPECT_FALSE(player().hasDrowned());
}

// The lift's round trip and the slide's are in the ratio 1 : 2, and both discs keep their
// travel in double precision: at every top of the lift the slide waits beside it or at its far
// end, also after nine hours of frames whose steps are read from a float clock.
TEST_F(PlatformStopsTest, TheSlideMeetsTheLiftAtEverySecondTopAfterHours) {
    MovingPlatform& lift = *game.platformLift;
    MovingPlatform& slide = *game.platformSlide;
    game.player->setPosition(glm::vec3(kPlayerStart.x, 0.0f, kPlayerStart.z));
    float lastClock = 0.0f;
    bool rising = lift.isMovingForward();
    int tops = 0;
    for (long frame = 1; frame <= 9L * 3600L * 30L; ++frame) {
        const float now = static_cast<float>(frame / 30.0);
        game.deltaTime = now - lastClock;
        lastClock = now;
        lift.update();
        slide.update();
        if (rising && !lift.isMovingForward()) {
            ++tops;
            const float x = slide.getPosition().x;
            const float besideLift = std::fabs(x - kSlideRun.x);
            const float atFarEnd = std::fabs(x - kSlideRun.farEnd);
            ASSERT_LT(std::fmin(besideLift, atFarEnd), 0.5f)
                << "top " << tops << " after " << now / 3600.0f << " h: slide at x = " << x;
            ASSERT_EQ(besideLift < atFarEnd, tops % 2 == 0) << "top " << tops;
        }
        rising = lift.isMovingForward();
    }
    EXPECT_GT(tops, 1900);
}
