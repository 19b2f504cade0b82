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
// The marks lie this far above the ground, so that the ground never shows through them.
constexpr float kMarkLift = 0.04f;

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
    }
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

void MovingPlatform::takeAboardFromWaitingPlace(const Player& player) {
    const PlatformEnd* stop = waitingAt();
    if (stop && !waitingLastFrame) {
        crateCameAlong = carriedLastFrame;
    }
    waitingLastFrame = stop != nullptr;
    // Only a crate that stands still is waiting: one walking past the mark, or off the disc, is
    // left to go its way.
    const glm::vec3 feet = player.getPosition();
    const bool still = horizontalDistance(feet, crateLastFrame) < 1e-4f;
    crateLastFrame = feet;
    if (!stop || !stop->hasWaitingPlace || boarding || crateCameAlong || player.airborne || !still) {
        return;
    }
    const glm::vec3 place(stop->waitingPlace.x, feet.y, stop->waitingPlace.y);
    if (horizontalDistance(feet, place) <= kWaitingPlaceRadius) {
        boarding = true;
        carrying = true;
    }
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

    travel(game.deltaTime);
    const float turn = spinSpeed * game.deltaTime * kDegreesToRadians;
    angle += turn;

    if (boarding &&
        (!player || player->airborne || horizontalDistance(playerBefore, position) > kBoardingReach)) {
        boarding = false; // a jump ends it, and so does a new game's crate
    }
    if (player) {
        takeAboardFromWaitingPlace(*player);
    }
    const bool carried = player && (boarding || carries(*player));
    carriedLastFrame = carried;
    if (!carried) {
        if (player && carrying && player->airborne) {
            spinWithTheDisc(*player, turn); // in the air over the disc it jumped from
        }
        return;
    }
    // The player keeps its place on the disc: it stands on the surface, goes where the centre
    // went and turns about it, also in the frame in which the disc turns back at an end. A crate
    // coming down onto the disc has made this frame's way in the air already.
    const glm::vec3 from = player->airborne ? position : centreBefore;
    player->airborne = false;
    player->verticalSpeed = 0.0f;
    const glm::vec3 fromCentre(playerBefore.x - from.x, 0.0f, playerBefore.z - from.z);
    const glm::vec3 turned = glm::vec3(glm::rotate(glm::mat4(1.0f), turn, kUp) * glm::vec4(fromCentre, 0.0f));
    player->rotate(glm::vec3(0.0f, turn * kRadiansToDegrees, 0.0f), 1.0f);
    const glm::vec3 carriedTo = position + turned;
    player->setPosition(boarding ? walkAboard(carriedTo, game.deltaTime) : carriedTo);
    // The disc's own way; a jump keeps it in the air, and the spin turns the crate as long as it
    // is over the disc, so that a jump in place lands where it took off.
    const glm::vec3 moved = position - centreBefore;
    player->carriedVelocity =
        game.deltaTime > 0.0f ? glm::vec3(moved.x, 0.0f, moved.z) / game.deltaTime : glm::vec3(0.0f);
    player->airVelocity = glm::vec3(0.0f);
}

bool MovingPlatform::carries(Player& player) {
    const glm::vec3 feet = player.getPosition();
    bool over = false;
    for (const glm::vec4& corner : player.footprint()) {
        over = over || horizontalDistance(corner, position) < radius;
    }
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
        carrying = feet.y >= position.y;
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

void MovingPlatform::drawIndices(GLuint array, size_t count, GLenum primitive) {
    glBindVertexArray(array);
    glDrawElements(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

unsigned int MovingPlatform::draw(const Shader& shader) {
    // The disc is seen from above and below.
    const CullingSuspended twoSided;
    useWithModel(shader, discMatrix(), texture);
    drawIndices(vertexArray, indices.size(), GL_TRIANGLES);
    return triangleCount();
}

unsigned int MovingPlatform::drawLines(const Shader&) {
    useWithModel(*game.shaderModel, discMatrix(), texture);
    drawIndices(vertexArray, indices.size(), GL_LINES);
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
    drawIndices(markVertexArray, markIndices.size(), primitive);
    return static_cast<unsigned int>(markIndices.size() / 3);
}

unsigned int MovingPlatform::drawWaitingPlaces(const Shader& shader) {
    return drawMarks(shader, GL_TRIANGLES);
}

unsigned int MovingPlatform::drawWaitingPlaceLines(const Shader&) {
    return drawMarks(*game.shaderModel, GL_LINES);
}
