#include "render/SpotLight.hpp"

#include "render/LightSlots.hpp"
#include "world/Angles.hpp"

#include <algorithm>
#include <cmath>

int SpotLight::count = 0;

namespace {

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
    upload();
}

SpotLight::~SpotLight() {
    --count;
}

void SpotLight::sendMembers(const Shader& shader) const {
    sendMember(shader, ".position", position);
    sendMember(shader, ".ambient", ambient);
    sendMember(shader, ".diffuse", diffuse);
    sendMember(shader, ".specular", specular);
    sendMember(shader, ".direction", direction);
    sendAttenuation(shader);
    sendMember(shader, ".innerAngle", cosineOf(innerAngle));
    sendMember(shader, ".outerAngle", cosineOf(outerAngle));
}

void SpotLight::setRotation(glm::vec3 degrees) {
    rotation = degrees * kDegreesToRadians;
    setDirection(directionFromRotation(rotation, baseDirection));
}

void SpotLight::rotate(glm::vec3 degrees, float factor) {
    rotation += degrees * kDegreesToRadians * factor;
    setDirection(directionFromRotation(rotation, baseDirection));
}

void SpotLight::setDirection(glm::vec3 newDirection) {
    if (changes(direction, newDirection)) {
        uploadMember(".direction", direction);
    }
}

void SpotLight::changeDirection(glm::vec3 delta, float factor) {
    setDirection(direction + delta * factor);
}

void SpotLight::setInnerAngle(float degrees) {
    if (changes(innerAngle, std::min(degrees, outerAngle))) {
        uploadMember(".innerAngle", cosineOf(innerAngle));
    }
}

void SpotLight::setOuterAngle(float degrees) {
    if (changes(outerAngle, std::max(degrees, innerAngle))) {
        uploadMember(".outerAngle", cosineOf(outerAngle));
    }
}

void SpotLight::changeInnerAngle(float delta, float factor) {
    setInnerAngle(innerAngle + delta * factor);
}

void SpotLight::changeOuterAngle(float delta, float factor) {
    setOuterAngle(outerAngle + delta * factor);
}
