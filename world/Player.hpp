#pragma once

#include "world/Entity.hpp"

#include <glm/glm.hpp>

#include <array>

class Model;
class Shader;

enum class MoveDirection { Forward = 0, Backward = 1, Left = 2, Right = 3, Jump = 4 };

// The box the user steers, with a hand at each side. Local +z is forward, local +x its left.
// Once caught, drowned or escaped it takes no more commands; a restart replaces it.
class Player : public Entity {
public:
    // Units per second; cheat mode walks faster.
    static constexpr float walkingSpeed = 12.0f;
    static constexpr float cheatWalkingSpeed = 20.0f;

    Player(const glm::vec3& rotationDegrees, const glm::vec3& scale, float x, float z);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    unsigned int draw(const Shader& shader) override;
    unsigned int drawLines(const Shader& shader) override;
    void setPosition(glm::vec3 newPosition) override;
    void setRotation(glm::vec3 degrees) override;
    void setScale(glm::vec3 newScale) override;
    void translate(glm::vec3 velocity, float factor) override;
    void rotate(glm::vec3 degreesPerUnit, float factor) override;
    void grow(glm::vec3 rate, float factor) override;

    // One walking step of playerSpeed x deltaTime, or the start of a jump.
    void move(MoveDirection direction);
    // A walking step of playerSpeed x seconds; a jump as above.
    void move(MoveDirection direction, float seconds);
    // Turns by -0.001 radian per pixel of horizontal cursor motion.
    void turn(float dx);
    // The vertical motion of the frame, exact for any frame length, so that a jump rises as high
    // and carries as far at any frame rate; in the air the crate also keeps the horizontal motion
    // of the disc it jumped from.
    void applyGravity();
    // Sea test and the hands' shrinking and growing while hiding.
    void update();
    bool hasDrowned() const { return drowned; }
    // The height below which the crate drowns: it can wade in shallower water.
    float drowningHeight() const;
    // The box's bottom corners in the world: (-1, 0, -1), (1, 0, -1), (-1, 0, 1), (1, 0, 1).
    std::array<glm::vec4, 4> footprint();

    Entity* getLeftHand() const { return leftHand; }
    Entity* getRightHand() const { return rightHand; }

    float verticalSpeed = 0.0f;
    bool hiding = false;
    bool airborne = false;
    bool caught = false;
    bool inCone = false;
    bool drowned = false;
    bool escaped = false;
    // Horizontal velocity (units per second) of the disc that carried the crate this frame,
    // written by the disc; a jump keeps it while the crate is in the air.
    glm::vec3 carriedVelocity{0.0f};
    glm::vec3 airVelocity{0.0f};

private:
    void placeHands();
    bool blocked() const { return drowned || caught || escaped; }

    Model* handModel = nullptr;  // the game's, read once at start-up
    Entity* rightHand = nullptr; // mirrored, on the player's -x side
    Entity* leftHand = nullptr;
};
