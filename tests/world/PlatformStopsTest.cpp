// The discs' stops at the shore, played through the keys: the crate walks from the beach onto
// the lift and the ferry at any frame rate, rides and walks off again, waits on the marked
// places and is told when its disc comes; and the slide keeps meeting the lift after hours of
// frames.
#include "app/GameState.hpp"
#include "app/Overlays.hpp"
#include "render/Terrain.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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
        removeTheIslandsEyes();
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
    EXPECT_EQ(game.round.coinsCollected, 1) << "coin 8 at the top";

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

// A crate that jumps in place from a moving disc keeps the disc's motion in the air and lands
// back on it, jump after jump, on the ferry (which also spins), the lift and the slide.
TEST_F(PlatformStopsTest, JumpsInPlaceOnAMovingDiscLandBackOnIt) {
    struct Case {
        const char* name;
        MovingPlatform* disc;
        const PlatformRun& run;
        glm::vec3 standAt; // from the centre
    };
    const Case cases[] = {
        {"ferry", game.platformFerry, kFerryRun, {1.0f, 0.0f, 0.5f}},
        {"lift", game.platformLift, kLiftRun, {0.0f, 0.0f, 0.0f}},
        {"slide", game.platformSlide, kSlideRun, {0.0f, 0.0f, 0.0f}},
    };
    for (const double fps : {30.0, 10.0}) {
        const double frame = 1.0 / fps;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(fps)) + " fps");
            // Dropped onto the disc while it is under way, four seconds from either end.
            const auto underWay = [&] {
                const float along = c.disc->getPosition()[c.run.axis];
                const float start = std::array<float, 3>{c.run.x, c.run.y, c.run.z}[c.run.axis];
                const auto margin = static_cast<float>(4.0 * c.run.speed);
                return std::fabs(along - start) > margin && std::fabs(along - c.run.farEnd) > margin;
            };
            ASSERT_TRUE(stepUntil(underWay, 60.0, 0.25));
            player().setPosition(c.disc->getPosition() + c.standAt + glm::vec3(0.0f, 1.0f, 0.0f));
            player().airborne = false;
            player().verticalSpeed = 0.0f;
            driver->stepHeadless(static_cast<int>(fps / 2), frame);
            ASSERT_TRUE(c.disc->isCarrying());
            const float fromCentre = horizontalDistance(player().getPosition(), c.disc->getPosition());
            for (int jump = 1; jump <= 3; ++jump) {
                driver->tap(GLFW_KEY_SPACE);
                ASSERT_TRUE(stepUntil([&] { return player().airborne; }, 1.0, frame)) << "jump " << jump;
                ASSERT_TRUE(stepUntil([&] { return !player().airborne; }, 2.0, frame)) << "jump " << jump;
                driver->stepHeadless(2, frame);
                const glm::vec3 p = player().getPosition();
                EXPECT_NEAR(horizontalDistance(p, c.disc->getPosition()), fromCentre, 0.02f)
                    << "jump " << jump;
                EXPECT_NEAR(p.y, c.disc->getPosition().y, 1e-3f) << "jump " << jump << " lands on the disc";
                EXPECT_FALSE(player().hasDrowned());
            }
        }
    }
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
        game.timing.deltaTime = now - lastClock;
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
    EXPECT_GE(tops, static_cast<int>(9.0 * 3600.0 / kLiftRoundTrip) - 1);
}

namespace {

// A stop with a waiting place: its disc, the disc's centre at the stop, the place.
struct WaitingStop {
    const char* name;
    MovingPlatform* disc;
    glm::vec3 stop;
    GroundPoint place;
};

std::vector<WaitingStop> waitingStops() {
    return {
        {"lift shore", game.platformLift, {kLiftRun.x, kLiftRun.farEnd, kLiftRun.z}, kLiftWaitingPlace},
        {"east ferry landing",
         game.platformFerry,
         {kFerryRun.x, kFerryRun.y, kFerryRun.z},
         kEastLandingWaitingPlace},
        {"west ferry landing",
         game.platformFerry,
         {kFerryRun.farEnd, kFerryRun.y, kFerryRun.z},
         kWestLandingWaitingPlace},
    };
}

class WaitingPlacesTest : public PlatformStopsTest {
protected:
    // The discs alone run on in whole seconds (the crate parked at the start) until the disc is
    // about to come to the stop: on its way there, less than six units from it.
    void untilArriving(const WaitingStop& at) {
        park();
        const auto distance = [&] { return glm::distance(at.disc->getPosition(), at.stop); };
        while (distance() < 8.0f || at.disc->isWaiting()) {
            runDiscs(0.5f);
        }
        while (distance() > 6.0f) {
            runDiscs(0.25f);
        }
    }

    void park() {
        player().setPosition(glm::vec3(kPlayerStart.x, game.terrain->heightAt(kPlayerStart.x, kPlayerStart.z),
                                       kPlayerStart.z));
    }

    static void runDiscs(float seconds) {
        game.timing.deltaTime = seconds;
        for (MovingPlatform* disc : {game.platformFerry, game.platformLift, game.platformSlide}) {
            disc->update();
        }
    }

    // The crate put down there; the discs see it there without a moment passing, so that its
    // next step starts there.
    void standStill(glm::vec3 at, float headingDegrees) {
        player().setPosition(glm::vec3(at.x, game.terrain->heightAt(at.x, at.z), at.z));
        player().setRotation(glm::vec3(0.0f, headingDegrees, 0.0f));
        player().airborne = false;
        player().verticalSpeed = 0.0f;
        runDiscs(0.0f);
    }

    // Whether the crate rides the disc: on its surface, wholly on it, once the disc has waited at
    // the stop and gone two units on.
    bool ridesAway(const WaitingStop& at, double frame) {
        bool waited = false;
        const bool away = stepUntil(
            [&] {
                waited = waited || at.disc->isWaiting();
                return waited && !at.disc->isWaiting() &&
                       glm::distance(at.disc->getPosition(), at.stop) > 2.0f;
            },
            15.0, frame);
        const glm::vec3 p = player().getPosition();
        return away && horizontalDistance(p, at.disc->getPosition()) <= kPlatformRadius - 1.5f &&
               std::fabs(p.y - at.disc->getPosition().y) < 1e-3f && !player().hasDrowned();
    }
};

} // namespace

// A crate waiting anywhere on the marked place beside a stop, facing any way, is carried away
// by the disc that comes, whatever moment of a frame it comes at.
TEST_F(WaitingPlacesTest, ACrateWaitingOnTheMarkIsCarriedAwayAtEveryArrivalMoment) {
    constexpr int kMoments = 20;
    for (const WaitingStop& at : waitingStops()) {
        for (const double fps : {30.0, 10.0}) {
            SCOPED_TRACE(std::string(at.name) + " at " + std::to_string(static_cast<int>(fps)) + " fps");
            const double frame = 1.0 / fps;
            int carried = 0;
            for (int moment = 0; moment < kMoments; ++moment) {
                untilArriving(at);
                // The disc comes at a later point of a frame each time.
                runDiscs(static_cast<float>(frame * moment / kMoments));
                // Anywhere within a unit of the place's middle, facing any way.
                const float a = 2.3999632f * static_cast<float>(moment); // the golden angle
                const float r = std::sqrt((moment + 0.5f) / kMoments);
                standStill(glm::vec3(at.place.x + r * std::cos(a), 0.0f, at.place.z + r * std::sin(a)),
                           37.0f * static_cast<float>(moment));
                const bool rides = ridesAway(at, frame);
                EXPECT_TRUE(rides) << "moment " << moment << ": the crate at " << player().getPosition().x
                                   << ", " << player().getPosition().z;
                carried += rides ? 1 : 0;
            }
            std::printf("%s, %.0f fps: %d of %d arrival moments carried the waiting crate away\n", at.name,
                        fps, carried, kMoments);
        }
    }
}

// Walking from eight units up the shore onto a disc that waits at its stop: it works for every
// start from the disc's arrival until the crate could no longer reach it before it leaves.
TEST_F(WaitingPlacesTest, WalkingOntoAWaitingDiscWorksWhileItWaits) {
    const double frame = 1.0 / 30.0;
    for (const WaitingStop& at : waitingStops()) {
        SCOPED_TRACE(at.name);
        const glm::vec2 landward = glm::normalize(glm::vec2(at.place.x - at.stop.x, at.place.z - at.stop.z));
        const float facing = std::atan2(-landward.x, -landward.y) * 57.29578f;
        const double wait = at.disc == game.platformLift ? kLiftRun.pauseAtFarEnd : kFerryRun.pauseAtStart;
        // From eight units out the crate is wholly on the disc in about half a second.
        for (double start = 0.0; start <= wait - 0.6; start += 0.25) {
            SCOPED_TRACE("starting " + std::to_string(start) + " s after the disc came");
            untilArriving(at);
            ASSERT_TRUE(stepUntil([&] { return at.disc->isWaiting(); }, 10.0, frame));
            driver->stepHeadless(static_cast<int>(std::lround(start / frame)), frame);
            standStill(at.stop + glm::vec3(landward.x, 0.0f, landward.y) * 8.0f, facing);
            driver->press(GLFW_KEY_W);
            stepUntil(
                [&] { return horizontalDistance(player().getPosition(), at.disc->getPosition()) < 1.0f; },
                2.0, frame);
            driver->release(GLFW_KEY_W);
            EXPECT_TRUE(ridesAway(at, frame));
        }
    }
}

// Every second top of the lift the slide waits beside it: a crate on the lift that starts to
// walk across to the slide within a window of more than a second ends up riding the slide.
TEST_F(WaitingPlacesTest, FromTheLiftTheCrateStepsAcrossToTheSlideForMoreThanASecond) {
    MovingPlatform& lift = *game.platformLift;
    MovingPlatform& slide = *game.platformSlide;
    const double meetingsApart = 2.0 * kLiftRoundTrip;
    // The discs' own time, and when the slide first comes back to wait beside the lift.
    double discTime = 0.0;
    const auto run = [&](double seconds) {
        for (; seconds > 1e-9; seconds -= 1.0) {
            runDiscs(static_cast<float>(std::min(seconds, 1.0)));
            discTime += std::min(seconds, 1.0);
        }
    };
    park();
    while (!(slide.isWaiting() && slide.getPosition().x > kSlideRun.x - 0.5f)) {
        run(0.01);
    }
    const double firstMeeting = discTime - 0.005;
    int meeting = 0;
    for (const double fps : {30.0, 10.0}) {
        const double frame = 1.0 / fps;
        double longest = 0.0;
        double current = 0.0;
        for (double offset = -2.0; offset <= kSlidePause + 0.6; offset += 0.1) {
            ++meeting;
            // A second before the moment, the crate is put on the lift's middle.
            park();
            run(firstMeeting + meeting * meetingsApart + offset - 1.0 - discTime);
            player().setPosition(lift.getPosition() + glm::vec3(0.0f, 1.0f, 0.0f)); // dropped onto it
            player().setRotation(glm::vec3(0.0f, -90.0f, 0.0f));                    // facing the slide
            player().airborne = false;
            player().verticalSpeed = 0.0f;
            driver->stepHeadless(static_cast<int>(std::lround(1.0 / frame)), frame);
            discTime += 1.0;
            ASSERT_TRUE(lift.isCarrying()) << "a second before " << offset << " s from the meeting";
            driver->press(GLFW_KEY_W);
            double walked = 0.0;
            while (walked < 2.0 && horizontalDistance(player().getPosition(), slide.getPosition()) > 1.0f) {
                driver->stepHeadless(1, frame);
                walked += frame;
            }
            driver->release(GLFW_KEY_W);
            driver->stepHeadless(static_cast<int>(std::lround(1.5 / frame)), frame);
            discTime += walked + 1.5;
            const glm::vec3 p = player().getPosition();
            const bool onTheSlide = slide.isCarrying() && std::fabs(p.y - slide.getPosition().y) < 1e-3f &&
                                    horizontalDistance(p, slide.getPosition()) < kPlatformRadius;
            current = onTheSlide ? current + 0.1 : 0.0;
            longest = std::max(longest, current);
        }
        std::printf("%.0f fps: the step across works for %.1f s at a meeting\n", fps, longest);
        EXPECT_GE(longest, 1.0) << fps << " fps";
    }
}

namespace {

// Whether some corner of the crate reaches over the disc's rim.
bool overTheRim(Player& crate, const MovingPlatform& disc) {
    for (const glm::vec4& corner : crate.footprint()) {
        if (horizontalDistance(glm::vec3(corner), disc.getPosition()) < disc.getRadius()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Walking straight onto a disc that waits at its stop boards it from every start distance up
// the shore, at any frame rate: the step that takes the crate's footprint over the rim counts
// wherever in the step it happens.
TEST_F(WaitingPlacesTest, WalkingOntoAWaitingDiscBoardsAtEveryFrameRate) {
    for (const WaitingStop& at : waitingStops()) {
        const glm::vec2 landward = glm::normalize(glm::vec2(at.place.x - at.stop.x, at.place.z - at.stop.z));
        const float facing = std::atan2(-landward.x, -landward.y) * 57.29578f;
        for (const double fps : {5.0, 10.0, 30.0, 60.0}) {
            const double frame = 1.0 / fps;
            const float step = Player::walkingSpeed * static_cast<float>(frame);
            int boarded = 0;
            for (int i = 0; i < 24; ++i) {
                const float distance = 5.0f + 0.2f * static_cast<float>(i);
                SCOPED_TRACE(std::string(at.name) + " at " + std::to_string(static_cast<int>(fps)) +
                             " fps from " + std::to_string(distance));
                untilArriving(at);
                ASSERT_TRUE(stepUntil([&] { return at.disc->isWaiting(); }, 10.0, frame));
                standStill(at.stop + glm::vec3(landward.x, 0.0f, landward.y) * distance, facing);
                driver->press(GLFW_KEY_W);
                stepUntil(
                    [&] {
                        return horizontalDistance(player().getPosition(), at.disc->getPosition()) <=
                               std::fmax(1.0f, 0.5f * step + 0.05f);
                    },
                    2.0, frame);
                driver->release(GLFW_KEY_W);
                driver->stepHeadless(2, frame);
                const glm::vec3 p = player().getPosition();
                const bool onTheDisc = at.disc->isCarrying() && overTheRim(player(), *at.disc) &&
                                       std::fabs(p.y - at.disc->getPosition().y) < 1e-3f;
                EXPECT_TRUE(onTheDisc) << "the crate at " << p.x << ", " << p.y << ", " << p.z;
                boarded += onTheDisc ? 1 : 0;
            }
            std::printf("%s, %.0f fps: %d of 24 start distances boarded\n", at.name, fps, boarded);
        }
    }
}

// A crate that stands on the waiting place is taken aboard; walking away meanwhile, whether at
// once or after the disc has led it in a while, cancels that. In every frame the crate stands
// over the disc or on the ground (or falls to it): it is never carried beside the disc, up the
// lift or round the ferry. It ends on the shore and the disc leaves without it.
TEST_F(WaitingPlacesTest, WalkingAwayFromADiscThatTakesTheCrateAboardLeavesItOnTheGround) {
    const std::vector<WaitingStop> stops = waitingStops();
    for (const WaitingStop& at : {stops[0], stops[1]}) {
        const glm::vec2 landward = glm::normalize(glm::vec2(at.place.x - at.stop.x, at.place.z - at.stop.z));
        const float awayFromTheDisc = std::atan2(landward.x, landward.y) * 57.29578f;
        for (const double fps : {5.0, 30.0}) {
            const double frame = 1.0 / fps;
            for (const double ledFor : {0.0, 0.1, 0.3}) {
                SCOPED_TRACE(std::string(at.name) + " at " + std::to_string(static_cast<int>(fps)) +
                             " fps, led in for " + std::to_string(ledFor) + " s");
                untilArriving(at);
                ASSERT_TRUE(stepUntil([&] { return at.disc->isWaiting(); }, 10.0, frame));
                standStill(glm::vec3(at.place.x, 0.0f, at.place.z), awayFromTheDisc);
                ASSERT_TRUE(stepUntil([&] { return at.disc->isBoarding(); }, 1.0, frame));
                driver->stepHeadless(static_cast<int>(std::lround(ledFor / frame)), frame);
                driver->press(GLFW_KEY_W);
                for (double t = 0.0; t < 6.0; t += frame) {
                    driver->stepHeadless(1, frame);
                    const glm::vec3 p = player().getPosition();
                    const float ground = game.terrain->heightAt(p.x, p.z);
                    ASSERT_TRUE(overTheRim(player(), *at.disc) || player().airborne || p.y <= ground + 1e-3f)
                        << t << " s after walking away: the crate at " << p.x << ", " << p.y << ", " << p.z
                        << " beside the disc at " << at.disc->getPosition().x << ", "
                        << at.disc->getPosition().y << ", " << at.disc->getPosition().z;
                }
                driver->release(GLFW_KEY_W);
                driver->stepHeadless(2, frame);
                const glm::vec3 p = player().getPosition();
                EXPECT_GT(horizontalDistance(p, at.stop), 20.0f) << "walked away up the shore";
                EXPECT_NEAR(p.y, game.terrain->heightAt(p.x, p.z), 1e-3f);
                EXPECT_FALSE(at.disc->isCarrying());
                EXPECT_FALSE(player().hasDrowned());
            }
        }
    }
}

// A crate that rode a disc to its stop, stepped off, left the mark and came back onto it while
// the disc still waits is taken aboard again.
TEST_F(WaitingPlacesTest, ACrateThatRodeInAndCameBackOntoTheMarkIsTakenAboardAgain) {
    const std::vector<WaitingStop> stops = waitingStops();
    for (const WaitingStop& at : {stops[0], stops[1]}) {
        SCOPED_TRACE(at.name);
        const glm::vec2 landward = glm::normalize(glm::vec2(at.place.x - at.stop.x, at.place.z - at.stop.z));
        untilArriving(at);
        player().setPosition(at.disc->getPosition() + glm::vec3(0.0f, 0.5f, 0.0f));
        player().airborne = false;
        player().verticalSpeed = 0.0f;
        ASSERT_TRUE(stepUntil([&] { return at.disc->isWaiting(); }, 10.0));
        ASSERT_TRUE(at.disc->isCarrying()) << "rode in";
        face(std::atan2(landward.x, landward.y) * 57.29578f);
        walkTo(at.stop, kWaitingPlaceDistance + kWaitingPlaceRadius + 0.5f, GLFW_KEY_W, false);
        walkTo(at.stop, kWaitingPlaceDistance, GLFW_KEY_S, true);
        ASSERT_TRUE(at.disc->isWaiting());
        EXPECT_TRUE(stepUntil([&] { return at.disc->isBoarding(); }, 0.2)) << "taken aboard again";
        EXPECT_TRUE(ridesAway(at, kFrame));
    }
}

// While the crate stands on a waiting place, the screen says in whole seconds when the disc
// comes ("Ferry: 42 s") and the ring on the mark fills: the number counts down to the disc's
// real arrival, which it never misses by a second, and the ring is full when the disc waits.
TEST_F(WaitingPlacesTest, TheWaitDisplayCountsDownToTheDiscsRealArrival) {
    const double frame = 0.25;
    const auto shown = [](const std::string& name) {
        for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
            if (line.text.rfind(name + ": ", 0) == 0) {
                return line.text.substr(name.size() + 2);
            }
        }
        return std::string();
    };
    for (const WaitingStop& at : waitingStops()) {
        const std::string name = at.disc == game.platformLift ? "Lift" : "Ferry";
        const int end = at.disc->waitingPlaceUnder(glm::vec3(at.place.x, 0.0f, at.place.z));
        ASSERT_GE(end, 0) << at.name;
        for (const double later : {0.0, 7.3, 61.9}) {
            SCOPED_TRACE(std::string(at.name) + ", " + std::to_string(later) + " s later");
            // From the moment the disc leaves the stop, and later.
            untilArriving(at);
            ASSERT_TRUE(stepUntil([&] { return at.disc->isWaiting(); }, 10.0, frame));
            ASSERT_TRUE(stepUntil([&] { return !at.disc->isWaiting(); }, 10.0, frame));
            runDiscs(static_cast<float>(later));
            standStill(glm::vec3(at.place.x, 0.0f, at.place.z), 0.0f);
            EXPECT_EQ(shown("Ferry" == name ? "Lift" : "Ferry"), "") << "only the disc of this place";
            const std::string first = shown(name);
            int number = 0;
            ASSERT_EQ(std::sscanf(first.c_str(), "%d s", &number), 1) << "\"" << first << "\"";
            double waited = 0.0;
            float fill = at.disc->ringFill(end);
            int counted = number;
            const auto arrived = [&] {
                return at.disc->isWaiting() && glm::distance(at.disc->getPosition(), at.stop) < 0.01f;
            };
            while (!arrived() && waited < 400.0) {
                driver->stepHeadless(1, frame);
                waited += frame;
                EXPECT_GE(at.disc->ringFill(end), fill) << "the ring fills as the disc comes";
                fill = at.disc->ringFill(end);
                int now = 0;
                if (!arrived() && std::sscanf(shown(name).c_str(), "%d s", &now) == 1) {
                    EXPECT_LE(now, counted) << "counted down";
                    counted = now;
                }
            }
            ASSERT_TRUE(arrived());
            // The disc came within the last frame: `waited` is at most a frame after it.
            EXPECT_GT(waited, number - 1.0) << "shown " << first;
            EXPECT_LE(waited - frame, number) << "shown " << first;
            EXPECT_EQ(at.disc->ringFill(end), 1.0f);
            // The disc may have led the crate off the mark already; back on it, it is told so.
            standStill(glm::vec3(at.place.x, 0.0f, at.place.z), 0.0f);
            driver->stepHeadless(1, 0.01);
            EXPECT_EQ(shown(name), "here");
        }
    }
}
