#pragma once

#include "render/Light.hpp"

// A lamp shining in all directions from its position and fading with distance, element of
// "pointLights[". It has no direction, so turning it has no effect.
class PointLight : public Light {
public:
    PointLight(glm::vec3 position, glm::vec3 ambient, glm::vec3 diffuse, glm::vec3 specular, float constant,
               float linear, float quadratic);
    ~PointLight() override;

    static int count; // live point lights
};
