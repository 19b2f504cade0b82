#include "world/MovingPlatform.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"
#include "render/TextureLoading.hpp"
#include "world/Angles.hpp"
#include "world/Entity.hpp"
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

float horizontalDistance(glm::vec4 point, glm::vec3 centre) {
    return std::sqrt((point.z - centre.z) * (point.z - centre.z) +
                     (point.x - centre.x) * (point.x - centre.x));
}

} // namespace

MovingPlatform::MovingPlatform(glm::vec3 position, float radius, int axis, double speed, float spinSpeed,
                               float farEnd)
    : spinSpeed(spinSpeed), radius(radius), speed(std::fabs(speed)), position(position),
      startPosition(position), axis(axis) {
    axisVector = glm::vec3(0.0f);
    axisVector[axis] = 1.0f;
    const float start = startPosition[axis];
    lowerBound = std::min(start, farEnd);
    upperBound = std::max(start, farEnd);
    movingForward = start <= farEnd;
    roundTrip = 2.0 * (static_cast<double>(upperBound) - lowerBound);
    texture = loadTexture("../textures/terrain/path.jpg");
    buildMesh();
    upload();
}

MovingPlatform::~MovingPlatform() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &elementBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteTextures(1, &texture);
}

void MovingPlatform::buildMesh() {
    vertices.push_back({glm::vec3(0.0f), kUp, glm::vec2(0.5f)});
    for (int i = 1; i <= kRimVertices; ++i) {
        const float a = static_cast<float>(i - 1) * kRimStep;
        const float s = std::sin(a);
        const float c = std::cos(a);
        vertices.push_back(
            {glm::vec3(s * radius, 0.0f, c * radius), kUp, glm::vec2(0.5f * s + 0.5f, 0.5f * c + 0.5f)});
        // Each triangle closes back to the previous rim vertex; the first to the last.
        indices.insert(indices.end(), {0u, static_cast<unsigned>(i),
                                       static_cast<unsigned>((i + kRimVertices - 2) % kRimVertices + 1)});
    }
}

void MovingPlatform::upload() {
    uploadIndexedVertices(vertices, indices, vertexArray, vertexBuffer, elementBuffer);
}

void MovingPlatform::update() {
    Player* player = game.player;
    const glm::vec3 centreBefore = position;
    const glm::vec3 playerBefore = player ? player->getPosition() : glm::vec3(0.0f);

    // Out from the start and back; an overshoot past either end is reflected back.
    if (roundTrip > 0.0) {
        travelled = std::fmod(travelled + speed * game.deltaTime, roundTrip);
    }
    const double start = startPosition[axis];
    const bool startsLow = start == lowerBound;
    const double away = startsLow ? 1.0 : -1.0;
    const bool outwards = travelled <= roundTrip / 2.0;
    const double fromStart = outwards ? travelled : roundTrip - travelled;
    position[axis] = static_cast<float>(start + away * fromStart);
    movingForward = outwards == startsLow;
    const float turn = spinSpeed * game.deltaTime * kDegreesToRadians;
    angle += turn;

    if (!player || !carries(*player)) {
        return;
    }
    // The player keeps its place on the disc: it stands on the surface, goes where the centre
    // went and turns about it, also in the frame in which the disc turns back at an end.
    player->airborne = false;
    player->verticalSpeed = 0.0f;
    const glm::vec3 fromCentre(playerBefore.x - centreBefore.x, 0.0f, playerBefore.z - centreBefore.z);
    const glm::vec3 turned = glm::vec3(glm::rotate(glm::mat4(1.0f), turn, kUp) * glm::vec4(fromCentre, 0.0f));
    player->rotate(glm::vec3(0.0f, turn * kRadiansToDegrees, 0.0f), 1.0f);
    player->setPosition(position + turned);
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

void MovingPlatform::useWithModelMatrix(const Shader& shader) {
    glUseProgram(shader.program);
    modelMatrix = glm::rotate(glm::translate(glm::mat4(1.0f), position), angle, kUp);
    glUniformMatrix4fv(shader.location("model"), 1, GL_FALSE, glm::value_ptr(modelMatrix));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(shader.location("texture_diffuse1"), 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(shader.location("hasSpecularTexture"), 0.0f);
    glUniform1f(shader.location("shininess"), kShininess);
}

void MovingPlatform::drawIndices(GLenum primitive) const {
    glBindVertexArray(vertexArray);
    glDrawElements(primitive, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

unsigned int MovingPlatform::draw(const Shader& shader) {
    // The disc is seen from above and below.
    const CullingSuspended twoSided;
    useWithModelMatrix(shader);
    drawIndices(GL_TRIANGLES);
    return triangleCount();
}

unsigned int MovingPlatform::drawLines(const Shader&) {
    useWithModelMatrix(*game.shaderModel);
    drawIndices(GL_LINES);
    return triangleCount();
}
