#include "world/Player.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Model.hpp"
#include "render/Terrain.hpp"
#include "world/Angles.hpp"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float quarterTurn = 1.5707964f;

constexpr float gravity = 50.0f;
// A jump rises 2.375 units: the height it reached at 60 frames per second when each frame added
// its own lift. sqrt(2 * gravity * 2.375):
constexpr float jumpSpeed = 15.41103f;
constexpr double seaThreshold = -4.088; // per unit of the player's height scale
constexpr float handScale = 0.11f;
constexpr float handShrinkRate = 0.55f; // scale per second: gone in 0.2 s
constexpr float handHeight = 1.0f;

// Hands are mirrored by a negative scale, which turns their faces inside out: they are drawn
// two-sided, and the culling state found is put back for the box and whoever draws next.
template <typename DrawHands> unsigned int drawTwoSided(DrawHands drawHands) {
    const CullingSuspended twoSided;
    return drawHands();
}

} // namespace

Player::Player(const glm::vec3& rotationDegrees, const glm::vec3& scale, float x, float z)
    : Entity(game.modelBox, rotationDegrees, scale, x, z) {
    handModel = game.modelHand;
    leftHand = new Entity(handModel, glm::vec3(-1.0f, 3.0f, 0.0f), glm::vec3(0.0f), glm::vec3(handScale));
    rightHand = new Entity(handModel, glm::vec3(1.0f, 3.0f, 0.0f), glm::vec3(180.0f, 0.0f, 0.0f),
                           glm::vec3(-handScale));
    placeHands();
    game.input.playerSpeed = walkingSpeed;
}

Player::~Player() {
    delete leftHand;
    delete rightHand;
}

unsigned int Player::draw(const Shader& shader) {
    const unsigned int hands = drawTwoSided([&] { return leftHand->draw(shader) + rightHand->draw(shader); });
    return hands + Entity::draw(shader);
}

unsigned int Player::drawLines(const Shader& shader) {
    const unsigned int hands =
        drawTwoSided([&] { return leftHand->drawLines(shader) + rightHand->drawLines(shader); });
    return hands + Entity::drawLines(shader);
}

void Player::setPosition(glm::vec3 newPosition) {
    Entity::setPosition(newPosition);
    placeHands();
}

void Player::setRotation(glm::vec3 degrees) {
    Entity::setRotation(degrees);
    leftHand->setRotation(degrees);
    // Half a turn about x together with the negative scale mirrors the hand left to right.
    rightHand->setRotation(degrees + glm::vec3(180.0f, 0.0f, 0.0f));
    placeHands();
}

void Player::setScale(glm::vec3 newScale) {
    Entity::setScale(newScale);
    leftHand->setScale(newScale);
    rightHand->setScale(newScale);
}

void Player::translate(glm::vec3 velocity, float factor) {
    Entity::translate(velocity, factor);
    leftHand->translate(velocity, factor);
    rightHand->translate(velocity, factor);
}

void Player::rotate(glm::vec3 degreesPerUnit, float factor) {
    Entity::rotate(degreesPerUnit, factor);
    leftHand->rotate(degreesPerUnit, factor);
    rightHand->rotate(degreesPerUnit, factor);
    placeHands();
}

void Player::grow(glm::vec3 rate, float factor) {
    Entity::grow(rate, factor);
    leftHand->grow(rate, factor);
    rightHand->grow(rate, factor);
}

void Player::placeHands() {
    const glm::vec3 body = getPosition() + glm::vec3(0.0f, handHeight, 0.0f);
    const float yaw = getRotation().y * kDegreesToRadians;
    const glm::vec3 leftSide(std::cos(yaw), 0.0f, -std::sin(yaw));
    leftHand->setPosition(body + leftSide);
    rightHand->setPosition(body - leftSide);
}

void Player::move(MoveDirection direction) {
    move(direction, game.timing.deltaTime);
}

void Player::move(MoveDirection direction, float seconds) {
    if (hiding || blocked()) {
        return;
    }
    if (inCone) {
        caught = true;
        return;
    }
    const float yaw = getRotation().y * kDegreesToRadians;
    const float step = game.input.playerSpeed * seconds;
    const float side = yaw + quarterTurn;
    switch (direction) {
    case MoveDirection::Forward:
        translate(glm::vec3(std::sin(yaw) * step, 0.0f, std::cos(yaw) * step), 1.0f);
        break;
    case MoveDirection::Backward:
        translate(glm::vec3(-std::sin(yaw) * step, 0.0f, -std::cos(yaw) * step), 1.0f);
        break;
    case MoveDirection::Left:
        translate(glm::vec3(std::sin(side) * step, 0.0f, std::cos(side) * step), 1.0f);
        break;
    case MoveDirection::Right:
        translate(glm::vec3(-std::sin(side) * step, 0.0f, -std::cos(side) * step), 1.0f);
        break;
    case MoveDirection::Jump:
        // The rise itself is the gravity step's, which is exact for any frame length.
        if (!airborne) {
            verticalSpeed = jumpSpeed;
            airborne = true;
            airVelocity = carriedVelocity;
        }
        break;
    }
}

void Player::turn(float dx) {
    if (blocked()) {
        return;
    }
    if (inCone) {
        caught = true; // turning in the light gives the player away, but the turn still happens
    }
    rotate(glm::vec3(0.0f, -dx * kRadiansToDegrees * 0.001f, 0.0f), 1.0f);
}

void Player::applyGravity() {
    const float t = game.timing.deltaTime;
    const float speedBefore = verticalSpeed;
    float rise = speedBefore * t - 0.5f * gravity * t * t;
    verticalSpeed -= gravity * t;
    // The frame nearest the top of a jump shows the crate at the top, so that a jump is seen to
    // rise as high at any frame rate; its speed stays the one of the curve.
    const float untilTop = speedBefore / gravity;
    const bool showsTop = airborne && untilTop > 0.5f * t && untilTop <= 1.5f * t;
    if (showsTop) {
        rise = 0.5f * speedBefore * untilTop;
    }
    const glm::vec3 drift = airborne ? airVelocity * t : glm::vec3(0.0f);
    translate(glm::vec3(drift.x, rise, drift.z), 1.0f);
    carriedVelocity = glm::vec3(0.0f); // a disc that still carries the crate writes it again

    const glm::vec3 body = getPosition();
    const float ground = Terrain::getInstance()->heightAt(body.x, body.z);
    // A crate that would reach the ground within the next half frame lands now: the frame
    // nearest the touchdown lands it, so that a jump lasts as long at any frame rate. Only the
    // frame that shows the top keeps it up, so that every jump is seen.
    const float halfStepFall = -verticalSpeed * 0.5f * t + 0.125f * gravity * t * t;
    if (ground > body.y || (!showsTop && verticalSpeed < 0.0f && body.y - ground <= halfStepFall)) {
        setPosition(glm::vec3(body.x, ground, body.z));
        airborne = false;
        airVelocity = glm::vec3(0.0f);
    }
    if (airborne && inCone) {
        caught = true; // a jump in the light gives the player away
    }
}

float Player::drowningHeight() const {
    return static_cast<float>(static_cast<double>(getScale().y) * seaThreshold);
}

void Player::update() {
    if (static_cast<double>(getPosition().y) < static_cast<double>(getScale().y) * seaThreshold) {
        drowned = true;
    }
    const float yaw = getRotation().y * kDegreesToRadians;
    const float slide = std::min(game.timing.deltaTime, 3.0f);
    const float handSize = leftHand->getScale().x;
    if (!hiding && handSize < handScale) {
        const float grown = std::min(handSize + handShrinkRate * game.timing.deltaTime, handScale);
        leftHand->setScale(glm::vec3(grown));
        rightHand->setScale(glm::vec3(-grown));
    } else if (hiding && handSize > 0.0f) {
        const float shrunk = std::max(handSize - handShrinkRate * game.timing.deltaTime, 0.0f);
        const glm::vec3 towardsBody(-std::cos(yaw) * slide, 0.0f, std::sin(yaw) * slide);
        leftHand->setScale(glm::vec3(shrunk));
        leftHand->translate(towardsBody, 1.0f);
        rightHand->setScale(glm::vec3(-shrunk));
        rightHand->translate(-towardsBody, 1.0f);
    }
}

std::array<glm::vec4, 4> Player::footprint() {
    updateModelMatrix();
    return {
        modelMatrix * glm::vec4(-1.0f, 0.0f, -1.0f, 1.0f), modelMatrix * glm::vec4(1.0f, 0.0f, -1.0f, 1.0f),
        modelMatrix * glm::vec4(-1.0f, 0.0f, 1.0f, 1.0f), modelMatrix * glm::vec4(1.0f, 0.0f, 1.0f, 1.0f)};
}
