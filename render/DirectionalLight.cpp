/*
 * A light shining along a direction, which comes from a rotation in radians applied to a fixed
 * base direction. Each rotation change recomputes the direction and flags it, so a send can pick
 * out the direction alone. The constructor claims an index among the directional lights and flags
 * every member, so the first send uploads them all.
 */
#include "render/DirectionalLight.hpp"

#include "render/LightSlots.hpp"
#include "world/Angles.hpp"

int DirectionalLight::count = 0;

DirectionalLight::DirectionalLight(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 ambient,
                                   glm::vec3 diffuse, glm::vec3 specular, glm::vec3 baseDirection)
    : Light(position, ambient, diffuse, specular), baseDirection(baseDirection) {
    rotation = rotationDegrees * kDegreesToRadians;
    direction = directionFromRotation(rotation, baseDirection);
    takeIndex("directionalLights[", count, directionalLightSlots);
    // Every member is flagged here, so the first upload after construction is complete.
    changed = kLightPosition | kLightAmbient | kLightDiffuse | kLightSpecular | kLightDirection;
}

DirectionalLight::~DirectionalLight() {
    --count;
}

void DirectionalLight::sendMembers(const Shader& shader, unsigned int members) const {
    Light::sendMembers(shader, members);
    if (members & kLightDirection) {
        sendMember(shader, ".direction", direction);
    }
}

void DirectionalLight::setRotation(glm::vec3 degrees) {
    rotation = degrees * kDegreesToRadians;
    setDirection(directionFromRotation(rotation, baseDirection));
}

void DirectionalLight::rotate(glm::vec3 degrees, float factor) {
    // The change adds up in radians and is scaled by the factor: 90 degrees with a factor of 0.5
    // adds pi/4.
    rotation += degrees * kDegreesToRadians * factor;
    setDirection(directionFromRotation(rotation, baseDirection));
}

// A directional light has no attenuation, so these six operations do nothing.
void DirectionalLight::setConstant(float) {}
void DirectionalLight::setLinear(float) {}
void DirectionalLight::setQuadratic(float) {}
void DirectionalLight::changeConstant(float, float) {}
void DirectionalLight::changeLinear(float, float) {}
void DirectionalLight::changeQuadratic(float, float) {}

void DirectionalLight::setDirection(glm::vec3 newDirection) {
    changes(direction, newDirection, kLightDirection);
}

void DirectionalLight::changeDirection(glm::vec3 delta, float factor) {
    // The sum is not normalised, and the rotation is left alone, so a later rotate or setRotation
    // recomputes the direction from the rotation and drops this change.
    setDirection(direction + delta * factor);
}
