#pragma once

#include <glm/glm.hpp>

class Frustum;
class Player;
class Shader;

// Third-person camera orbiting the player. It sits behind the player unless the right mouse
// button holds it in look-around mode, and keeps the culling frustum in step with the view.
class Camera {
public:
    // Takes the player and the frustum of the game state; the frustum must exist. Without a
    // player the camera stays where it is.
    explicit Camera(const glm::vec3& startPosition);

    // Once per frame: orbit relaxation, pitch clamp, follow, vectors, frustum.
    void update();
    void follow(float horizontal, float vertical);
    void updateVectors();
    glm::mat4 viewMatrix() const;
    // The perspective the viewing programs were given at start-up.
    static glm::mat4 projectionMatrix();
    // Writes "view" and "viewPos" into the program and leaves no program current.
    void uploadView(const Shader& shader) const;

    Player* player; // replaced when the game restarts
    Frustum& frustum;
    glm::vec3 position;
    glm::vec3 front{0.0f, 0.0f, -1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    bool lookAround = false;
    float yaw = 0.0f;      // degrees
    float pitch = -30.0f;  // degrees, kept within [-89, 0] by update
    float orbitAngle;      // radians from the player's heading; pi is behind the player
    float distance = 5.0f; // orbit radius, [2, 20]
};

// Start-up step: the frustum, the camera and the projection of the five viewing programs.
void initCamera();
// The frustum's shape and the projection of the five viewing programs for the window's size.
void updateProjection();
