/*
 * Builds a spot light from Euler angles in degrees turned against a base direction, and sends its
 * direction and cone angles to a shader's "spotLights[" element. Each setter passes its new value
 * and member flag to the Light base's changes helper; the angle setters first clamp so that inner
 * never exceeds outer.
 */
#include "render/SpotLight.hpp"

#include "render/LightSlots.hpp"
#include "world/Angles.hpp"

#include <algorithm>
#include <cmath>

// Raised by takeIndex in the constructor and lowered in the destructor.
int SpotLight::count = 0;

namespace {

// The shaders get cones as cosines: cosineOf(60) is 0.5.
float cosineOf(float degrees) {
    return std::cos(degrees * kDegreesToRadians);
}

} // namespace

SpotLight::SpotLight(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 ambient, glm::vec3 diffuse,
                     glm::vec3 specular, glm::vec3 baseDirection, float constant, float linear,
                     float quadratic, float innerAngle, float outerAngle)
    : Light(position, ambient, diffuse, specular), baseDirection(baseDirection), innerAngle(innerAngle),
      outerAngle(std::max(innerAngle, outerAngle)) {
    this->constant = constant;
    this->linear = linear;
    this->quadratic = quadratic;
    rotation = rotationDegrees * kDegreesToRadians;
    direction = directionFromRotation(rotation, baseDirection);
    takeIndex("spotLights[", count, spotLightSlots);
    // Every member is marked so that the first sendMembers uploads all of them.
    changed = kLightPosition | kLightAmbient | kLightDiffuse | kLightSpecular | kLightDirection |
              kLightConstant | kLightLinear | kLightQuadratic | kLightInnerAngle | kLightOuterAngle;
}

SpotLight::~SpotLight() {
    --count;
}

void SpotLight::sendMembers(const Shader& shader, unsigned int members) const {
    Light::sendMembers(shader, members);
    if (members & kLightDirection) {
        sendMember(shader, ".direction", direction);
    }
    // A wider cone gives a smaller cosine.
    if (members & kLightInnerAngle) {
        sendMember(shader, ".innerAngle", cosineOf(innerAngle));
    }
    if (members & kLightOuterAngle) {
        sendMember(shader, ".outerAngle", cosineOf(outerAngle));
    }
}

void SpotLight::setRotation(glm::vec3 degrees) {
    rotation = degrees * kDegreesToRadians;
    setDirection(directionFromRotation(rotation, baseDirection));
}

void SpotLight::rotate(glm::vec3 degrees, float factor) {
    // Turns add up in radians, scaled by factor; the direction is always rebuilt from
    // baseDirection.
    rotation += degrees * kDegreesToRadians * factor;
    setDirection(directionFromRotation(rotation, baseDirection));
}

void SpotLight::setDirection(glm::vec3 newDirection) {
    changes(direction, newDirection, kLightDirection);
}

void SpotLight::changeDirection(glm::vec3 delta, float factor) {
    setDirection(direction + delta * factor);
}

void SpotLight::setInnerAngle(float degrees) {
    // With outer at 40, setInnerAngle(50) leaves inner at 40.
    changes(innerAngle, std::min(degrees, outerAngle), kLightInnerAngle);
}

void SpotLight::setOuterAngle(float degrees) {
    changes(outerAngle, std::max(degrees, innerAngle), kLightOuterAngle);
}

void SpotLight::changeInnerAngle(float delta, float factor) {
    setInnerAngle(innerAngle + delta * factor);
}

void SpotLight::changeOuterAngle(float delta, float factor) {
    setOuterAngle(outerAngle + delta * factor);
}
