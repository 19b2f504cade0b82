/*
 * Builds a point light with its three fade factors and counts the live point lights. It gives the
 * light an index among the uniform array's slots and marks all seven fields as changed.
 */
#include "render/PointLight.hpp"

#include "render/LightSlots.hpp"

int PointLight::count = 0;

PointLight::PointLight(glm::vec3 position, glm::vec3 ambient, glm::vec3 diffuse, glm::vec3 specular,
                       float constant, float linear, float quadratic)
    : Light(position, ambient, diffuse, specular) {
    this->constant = constant;
    this->linear = linear;
    this->quadratic = quadratic;
    takeIndex("pointLights[", count, pointLightSlots);
    changed = kLightPosition | kLightAmbient | kLightDiffuse | kLightSpecular | kLightConstant |
              kLightLinear | kLightQuadratic;
}

PointLight::~PointLight() {
    --count;
}
