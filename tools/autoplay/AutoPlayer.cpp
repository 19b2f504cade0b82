/*
 * Plays the game through the driver as a scripted player on a fixed route of legs: walking to
 * points, arriving exactly at waiting places, boarding and riding the ferry, lift and slide, and
 * walking on to the boat. Each frame, play() first records a picture of the eye cones and the
 * crate. It then asks plan() for an intent from the current leg and judges that intent against the
 * picture one reaction time old. From that judgement it hides, waits or acts, through keyboard and
 * mouse or a gamepad. It then steps the game one frame, logs coins, path samples and pictures, and
 * stops on a win, a loss or the time limit with a written reason.
 */
#include "tools/autoplay/AutoPlayer.hpp"

#include "app/GameState.hpp"
#include "app/Gamepad.hpp"
#include "render/SpotLight.hpp"
#include "render/Terrain.hpp"
#include "tools/driver/GameDriver.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRadiansPerPixel = 0.001f; // the game turns the crate this much per pixel
constexpr float kWalkingSpeed = Player::walkingSpeed;
// The cones are widened by the senses' margin before the crate walks into them, and by this much
// more before it comes out of hiding: what the crate will do this frame is known only up to the
// ground's and the discs' small motions.
constexpr float kUnhideExtraMargin = 2.0f;

// The pad the scripted player plays with.
constexpr int kPad = 0;

// Close enough to a disc's centre that the whole crate stands on it, whichever way it faces.
constexpr float kAboard = kPlatformRadius - 1.5f;

// Walk ends within a step of its point; Exact lands on it and turns to a heading; Board and the
// Ride kinds wait on the discs' states.
enum class LegKind { Walk, Exact, Board, RideFerry, RideLift, RideSlide };

// Board and Ride legs ignore x and z. Board compares name to "ferry" to choose its disc, so the
// name is not only for the log.
struct Leg {
    LegKind kind;
    float x;
    float z;
    const char* name;
    float heading = 0.0f; // degrees, faced after an exact arrival
};

// Played strictly in order by the leg index. Each Exact leg is followed by the Board leg of its
// disc, and RideLift must come before RideSlide.
const Leg kRoute[] = {
    {LegKind::Walk, 35, -148, "eastern road"},
    {LegKind::Walk, 62, -160, "eastern road"},
    {LegKind::Walk, 84, -165, "coin 4"},
    {LegKind::Walk, 108, -142, "eastern road"},
    {LegKind::Walk, 116, -110, "eastern road"},
    {LegKind::Walk, 115, -74, "coin 3"},
    {LegKind::Walk, 140, -52, "eastern road"},
    {LegKind::Walk, 168, -28, "eastern road"},
    {LegKind::Walk, 187, 4, "coin 2"},
    {LegKind::Walk, 180, 30, "coin 1"},
    {LegKind::Walk, 172, 68, "east arm"},
    {LegKind::Walk, 160, 104, "east arm"},
    {LegKind::Walk, 153, 132, "east ferry landing"},
    {LegKind::Exact, kEastLandingWaitingPlace.x, kEastLandingWaitingPlace.z,
     "waiting place at the east landing", -90.0f},
    {LegKind::Board, 0, 0, "ferry"},
    {LegKind::RideFerry, 0, 0, "ferry"},
    {LegKind::Walk, kFerryRun.farEnd - 9.0f, kFerryRun.z, "west ferry landing"},
    {LegKind::Walk, -162, 114, "west arm"},
    {LegKind::Walk, -180, 80, "coin 7"},
    {LegKind::Walk, -162, 30, "west arm"},
    {LegKind::Walk, -139, -14, "coin 6"},
    {LegKind::Walk, -122, -70, "western road"},
    {LegKind::Walk, -104, -112, "western road"},
    {LegKind::Walk, -85, -140, "western road"},
    {LegKind::Walk, -59, -159, "coin 5"},
    {LegKind::Walk, -30, -152, "western road"},
    {LegKind::Walk, -5, -135, "camp"},
    {LegKind::Walk, -3, -125, "path to the lift"},
    {LegKind::Walk, -1, -112, "path to the lift"},
    {LegKind::Exact, kLiftWaitingPlace.x, kLiftWaitingPlace.z, "waiting place at the lift shore", 0.0f},
    {LegKind::Board, 0, 0, "lift"},
    {LegKind::RideLift, 0, 0, "lift"},
    {LegKind::RideSlide, 0, 0, "slide"},
    {LegKind::Walk, kSlideRun.farEnd, kSlideRun.z - 9.0f, "under the slide's far end"},
    {LegKind::Walk, -80, -114, "south shore of the bay"},
    {LegKind::Walk, -40, -113, "south shore of the bay"},
    {LegKind::Walk, -10, -112, "south shore of the bay"},
    {LegKind::Walk, 2, -111, "south shore of the bay, clear of the lift's waiting place"},
    {LegKind::Walk, 9, -104, "Boat Point"},
    {LegKind::Walk, 9, -98, "the boat"},
};
constexpr int kLegs = sizeof(kRoute) / sizeof(kRoute[0]);

// Ignores height; b.y holds the world z.
float horizontalDistance(glm::vec3 a, glm::vec2 b) {
    return std::hypot(a.x - b.x, a.z - b.y);
}

// Wraps into -pi..pi so turns take the short way: 3pi/2 becomes -pi/2.
float wrapAngle(float a) {
    return std::remainder(a, 2.0f * kPi);
}

glm::vec2 flat(glm::vec3 p) {
    return {p.x, p.z};
}

std::string place(glm::vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

// Compares the cosine of the angle between the axis and the direction from the eye to the point
// with the cosine of the outer angle plus the margin. The axis must be unit length.
bool insideCone(const Eye& eye, glm::vec3 axis, glm::vec3 point, float marginDegrees) {
    const float limit = std::cos((eye.getLight().outerAngle + marginDegrees) * kPi / 180.0f);
    return glm::dot(axis, glm::normalize(point - eye.getPosition())) >= limit;
}

} // namespace

// Uses each eye's live direction, not a remembered one. It reports the first eye in order whose
// cone holds the point; eyeIndex may be null.
bool seenByAnEye(glm::vec3 point, float marginDegrees, int* eyeIndex) {
    for (size_t i = 0; i < game.eyes.size(); ++i) {
        const Eye& eye = *game.eyes[i];
        if (insideCone(eye, glm::normalize(eye.getLight().direction), point, marginDegrees)) {
            if (eyeIndex) {
                *eyeIndex = static_cast<int>(i);
            }
            return true;
        }
    }
    return false;
}

AutoPlayer::AutoPlayer(GameDriver& driver, double frameSeconds, bool drawFrames, PlayerSenses senses,
                       PlayerControls controls)
    : driver(driver), frameSeconds(frameSeconds), drawFrames(drawFrames), senses(senses), controls(controls) {
}

// Uses the remembered axes with the eyes' current positions, which holds only because the apexes
// never move. Only indices present in both lists are checked.
bool AutoPlayer::insideCones(const Picture& cones, glm::vec3 point, float marginDegrees, int* eye) {
    for (size_t i = 0; i < cones.axes.size() && i < game.eyes.size(); ++i) {
        if (insideCone(*game.eyes[i], cones.axes[i], point, marginDegrees)) {
            if (eye) {
                *eye = static_cast<int>(i);
            }
            return true;
        }
    }
    return false;
}

// The eyes' apexes never move; what the player remembers of a moment is where each points and
// where the crate stands.
void AutoPlayer::rememberPicture() {
    Picture now{driver.getClock(), {}, game.player->getPosition()};
    for (const Eye* eye : game.eyes) {
        now.axes.push_back(glm::normalize(eye->getLight().direction));
    }
    // Keeps at least two pictures. The front is dropped only while the second is already too old,
    // so the newest picture at or before the reaction-delayed time is never lost. At 60 frames per
    // second with a 0.2 s reaction, the cut-off is 0.233 s ago.
    picturesSeen.push_back(std::move(now));
    // Older pictures than the one the player sees a frame ago are of no more use.
    const double oldestSeen = driver.getClock() - senses.reactionSeconds - 2.0 * frameSeconds;
    while (picturesSeen.size() > 2 && picturesSeen[1].clock <= oldestSeen) {
        picturesSeen.pop_front();
    }
}

// Returns the newest picture taken at or before the reaction time ago, with 1e-9 of slack for
// double rounding. With no reaction time this is the picture just taken.
const AutoPlayer::Picture& AutoPlayer::pictureSeenAt(double clock) const {
    const double seen = clock - senses.reactionSeconds + 1e-9;
    for (auto view = picturesSeen.rbegin(); view != picturesSeen.rend(); ++view) {
        if (view->clock <= seen) {
            return *view;
        }
    }
    return picturesSeen.front(); // before the run began the player saw the island as at its start
}

float AutoPlayer::stepLength() const {
    // The frame takes its step between clock readings in double precision.
    return kWalkingSpeed * static_cast<float>(frameSeconds);
}

void AutoPlayer::note(const std::string& text) {
    result.log.push_back({driver.getClock() - startClock, result.frames, text});
}

// Turns by moving the cursor: 0.1 radian left moves it 100 pixels towards lower x. The rotation
// arrives in degrees and is converted first.
void AutoPlayer::face(float heading) {
    const float current = game.player->getRotation().y * kPi / 180.0f;
    const float turn = wrapAngle(heading - current);
    if (std::fabs(turn) < 1e-4f) {
        return;
    }
    if (!cursorPlaced) {
        // The game's first cursor event only places the cursor.
        driver.moveCursor(cursorX, 0.0);
        cursorPlaced = true;
    }
    cursorX -= turn / kRadiansPerPixel;
    driver.moveCursor(cursorX, 0.0);
}

AutoPlayer::Intent AutoPlayer::walkTowards(glm::vec2 target) {
    const glm::vec3 p = game.player->getPosition();
    // Heading 0 faces +z, matching the sin and cos used for the step ahead in play(). This intent
    // walks and turns.
    return {true, std::atan2(target.x - p.x, target.y - p.z), true};
}

// Walks so that the crate's centre ends exactly on the target: straight on while it is far,
// then two equal steps along the sides of an isosceles triangle over the rest.
bool AutoPlayer::arriveExactly(glm::vec2 target, Intent& intent) {
    const glm::vec3 p = game.player->getPosition();
    const float d = horizontalDistance(p, target);
    const float step = stepLength();
    if (d < 0.03f) {
        return true;
    }
    const float bearing = std::atan2(target.x - p.x, target.y - p.z);
    if (std::fabs(d - step) < 0.01f || d > 2.0f * step) {
        intent = {true, bearing, true};
    } else {
        intent = {true, bearing + std::acos(d / (2.0f * step)), true};
    }
    return false;
}

// When a leg completes, next() notes it, advances the leg, resets the phase and plans again.
// Several legs can therefore finish in one frame, and the intent returned belongs to the first leg
// still open. Past the last leg it returns an empty intent.
AutoPlayer::Intent AutoPlayer::plan() {
    if (leg >= kLegs) {
        return {};
    }
    const Leg& l = kRoute[leg];
    const glm::vec3 p = game.player->getPosition();
    const glm::vec3 ferry = game.platformFerry->getPosition();
    const glm::vec3 lift = game.platformLift->getPosition();
    const glm::vec3 slide = game.platformSlide->getPosition();
    // Close enough to a disc's centre to stand well inside its rim; a step shorter would
    // only overshoot it.
    const float nearCentre = std::fmax(0.5f, stepLength());
    auto next = [&](const std::string& text) {
        if (!text.empty()) {
            note(text);
        }
        ++leg;
        phase = 0;
        return plan();
    };
    switch (l.kind) {
    case LegKind::Walk:
        // Reached within one step, or 0.8 when steps are shorter.
        if (horizontalDistance(p, {l.x, l.z}) <= std::fmax(stepLength(), 0.8f)) {
            return next("");
        }
        return walkTowards({l.x, l.z});
    case LegKind::Exact: {
        Intent intent;
        if (!arriveExactly({l.x, l.z}, intent)) {
            return intent;
        }
        const float heading = l.heading * kPi / 180.0f;
        // Having arrived, the crate turns in place to the leg's heading, within 0.002 radian,
        // without walking.
        if (std::fabs(wrapAngle(heading - game.player->getRotation().y * kPi / 180.0f)) > 0.002f) {
            return {false, heading, true};
        }
        return next("waits at the " + std::string(l.name) + " " + place(p));
    }
    case LegKind::Board: {
        // The crate stands on the waiting place until the disc comes, waits and walks it aboard.
        const MovingPlatform& disc =
            std::string(l.name) == "ferry" ? *game.platformFerry : *game.platformLift;
        const glm::vec3 centre = disc.getPosition();
        // Aboard once the disc has stopped boarding and the crate stands within kAboard of its
        // centre at its height, within 0.05. Until then the crate stands still.
        if (!disc.isBoarding() && horizontalDistance(p, flat(centre)) <= kAboard &&
            std::fabs(p.y - centre.y) < 0.05f) {
            return next("rides the " + std::string(l.name) + " " + place(p));
        }
        return {};
    }
    case LegKind::RideFerry:
        // Ends when the ferry waits within 0.6 of its far end.
        if (game.platformFerry->isWaiting() && ferry.x <= kFerryRun.farEnd + 0.6f) {
            return next("leaves the ferry at the west landing " + place(p));
        }
        return {};
    case LegKind::RideLift:
        // Phase 0 waits until the lift is at the top and the slide is waiting beside it. Phase 1
        // walks to the slide's centre and survives later frames, so the step across is noted only
        // once.
        if (phase == 0) {
            // At the top, with the slide waiting beside it: step across.
            if (game.platformLift->isWaiting() && lift.y > kSlideRun.y + 1.0f &&
                game.platformSlide->isWaiting() && slide.x > kSlideRun.x - 0.5f) {
                phase = 1;
                note("steps across from the lift to the slide " + place(p));
            } else {
                return {};
            }
        }
        if (horizontalDistance(p, flat(slide)) <= nearCentre && std::fabs(p.y - slide.y) < 0.05f) {
            return next("rides the slide " + place(p));
        }
        return walkTowards(flat(slide));
    case LegKind::RideSlide:
        // The crate rides the slide until it reaches the far end and all the coins needed are
        // taken.
        if (slide.x <= kSlideRun.farEnd + 0.4f && game.round.coinsCollected >= kCoinsNeeded) {
            return next("steps off the slide's far end " + place(p));
        }
        return {};
    }
    return {};
}

namespace {

// Sticks centred, triggers out, nothing pressed.
GLFWgamepadstate restingPad() {
    GLFWgamepadstate pad{};
    pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    return pad;
}

} // namespace

// mostInAFrame is the turn a full push gives in one frame. A turn needing half of that pushes 0.5,
// and the stick is set to the dead zone plus half of what lies beyond it. The heading is advanced
// by the turn the push will give, so the walk below is aimed relative to where the crate will
// face.
void AutoPlayer::actWithPad(const Intent& intent) {
    GLFWgamepadstate pad = restingPad();
    float heading = game.player->getRotation().y * kPi / 180.0f;
    if (intent.turn) {
        // Pushed right, the stick turns the crate to its right, which lowers its heading.
        const float turn = wrapAngle(intent.heading - heading);
        const float mostInAFrame =
            padControls::turnRadiansPerSecond * game.lookSpeed * static_cast<float>(frameSeconds);
        if (std::fabs(turn) >= 1e-4f) {
            const float push = std::fmin(std::fabs(turn) / mostInAFrame, 1.0f);
            // The game leaves the dead zone out of the push.
            const float stick = padControls::deadZone + push * (1.0f - padControls::deadZone);
            pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = turn > 0.0f ? -stick : stick;
            heading += std::copysign(push * mostInAFrame, turn);
        }
    }
    if (intent.walk) {
        // The pad turns the crate before it walks: the walk is along the heading after the turn.
        const float across = intent.heading - heading;
        // A target at a higher heading lies to the crate's left, so the stick goes to negative x.
        // Straight ahead sets y to -1, up in GLFW's axes.
        pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = -std::sin(across);
        pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -std::cos(across);
    }
    driver.setGamepad(pad, kPad);
}

// On the pad, the bumper is sent in a resting pad, so sticks and triggers rest while hiding.
// Otherwise the right mouse button is held.
void AutoPlayer::hide(bool hidden) {
    hiding = hidden;
    if (controls == PlayerControls::Gamepad) {
        GLFWgamepadstate pad = restingPad();
        pad.buttons[GLFW_GAMEPAD_BUTTON_LEFT_BUMPER] = hidden ? GLFW_PRESS : GLFW_RELEASE;
        driver.setGamepad(pad, kPad);
    } else if (hidden) {
        driver.pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    } else {
        driver.releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    }
}

void AutoPlayer::stopWalking() {
    if (controls == PlayerControls::Gamepad) {
        driver.setGamepad(restingPad(), kPad);
    } else {
        driver.release(GLFW_KEY_W);
    }
}

void AutoPlayer::act(const Intent& intent) {
    if (controls == PlayerControls::Gamepad) {
        actWithPad(intent);
        return;
    }
    if (intent.turn) {
        face(intent.heading);
    }
    if (intent.walk) {
        driver.press(GLFW_KEY_W);
    } else {
        driver.release(GLFW_KEY_W);
    }
}

// Runs until the game clock has advanced timeLimit seconds from the start, a win, or a loss. A
// positive stopAfterCoins counts reaching that many coins as a win. onFrame is called after every
// frame and may be null.
PlayResult AutoPlayer::play(double timeLimit, int stopAfterCoins, void (*onFrame)()) {
    result = {};
    startClock = driver.getClock();
    note("starts at program time " + std::to_string(startClock) + " s, " +
         std::to_string(1.0 / frameSeconds) + " frames per second");
    int coins = game.round.coinsCollected;
    const float walkMargin = senses.marginDegrees;
    const float unhideMargin = senses.marginDegrees + kUnhideExtraMargin;
    picturesSeen.clear();
    if (controls == PlayerControls::Gamepad && !game.gamepad.connected[kPad]) {
        driver.connectGamepad(kPad);
    }
    while (driver.getClock() - startClock < timeLimit) {
        // The island as the frame's moves are judged (the eyes turn only after the eye test), and
        // as the player sees it, a reaction time late: the cones and the crate of that moment.
        rememberPicture();
        const Picture& seen = pictureSeenAt(driver.getClock());
        const glm::vec3 p = seen.crate;
        Intent intent = plan();
        int eye = -1;
        auto stepAhead = [&](const Intent& towards) {
            const float step = stepLength();
            glm::vec3 ahead =
                p + glm::vec3(std::sin(towards.heading) * step, 0.0f, std::cos(towards.heading) * step);
            // The probe is never lower than the crate, so a step across a disc or the sea is not
            // judged from below.
            ahead.y = std::fmax(p.y, game.terrain->heightAt(ahead.x, ahead.z));
            return ahead;
        };
        // While hiding, the crate comes out only when the remembered cones, widened further, clear
        // it. The planned intent is dropped meanwhile, though plan() has already run and may have
        // finished legs.
        if (hiding) {
            if (!insideCones(seen, p, unhideMargin)) {
                hide(false);
                note("comes out of hiding " + place(p));
            }
            intent = {};
        } else if (insideCones(seen, p, walkMargin, &eye)) {
            // A cone is on the crate in the picture: it hides unless its step leaves the cone.
            if (!intent.walk || insideCones(seen, stepAhead(intent), walkMargin)) {
                stopWalking();
                hide(true);
                ++result.hides;
                note("hides from eye " + std::to_string(eye + 1) + " " + place(p));
                intent = {};
            }
        } else if (intent.walk && insideCones(seen, stepAhead(intent), walkMargin)) {
            intent.walk = false; // wait for the cone to pass
        }
        if (!hiding) {
            act(intent);
        }

        const glm::vec3 nowAt = game.player->getPosition();
        // Marks the first frame of each named moment, one name per frame and each only once, when
        // onPicture is set. That frame is then drawn even in a headless run, so the picture has an
        // image.
        auto moment = [&](const char* name, bool now) {
            if (now && onPicture && pictureDue.empty() && !pictured.count(name)) {
                pictureDue = name;
            }
        };
        moment("start", true);
        moment("hide", hiding && result.hides == 1);
        // Moments while riding: above 12 units on the lift, or west of x = -30 on the slide.
        moment("lift", leg < kLegs && kRoute[leg].kind == LegKind::RideLift && nowAt.y > 12.0f);
        moment("slide", leg < kLegs && kRoute[leg].kind == LegKind::RideSlide && nowAt.x < -30.0f);
        if (drawFrames || !pictureDue.empty()) {
            driver.step(1, frameSeconds);
        } else {
            driver.stepHeadless(1, frameSeconds);
        }
        if (!pictureDue.empty()) {
            onPicture(pictureDue);
            pictured.insert(pictureDue);
            pictureDue.clear();
        }
        ++result.frames;
        if (onFrame) {
            onFrame();
        }
        // One path sample every 10 frames.
        if (result.frames % 10 == 0) {
            result.path.push_back(game.player ? game.player->getPosition() : glm::vec3(0.0f));
        }
        if (game.round.coinsCollected > coins && game.player) {
            coins = game.round.coinsCollected;
            const glm::vec3 at = game.player->getPosition();
            result.coins.push_back({at, driver.getClock() - startClock});
            note("takes coin " + std::to_string(coins) + " of " + std::to_string(kCoinsNeeded) + " at " +
                 place(at));
            if (stopAfterCoins > 0 && coins >= stopAfterCoins) {
                result.won = true;
                break;
            }
        }
        if (!result.failure.empty()) {
            note(result.failure);
            break;
        }
        if (game.round.won) {
            result.won = true;
            note("wins at the boat " + place(game.player->getPosition()));
            break;
        }
        // Lost when the player is gone, detected, caught or drowned. The reason names drowning
        // first, then any eye whose live cone holds the crate without margin, then the eye whose
        // axis lies nearest.
        if (!game.player || game.round.detected || game.player->caught || game.player->hasDrowned()) {
            const glm::vec3 at = game.player ? game.player->getPosition() : glm::vec3(0.0f);
            std::ostringstream why;
            why << "lost at " << place(at) << " after " << driver.getClock() - startClock << " s (frame "
                << result.frames << ", leg " << leg + 1 << " \"" << (leg < kLegs ? kRoute[leg].name : "end")
                << "\"): ";
            int seenBy = -1;
            if (game.player && game.player->hasDrowned()) {
                why << "drowned";
            } else if (seenByAnEye(at, 0.0f, &seenBy)) {
                why << "seen by eye " << seenBy + 1 << " at " << place(game.eyes[seenBy]->getPosition());
            } else {
                // Seen where the cones as shown do not reach: name the eye it was closest to.
                float nearest = 180.0f;
                for (size_t i = 0; i < game.eyes.size(); ++i) {
                    const Eye& e = *game.eyes[i];
                    const float cosine = glm::dot(glm::normalize(e.getLight().direction),
                                                  glm::normalize(at - e.getPosition()));
                    // fmin keeps rounding from pushing the cosine above 1, outside acos's domain.
                    const float off = std::acos(std::fmin(1.0f, cosine)) * 180.0f / kPi;
                    if (off < nearest) {
                        nearest = off;
                        seenBy = static_cast<int>(i);
                    }
                }
                why << "caught outside every cone it could see; nearest eye " << seenBy + 1 << " at "
                    << place(game.eyes[seenBy]->getPosition()) << ", " << nearest
                    << " degrees off its axis (its cone " << game.eyes[seenBy]->getLight().outerAngle << ")";
            }
            result.failure = why.str();
            note(result.failure);
            break;
        }
    }
    // A timeout records the leg it stopped on and where the crate and the three discs stand.
    if (!result.won && result.failure.empty()) {
        result.failure = "no win within " + std::to_string(timeLimit) + " s; stuck on leg " +
                         std::to_string(leg + 1) + " \"" + (leg < kLegs ? kRoute[leg].name : "end") +
                         "\" at " + place(game.player->getPosition()) + "; the ferry at " +
                         place(game.platformFerry->getPosition()) + ", the lift at " +
                         place(game.platformLift->getPosition()) + ", the slide at " +
                         place(game.platformSlide->getPosition());
        note(result.failure);
    }
    // Releases the walk and any hiding so the game is not left moving or hidden after the run.
    stopWalking();
    if (hiding) {
        hide(false);
    }
    result.gameTime = driver.getClock() - startClock;
    return result;
}
