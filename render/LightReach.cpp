#include "render/LightReach.hpp"

#include "render/LightSlots.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
#include "render/SpotLight.hpp"
#include "world/Angles.hpp"

#include <cmath>

namespace {

// The shader's cone test lets through every direction within the outer cone's cosine less this.
constexpr double kShaderConeMargin = 1e-3;
// A further margin for the rounding of the shader's arithmetic, in radians and world units.
constexpr double kAngleMargin = 1e-3;
constexpr double kDistanceMargin = 1e-2;

} // namespace

LightReach::LightReach(const ShadowMap* shadowMap, SpotLightSpan eyeLights)
    : shadowMap(shadowMap), known(true) {
    for (const SpotLight* eyeLight : eyeLights) {
        const SpotLight& light = *eyeLight;
        const double along = glm::length(glm::dvec3(light.direction));
        // A light that tints everything, or one without a direction, reaches everywhere; so
        // does one whose element the programs do not hold, and one beyond what the table keeps.
        if (light.ambient != glm::vec3(0.0f) || along <= 0.0 || light.index < 0 ||
            light.index >= spotLightSlots || coneCount == kMostCones) {
            continue;
        }
        // The cosine exactly as the programs hold it, then widened as the shader widens it.
        const double cosine =
            static_cast<double>(std::cos(light.outerAngle * kDegreesToRadians)) - kShaderConeMargin;
        if (cosine <= -1.0) {
            continue;
        }
        cones[static_cast<size_t>(coneCount++)] = {1 << light.index, glm::dvec3(light.position),
                                                   glm::dvec3(light.direction) / along, std::acos(cosine)};
    }
}

LightReach::Reach LightReach::of(const glm::vec3& low, const glm::vec3& high) const {
    Reach reach;
    if (!known) {
        return reach;
    }
    // The box's bounding sphere: each of its points lies within the sphere's angle of the
    // direction to its centre.
    const glm::dvec3 centre = (glm::dvec3(low) + glm::dvec3(high)) * 0.5;
    const double radius = glm::length(glm::dvec3(high) - glm::dvec3(low)) * 0.5 + kDistanceMargin;
    for (int i = 0; i < coneCount; ++i) {
        const Cone& cone = cones[static_cast<size_t>(i)];
        const glm::dvec3 toCentre = centre - cone.apex;
        const double distance = glm::length(toCentre);
        if (distance <= radius) {
            continue;
        }
        const double offAxis = std::acos(glm::clamp(glm::dot(toCentre / distance, cone.axis), -1.0, 1.0));
        const double spread = std::asin(radius / distance);
        if (offAxis - spread > cone.halfAngle + kAngleMargin) {
            reach.spotLightsOutOfReach |= cone.bit;
        }
    }
    reach.moonShadowOutOfReach = shadowMap && !shadowMap->mayShadow(low, high);
    return reach;
}

void LightReach::upload(const Shader& shader, const Reach& reach) {
    glUniform1i(shader.location("spotLightsOutOfReach"), reach.spotLightsOutOfReach);
    glUniform1f(shader.location("moonShadowOutOfReach"), reach.moonShadowOutOfReach ? 1.0f : 0.0f);
}

void LightReach::upload(const Shader& shader, const Reach& reach, Reach& held) {
    if (reach.spotLightsOutOfReach != held.spotLightsOutOfReach) {
        glUniform1i(shader.location("spotLightsOutOfReach"), reach.spotLightsOutOfReach);
    }
    if (reach.moonShadowOutOfReach != held.moonShadowOutOfReach) {
        glUniform1f(shader.location("moonShadowOutOfReach"), reach.moonShadowOutOfReach ? 1.0f : 0.0f);
    }
    held = reach;
}
