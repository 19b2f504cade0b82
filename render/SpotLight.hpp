#pragma once

#include "render/Light.hpp"

// A cone of light from its position along its direction, fading with distance, element of
// "spotLights[". Full brightness inside the inner angle, nothing outside the outer angle; the
// inner angle never exceeds the outer one. Angles are kept in degrees and sent as cosines.
class SpotLight : public Light {
public:
    SpotLight(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 ambient, glm::vec3 diffuse,
              glm::vec3 specular, glm::vec3 baseDirection, float constant, float linear, float quadratic,
              float innerAngle, float outerAngle);
    ~SpotLight() override;

    void setRotation(glm::vec3 degrees) override;
    void rotate(glm::vec3 degrees, float factor) override;

    virtual void setDirection(glm::vec3 newDirection);
    virtual void setInnerAngle(float degrees);
    virtual void setOuterAngle(float degrees);
    virtual void changeDirection(glm::vec3 delta, float factor);
    virtual void changeInnerAngle(float delta, float factor);
    virtual void changeOuterAngle(float delta, float factor);

    glm::vec3 baseDirection{0.0f};
    glm::vec3 direction{0.0f};
    float innerAngle = 0.0f; // degrees
    float outerAngle = 0.0f; // degrees

    static int count; // live spot lights

protected:
    void sendMembers(const Shader& shader, unsigned int members) const override;
};
