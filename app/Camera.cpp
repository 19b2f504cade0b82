/*
 * Places a third-person camera around the player each frame and keeps the culling frustum and the
 * shaders' projection in step with it. update eases orbitAngle back to pi unless lookAround is
 * set, and clamps pitch. It turns pitch and distance into horizontal and vertical offsets, which
 * follow uses to place the camera and set yaw. updateVectors then rebuilds front, right and up,
 * and the frustum is handed the result. initCamera must create the frustum before the camera,
 * since the camera keeps a reference to it. updateProjection reshapes that same frustum and sends
 * one projection to each shader that exists.
 */
#include "app/Camera.hpp"

#include "app/GameState.hpp"
#include "render/Frustum.hpp"
#include "render/Shader.hpp"
#include "world/Angles.hpp"
#include "world/Player.hpp"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;

constexpr float fieldOfView = 70.0f;
constexpr float nearPlane = 0.1f;
constexpr float farPlane = 300.0f;

float aspectRatio() {
    return static_cast<float>(game.screenWidth) / static_cast<float>(game.screenHeight);
}

void uploadProjection(const Shader* shader, const glm::mat4& projection) {
    // Shaders not yet loaded are null and are skipped.
    if (!shader) {
        return;
    }
    glUseProgram(shader->program);
    glUniformMatrix4fv(shader->location("projection"), 1, GL_FALSE, glm::value_ptr(projection));
    glUseProgram(0);
}

} // namespace

// An orbitAngle of pi starts the camera directly behind the player.
Camera::Camera(const glm::vec3& startPosition)
    : player(game.player), frustum(*game.frustum), position(startPosition), orbitAngle(pi) {
    updateVectors();
}

void Camera::update() {
    if (!lookAround) {
        // The gap to "behind the player" shrinks by 3 x deltaTime of itself per frame. A step
        // of more than the whole gap would overshoot and, from twice the gap on, swing the
        // camera round ever faster (one-second frames do that), so it never goes past pi.
        const float fraction = std::min(game.timing.deltaTime * 3.0f, 1.0f);
        orbitAngle = orbitAngle - (orbitAngle - pi) * fraction;
    }
    // The clamp keeps front away from vertical, so the cross product in updateVectors never
    // collapses to zero.
    pitch = std::clamp(pitch, -89.0f, 0.0f);

    const float pitchRadians = pitch * kDegreesToRadians;
    // Pitch is never positive, so vertical is zero or negative and follow raises the camera by its
    // size. At the default of -30 degrees and distance 5: vertical is -2.5 and horizontal is 4.33.
    // The camera ends up 4.5 above the player, 4.33 away.
    const float vertical = std::sin(pitchRadians) * distance;
    const float horizontal = std::cos(pitchRadians) * distance;
    follow(horizontal, vertical);
    updateVectors();
    frustum.setCamera(position, front, right, up);
}

void Camera::follow(float horizontal, float vertical) {
    if (!player) {
        return;
    }
    const float theta = player->getRotation().y * kDegreesToRadians + orbitAngle;
    const glm::vec3 target = player->getPosition();
    position = glm::vec3(target.x + std::sin(theta) * horizontal, target.y - vertical + 2.0f,
                         target.z + std::cos(theta) * horizontal);
    // yaw = 270 - theta makes front's horizontal part (-sin theta, -cos theta), pointing from the
    // camera back at the player. For example, theta 0 puts the camera at +z with yaw 270, looking
    // along -z.
    yaw = 270.0f - theta * kRadiansToDegrees;
}

void Camera::updateVectors() {
    const float yawRadians = yaw * kDegreesToRadians;
    const float pitchRadians = pitch * kDegreesToRadians;
    front = glm::normalize(glm::vec3(std::cos(yawRadians) * std::cos(pitchRadians), std::sin(pitchRadians),
                                     std::sin(yawRadians) * std::cos(pitchRadians)));
    right = glm::normalize(glm::cross(front, worldUp));
    up = glm::normalize(glm::cross(right, front));
}

glm::mat4 Camera::projectionMatrix() {
    return glm::perspective(glm::radians(fieldOfView), aspectRatio(), nearPlane, farPlane);
}

glm::mat4 Camera::viewMatrix() const {
    return glm::lookAt(position, position + front, up);
}

void Camera::uploadView(const Shader& shader) const {
    glUseProgram(shader.program);
    glUniformMatrix4fv(shader.location("view"), 1, GL_FALSE, glm::value_ptr(viewMatrix()));
    glUniform3fv(shader.location("viewPos"), 1, glm::value_ptr(position));
    glUseProgram(0);
}

void initCamera() {
    // The frustum comes first because the Camera constructor binds a reference to *game.frustum.
    game.frustum = new Frustum(fieldOfView, aspectRatio(), nearPlane, farPlane);
    game.camera = new Camera(glm::vec3(0.0f, 3.0f, 2.0f));
    updateProjection();
}

void updateProjection() {
    // The camera holds on to the frustum: it takes the new shape in place.
    *game.frustum = Frustum(fieldOfView, aspectRatio(), nearPlane, farPlane);
    // The same matrix goes to every viewing program. Each upload leaves no program current.
    const glm::mat4 projection = Camera::projectionMatrix();
    for (const Shader* shader :
         {game.shaderModel, game.shaderCoin, game.shaderTerrain, game.shaderCubemap, game.shaderWater}) {
        uploadProjection(shader, projection);
    }
}
