#pragma once

#include "render/Light.hpp"

// A light from far away along one direction, element of "directionalLights[". It does not fade
// with distance, so it has no attenuation members and ignores their operations.
class DirectionalLight : public Light {
public:
    DirectionalLight(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 ambient, glm::vec3 diffuse,
                     glm::vec3 specular, glm::vec3 baseDirection);
    ~DirectionalLight() override;

    void setRotation(glm::vec3 degrees) override;
    void setConstant(float term) override;
    void setLinear(float term) override;
    void setQuadratic(float term) override;
    void rotate(glm::vec3 degrees, float factor) override;
    void changeConstant(float delta, float factor) override;
    void changeLinear(float delta, float factor) override;
    void changeQuadratic(float delta, float factor) override;

    virtual void setDirection(glm::vec3 newDirection);
    virtual void changeDirection(glm::vec3 delta, float factor);

    glm::vec3 direction{0.0f};
    glm::vec3 baseDirection{0.0f};

    static int count; // live directional lights

protected:
    void sendMembers(const Shader& shader, unsigned int members) const override;
};
