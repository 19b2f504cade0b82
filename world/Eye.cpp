/*
 * An eyeball entity drawn with game.modelEyeball that owns a spot light built from the same
 * position and rotation. The transform overrides pass each change to both the eyeball and the
 * light, so the two stay together as long as they started equal. Scale and grow are not overridden
 * and reach only the eyeball. Direction, colour, attenuation and cone changes reach only the
 * light.
 */
#include "world/Eye.hpp"

#include "app/GameState.hpp"

namespace {

// Given to the light as its direction, next to the rotation in degrees that the eyeball also
// receives.
const glm::vec3 kLookingAlongPlusZ(0.0f, 0.0f, 1.0f);

} // namespace

// game.modelEyeball must be loaded before any Eye is built; if it is still null, the eye is
// counted but draws no triangles.
Eye::Eye(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 scale, glm::vec3 ambient, glm::vec3 diffuse,
         glm::vec3 specular, float constant, float linear, float quadratic, float innerAngle,
         float outerAngle)
    : Entity(game.modelEyeball, position, rotationDegrees, scale),
      light(position, rotationDegrees, ambient, diffuse, specular, kLookingAlongPlusZ, constant, linear,
            quadratic, innerAngle, outerAngle) {}

void Eye::setPosition(glm::vec3 newPosition) {
    Entity::setPosition(newPosition);
    light.setPosition(newPosition);
}

void Eye::setRotation(glm::vec3 degrees) {
    Entity::setRotation(degrees);
    light.setRotation(degrees);
}

// Both parts move by velocity times factor, which keeps the eyeball and the light at the same
// place.
void Eye::translate(glm::vec3 velocity, float factor) {
    Entity::translate(velocity, factor);
    light.translate(velocity, factor);
}

// The entity converts the degrees to radians; the light receives the same degrees per unit.
void Eye::rotate(glm::vec3 degreesPerUnit, float factor) {
    Entity::rotate(degreesPerUnit, factor);
    light.rotate(degreesPerUnit, factor);
}

// The eyeball's rotation is untouched, so after this the cone may point away from where the
// eyeball faces.
void Eye::changeDirection(glm::vec3 delta, float factor) {
    light.changeDirection(delta, factor);
}

void Eye::setDirection(glm::vec3 direction) {
    light.setDirection(direction);
}

// These only forward to the light; the eyeball looks the same.
void Eye::setAmbient(glm::vec3 colour) {
    light.setAmbient(colour);
}

void Eye::setDiffuse(glm::vec3 colour) {
    light.setDiffuse(colour);
}

void Eye::setSpecular(glm::vec3 colour) {
    light.setSpecular(colour);
}

void Eye::setConstant(float term) {
    light.setConstant(term);
}

void Eye::setLinear(float term) {
    light.setLinear(term);
}

void Eye::setQuadratic(float term) {
    light.setQuadratic(term);
}

void Eye::setInnerAngle(float degrees) {
    light.setInnerAngle(degrees);
}

void Eye::setOuterAngle(float degrees) {
    light.setOuterAngle(degrees);
}

void Eye::changeAmbient(glm::vec3 delta, float factor) {
    light.changeAmbient(delta, factor);
}

void Eye::changeDiffuse(glm::vec3 delta, float factor) {
    light.changeDiffuse(delta, factor);
}

void Eye::changeSpecular(glm::vec3 delta, float factor) {
    light.changeSpecular(delta, factor);
}

void Eye::changeConstant(float delta, float factor) {
    light.changeConstant(delta, factor);
}

void Eye::changeLinear(float delta, float factor) {
    light.changeLinear(delta, factor);
}

void Eye::changeQuadratic(float delta, float factor) {
    light.changeQuadratic(delta, factor);
}

void Eye::changeInnerAngle(float delta, float factor) {
    light.changeInnerAngle(delta, factor);
}

void Eye::changeOuterAngle(float delta, float factor) {
    light.changeOuterAngle(delta, factor);
}
