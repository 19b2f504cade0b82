#include "world/MovingPlatform.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"
#include "render/TextureLoading.hpp"
#include "world/Angles.hpp"
#include "world/Entity.hpp"
#include "world/IslandPlaces.hpp"
#include "world/Player.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRimVertices = 30;
constexpr float kRimStep = 0.20943952f; // a full turn over the rim vertices
constexpr float kShininess = 16.0f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// A crate taken aboard from a waiting place walks in until its centre is this near the disc's:
// the whole crate is then on the disc, whichever way it faces.
constexpr float kAboardRadius = 1.0f;
// A crate farther than this from the disc's centre cannot be the one it is taking aboard (a new
// game's crate, say).
constexpr float kBoardingReach = 8.0f;
// The marks lie this far above the ground, so that the ground never shows through them; the
// ring that fills as the disc comes lies above the mark.
constexpr float kMarkLift = 0.04f;
constexpr float kRingLift = 0.08f;
// The filling ring lies over the mark's painted yellow band.
constexpr float kRingInner = 1.36f;
constexpr float kRingOuter = 1.88f;
// A light blue, plain against the yellow paint and unlike the cones' white, amber and red.
constexpr unsigned char kRingColour[3] = {40, 190, 255};
// The way of a step is followed in pieces this long when it is judged whether it came onto a
// disc from above: far less than the width of the shore where a crate can still step on.
constexpr float kWayPiece = 0.05f;
// A crate that moved farther than this since the disc's last update did not get there by a
// step (a new game's crate): its way is not followed. More than the longest step of a frame.
constexpr float kLongestWay = 25.0f;

float horizontalDistance(glm::vec4 point, glm::vec3 centre) {
    return std::sqrt((point.z - centre.z) * (point.z - centre.z) +
                     (point.x - centre.x) * (point.x - centre.x));
}

float horizontalDistance(glm::vec3 a, glm::vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A flat round fan of the rim's vertices around a centre vertex, as the disc and its marks are
// made; height gives each vertex its y.
template <typename Height>
void addRoundFan(glm::vec2 centre, float radius, Height height, std::vector<Vertex>& vertices,
                 std::vector<unsigned int>& indices) {
    const auto first = static_cast<unsigned int>(vertices.size());
    vertices.push_back({glm::vec3(centre.x, height(centre.x, centre.y), centre.y), kUp, glm::vec2(0.5f)});
    for (int i = 1; i <= kRimVertices; ++i) {
        const float a = static_cast<float>(i - 1) * kRimStep;
        const float s = std::sin(a);
        const float c = std::cos(a);
        const float x = centre.x + s * radius;
        const float z = centre.y + c * radius;
        vertices.push_back({glm::vec3(x, height(x, z), z), kUp, glm::vec2(0.5f * s + 0.5f, 0.5f * c + 0.5f)});
        // Each triangle closes back to the previous rim vertex; the first to the last.
        indices.insert(indices.end(),
                       {first, first + static_cast<unsigned>(i),
                        first + static_cast<unsigned>((i + kRimVertices - 2) % kRimVertices + 1)});
    }
}

} // namespace

MovingPlatform::MovingPlatform(glm::vec3 position, float radius, int axis, double speed, float spinSpeed,
                               float farEnd, const PlatformEnd& atStart, const PlatformEnd& atFarEnd)
    : spinSpeed(spinSpeed), radius(radius), speed(std::fabs(speed)), atStart(atStart), atFarEnd(atFarEnd),
      position(position), startPosition(position), axis(axis) {
    axisVector = glm::vec3(0.0f);
    axisVector[axis] = 1.0f;
    const float start = startPosition[axis];
    lowerBound = std::min(start, farEnd);
    upperBound = std::max(start, farEnd);
    movingForward = start <= farEnd;
    wayTime = this->speed > 0.0 ? (static_cast<double>(upperBound) - lowerBound) / this->speed : 0.0;
    roundTrip = 2.0 * wayTime + atStart.pause + atFarEnd.pause;
    texture = loadTexture("../textures/terrain/path.jpg");
    buildMesh();
    buildWaitingPlaceMarks();
    if (!markIndices.empty()) {
        markTexture = loadTexture("../textures/terrain/waitingPlace.png");
        glGenTextures(1, &ringTexture);
        glBindTexture(GL_TEXTURE_2D, ringTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, kRingColour);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    fillRings();
    upload();
}

MovingPlatform::~MovingPlatform() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &elementBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &markVertexArray);
    glDeleteBuffers(1, &markElementBuffer);
    glDeleteBuffers(1, &markVertexBuffer);
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &markTexture);
    glDeleteTextures(1, &ringTexture);
}

void MovingPlatform::buildMesh() {
    addRoundFan(
        glm::vec2(0.0f), radius, [](float, float) { return 0.0f; }, vertices, indices);
}

// Each mark is a small disc lying on the ground.
void MovingPlatform::buildWaitingPlaceMarks() {
    const bool overCoarse = marksOverCoarseGround;
    const auto onTheGround = [overCoarse](float x, float z) {
        const Terrain* ground = Terrain::getInstance();
        const float fine = ground->heightAt(x, z);
        return (overCoarse ? std::max(fine, ground->coarseHeightAt(x, z)) : fine) + kMarkLift;
    };
    for (const PlatformEnd* stop : {&atStart, &atFarEnd}) {
        if (stop->hasWaitingPlace) {
            addRoundFan(stop->waitingPlace, kWaitingPlaceRadius, onTheGround, markVertices, markIndices);
        }
    }
    markIndexCount = markIndices.size();
    for (int end = 0; end < kEnds; ++end) {
        if (!stopAt(end).hasWaitingPlace) {
            continue;
        }
        // The ring starts on the side towards the disc's stop and fills round from there.
        const glm::vec2 place = stopAt(end).waitingPlace;
        glm::vec3 stop = startPosition;
        if (end == 1) {
            stop[axis] = startPosition[axis] == lowerBound ? upperBound : lowerBound;
        }
        const float towardsStop = std::atan2(stop.x - place.x, stop.z - place.y);
        ringFirstIndex[end] = markIndices.size();
        const auto first = static_cast<unsigned int>(markVertices.size());
        for (int k = 0; k <= MovingPlatform::kRingSegments; ++k) {
            const float a = towardsStop + static_cast<float>(k) * 6.2831853f / MovingPlatform::kRingSegments;
            for (const float r : {kRingInner, kRingOuter}) {
                const float x = place.x + std::sin(a) * r;
                const float z = place.y + std::cos(a) * r;
                markVertices.push_back(
                    {glm::vec3(x, onTheGround(x, z) - kMarkLift + kRingLift, z), kUp, glm::vec2(0.5f)});
            }
            if (k > 0) {
                const unsigned int inner = first + 2u * static_cast<unsigned>(k - 1);
                markIndices.insert(markIndices.end(),
                                   {inner, inner + 1, inner + 3, inner, inner + 3, inner + 2});
            }
        }
    }
}

void MovingPlatform::upload() {
    uploadIndexedVertices(vertices, indices, vertexArray, vertexBuffer, elementBuffer);
    uploadMarks();
}

void MovingPlatform::uploadMarks() {
    if (!markIndices.empty()) {
        uploadIndexedVertices(markVertices, markIndices, markVertexArray, markVertexBuffer,
                              markElementBuffer);
    }
}

void MovingPlatform::layWaitingPlaceMarks(bool overCoarseGround) {
    if (overCoarseGround == marksOverCoarseGround || markIndices.empty()) {
        marksOverCoarseGround = overCoarseGround;
        return;
    }
    marksOverCoarseGround = overCoarseGround;
    markVertices.clear();
    markIndices.clear();
    buildWaitingPlaceMarks();
    glDeleteVertexArrays(1, &markVertexArray);
    glDeleteBuffers(1, &markVertexBuffer);
    glDeleteBuffers(1, &markElementBuffer);
    uploadMarks();
}

// Out from the start, a wait at the far end, back, and a wait at the start.
void MovingPlatform::travel(double seconds) {
    if (roundTrip > 0.0) {
        elapsed = std::fmod(elapsed + seconds, roundTrip);
    }
    const double start = startPosition[axis];
    const bool startsLow = start == lowerBound;
    const double away = startsLow ? 1.0 : -1.0;
    const double length = static_cast<double>(upperBound) - lowerBound;
    bool outwards = true;
    double fromStart = 0.0;
    if (elapsed <= wayTime) {
        fromStart = speed * elapsed;
    } else if (elapsed < wayTime + atFarEnd.pause) {
        fromStart = length;
        outwards = false;
    } else if (elapsed < 2.0 * wayTime + atFarEnd.pause) {
        fromStart = length - speed * (elapsed - wayTime - atFarEnd.pause);
        outwards = false;
    }
    position[axis] = static_cast<float>(start + away * std::clamp(fromStart, 0.0, length));
    movingForward = outwards == startsLow;
}

const PlatformEnd* MovingPlatform::waitingAt() const {
    if (atFarEnd.pause > 0.0 && elapsed > wayTime && elapsed < wayTime + atFarEnd.pause) {
        return &atFarEnd;
    }
    if (atStart.pause > 0.0 && elapsed >= 2.0 * wayTime + atFarEnd.pause) {
        return &atStart;
    }
    return nullptr;
}

double MovingPlatform::secondsUntilWaitAt(int end) const {
    const PlatformEnd& stop = stopAt(end);
    if (waitingAt() == &stop || roundTrip <= 0.0) {
        return 0.0;
    }
    // Out to the far end, its wait, and back: the disc comes to wait at the far end one way into
    // its round trip, and at the start after both ways and the far end's wait.
    const double arrival = end == 1 ? wayTime : 2.0 * wayTime + atFarEnd.pause;
    const double until = std::fmod(arrival - elapsed + roundTrip, roundTrip);
    return until;
}

void MovingPlatform::fillRings() {
    for (int end = 0; end < kEnds; ++end) {
        const double away = roundTrip - stopAt(end).pause;
        fill[end] = away > 0.0
                        ? static_cast<float>(std::clamp(1.0 - secondsUntilWaitAt(end) / away, 0.0, 1.0))
                        : 1.0f;
    }
}

int MovingPlatform::waitingPlaceUnder(glm::vec3 point) const {
    for (int end = 0; end < kEnds; ++end) {
        const PlatformEnd& stop = stopAt(end);
        if (stop.hasWaitingPlace &&
            std::hypot(point.x - stop.waitingPlace.x, point.z - stop.waitingPlace.y) <= kWaitingPlaceRadius) {
            return end;
        }
    }
    return -1;
}

void MovingPlatform::takeAboardFromWaitingPlace(const Player& player, bool still) {
    const PlatformEnd* stop = waitingAt();
    if (stop && !waitingLastFrame) {
        crateCameAlong = carriedLastFrame;
    }
    waitingLastFrame = stop != nullptr;
    const glm::vec3 feet = player.getPosition();
    if (!stop || !stop->hasWaitingPlace) {
        return;
    }
    const glm::vec3 place(stop->waitingPlace.x, feet.y, stop->waitingPlace.y);
    const bool onTheMark = horizontalDistance(feet, place) <= kWaitingPlaceRadius;
    // A crate that came with the disc and has stepped off it and off the mark may come back to
    // wait like any other.
    if (crateCameAlong && !carriedLastFrame && !onTheMark) {
        crateCameAlong = false;
    }
    if (onTheMark && still && !boarding && !crateCameAlong && !player.airborne) {
        boarding = true;
    }
}

// A crate being taken aboard is led in towards the middle; one that is further from it than
// where the disc left it has walked away.
bool MovingPlatform::walkedAwayWhileBoarding(glm::vec3 crateNow, glm::vec3 centre) const {
    return horizontalDistance(crateNow, centre) > horizontalDistance(crateAfterLastUpdate, centre) + 1e-3f;
}

// Leads a crate that is taken aboard over the ground towards the middle at walking speed, as it
// would walk there itself; it stands on the ground all the way, until it is over the disc.
// Returns whether it was led this frame.
bool MovingPlatform::walkOverTheGround(Player& player, float seconds) {
    const glm::vec3 at = player.getPosition();
    if (carrying && at.y <= position.y && footprintOver(player.footprint(), glm::vec3(0.0f))) {
        return false; // on the disc: the disc itself carries it on
    }
    const glm::vec3 fromCentre(at.x - position.x, 0.0f, at.z - position.z);
    const float distance = glm::length(fromCentre);
    if (distance <= kAboardRadius) {
        return false;
    }
    const float left = std::max(kAboardRadius, distance - Player::walkingSpeed * seconds);
    glm::vec3 to = position + fromCentre * (left / distance);
    to.y = Terrain::getInstance()->heightAt(to.x, to.z);
    player.setPosition(to);
    return true;
}

bool MovingPlatform::footprintOver(const std::array<glm::vec4, 4>& corners, glm::vec3 shift) const {
    for (const glm::vec4& corner : corners) {
        if (horizontalDistance(corner + glm::vec4(shift, 0.0f), position) < radius) {
            return true;
        }
    }
    return false;
}

// Follows the step from `from` to where the crate stands now in short pieces, to the first
// place where its footprint reaches over the rim: the crate came from above if it was at least
// at the disc's height there. On the ground it stood on the ground; carried or in the air it
// went straight between the two heights.
bool MovingPlatform::cameOverTheRimFromAbove(Player& player, glm::vec3 from) {
    const glm::vec3 now = player.getPosition();
    const std::array<glm::vec4, 4> corners = player.footprint();
    const glm::vec3 way = now - from;
    const float length = std::hypot(way.x, way.z);
    const int pieces = length > kWayPiece ? static_cast<int>(std::ceil(length / kWayPiece)) : 1;
    for (int i = 0; i <= pieces; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(pieces);
        const glm::vec3 at = from + way * share;
        if (footprintOver(corners, glm::vec3(at.x - now.x, 0.0f, at.z - now.z))) {
            const float ground = Terrain::getInstance()->heightAt(at.x, at.z);
            return std::max(at.y, ground) >= position.y;
        }
    }
    return false;
}

glm::vec3 MovingPlatform::walkAboard(glm::vec3 place, float seconds) {
    const glm::vec3 fromCentre(place.x - position.x, 0.0f, place.z - position.z);
    const float distance = glm::length(fromCentre);
    if (distance <= kAboardRadius) {
        boarding = false;
        return place;
    }
    const float left = std::max(kAboardRadius, distance - Player::walkingSpeed * seconds);
    return position + fromCentre * (left / distance);
}

void MovingPlatform::update() {
    Player* player = game.player;
    const glm::vec3 centreBefore = position;
    const glm::vec3 playerBefore = player ? player->getPosition() : glm::vec3(0.0f);

    travel(game.timing.deltaTime);
    const float turn = spinSpeed * game.timing.deltaTime * kDegreesToRadians;
    angle += turn;
    fillRings();

    // The way the crate made since the last update; a new game's crate made none.
    const bool sameCrate = player && player == lastCrate &&
                           horizontalDistance(playerBefore, crateAfterLastUpdate) <= kLongestWay;
    const glm::vec3 wayFrom = sameCrate ? crateAfterLastUpdate : playerBefore;
    if (boarding &&
        (!sameCrate || player->airborne || horizontalDistance(playerBefore, position) > kBoardingReach ||
         walkedAwayWhileBoarding(playerBefore, centreBefore))) {
        boarding = false; // walking away or a jump ends it, and so does a new game's crate
    }
    bool ledOverTheGround = false;
    if (player) {
        // Only a crate that stands still is waiting: one walking past the mark, or off the disc,
        // is left to go its way.
        takeAboardFromWaitingPlace(
            *player, sameCrate && horizontalDistance(playerBefore, crateAfterLastUpdate) < 1e-4f);
        if (boarding) {
            ledOverTheGround = walkOverTheGround(*player, game.timing.deltaTime);
        }
    }
    const bool carried = player && carries(*player, wayFrom);
    carriedLastFrame = carried;
    lastCrate = player;
    if (!carried) {
        if (player && carrying && player->airborne) {
            spinWithTheDisc(*player, turn); // in the air over the disc it jumped from
        }
        if (player) {
            crateAfterLastUpdate = player->getPosition();
        }
        return;
    }
    // The player keeps its place on the disc: it stands on the surface, goes where the centre
    // went and turns about it, also in the frame in which the disc turns back at an end. A crate
    // coming down onto the disc has made this frame's way in the air already, and one led onto it
    // over the ground has made it on the ground.
    const bool cameThisFrame = player->airborne || ledOverTheGround;
    const glm::vec3 from = cameThisFrame ? position : centreBefore;
    const glm::vec3 crateAt = ledOverTheGround ? player->getPosition() : playerBefore;
    player->airborne = false;
    player->verticalSpeed = 0.0f;
    const glm::vec3 fromCentre(crateAt.x - from.x, 0.0f, crateAt.z - from.z);
    const glm::vec3 turned = glm::vec3(glm::rotate(glm::mat4(1.0f), turn, kUp) * glm::vec4(fromCentre, 0.0f));
    player->rotate(glm::vec3(0.0f, turn * kRadiansToDegrees, 0.0f), 1.0f);
    const glm::vec3 carriedTo = position + turned;
    player->setPosition(boarding && !ledOverTheGround ? walkAboard(carriedTo, game.timing.deltaTime)
                                                      : carriedTo);
    crateAfterLastUpdate = player->getPosition();
    // The disc's own way; a jump keeps it in the air, and the spin turns the crate as long as it
    // is over the disc, so that a jump in place lands where it took off.
    const glm::vec3 moved = position - centreBefore;
    player->carriedVelocity = game.timing.deltaTime > 0.0f
                                  ? glm::vec3(moved.x, 0.0f, moved.z) / game.timing.deltaTime
                                  : glm::vec3(0.0f);
    player->airVelocity = glm::vec3(0.0f);
}

bool MovingPlatform::carries(Player& player) {
    return carries(player, player.getPosition());
}

bool MovingPlatform::carries(Player& player, glm::vec3 from) {
    const glm::vec3 feet = player.getPosition();
    const bool over = footprintOver(player.footprint(), glm::vec3(0.0f));
    if (!over) {
        if (carrying) {
            carrying = false;
            if (!player.airborne) {
                // Walked off the rim: the fall starts from rest.
                player.airborne = true;
                player.verticalSpeed = 0.0f;
            }
        }
        return false;
    }
    if (!carrying) {
        // Only a player coming from above is taken on, never one passing underneath.
        carrying = cameOverTheRimFromAbove(player, from);
        return false;
    }
    if (position.y >= feet.y) {
        return true;
    }
    if (player.airborne) {
        return false; // a jump leaves the disc
    }
    return feet.y > Terrain::getInstance()->heightAt(feet.x, feet.z);
}

void MovingPlatform::spinWithTheDisc(Player& player, float turn) const {
    if (turn == 0.0f) {
        return;
    }
    const glm::vec3 at = player.getPosition();
    const glm::vec3 fromCentre(at.x - position.x, 0.0f, at.z - position.z);
    const glm::vec3 turned = glm::vec3(glm::rotate(glm::mat4(1.0f), turn, kUp) * glm::vec4(fromCentre, 0.0f));
    player.rotate(glm::vec3(0.0f, turn * kRadiansToDegrees, 0.0f), 1.0f);
    player.setPosition(glm::vec3(position.x + turned.x, at.y, position.z + turned.z));
}

const glm::mat4& MovingPlatform::discMatrix() {
    modelMatrix = glm::rotate(glm::translate(glm::mat4(1.0f), position), angle, kUp);
    return modelMatrix;
}

void MovingPlatform::useWithModel(const Shader& shader, const glm::mat4& model, GLuint image) {
    glUseProgram(shader.program);
    glUniformMatrix4fv(shader.location("model"), 1, GL_FALSE, glm::value_ptr(model));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(shader.location("texture_diffuse1"), 0);
    glBindTexture(GL_TEXTURE_2D, image);
    glUniform1f(shader.location("hasSpecularTexture"), 0.0f);
    glUniform1f(shader.location("shininess"), kShininess);
}

void MovingPlatform::drawIndices(GLuint array, size_t first, size_t count, GLenum primitive) {
    glBindVertexArray(array);
    glDrawElements(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(unsigned int)));
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

unsigned int MovingPlatform::draw(const Shader& shader) {
    // The disc is seen from above and below.
    const CullingSuspended twoSided;
    useWithModel(shader, discMatrix(), texture);
    drawIndices(vertexArray, 0, indices.size(), GL_TRIANGLES);
    return triangleCount();
}

unsigned int MovingPlatform::drawLines(const Shader&) {
    useWithModel(*game.shaderModel, discMatrix(), texture);
    drawIndices(vertexArray, 0, indices.size(), GL_LINES);
    return triangleCount();
}

unsigned int MovingPlatform::drawMarks(const Shader& shader, GLenum primitive) {
    if (markIndices.empty()) {
        return 0;
    }
    // The marks' vertices are placed on the island already; like the disc they are made to be
    // seen from either side.
    const CullingSuspended twoSided;
    useWithModel(shader, glm::mat4(1.0f), markTexture);
    drawIndices(markVertexArray, 0, markIndexCount, primitive);
    size_t drawn = markIndexCount;
    // Each ring as far as the last update filled it.
    for (int end = 0; end < kEnds; ++end) {
        const auto segments =
            static_cast<size_t>(std::floor(fill[end] * static_cast<float>(MovingPlatform::kRingSegments)));
        if (!stopAt(end).hasWaitingPlace || segments == 0) {
            continue;
        }
        useWithModel(shader, glm::mat4(1.0f), ringTexture);
        drawIndices(markVertexArray, ringFirstIndex[end], 6 * segments, primitive);
        drawn += 6 * segments;
    }
    return static_cast<unsigned int>(drawn / 3);
}

unsigned int MovingPlatform::drawWaitingPlaces(const Shader& shader) {
    return drawMarks(shader, GL_TRIANGLES);
}

unsigned int MovingPlatform::drawWaitingPlaceLines(const Shader&) {
    return drawMarks(*game.shaderModel, GL_LINES);
}
