#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstddef>

class Shader;
class ShadowMap;
class SpotLight;

// The eye lights a pass hands to LightReach: count pointers from first on, which the caller
// keeps alive while the reach is made.
struct SpotLightSpan {
    const SpotLight* const* first = nullptr;
    std::size_t count = 0;
    const SpotLight* const* begin() const { return first; }
    const SpotLight* const* end() const { return first + count; }
};

// Which lights can reach a box of the world in one pass: the eyes' cones whose spot-light tests
// can come out true nowhere in it, and whether any caster of the moon's shadow map can shadow
// any of it. A ground chunk or an object that a light cannot reach has its pixels skip that
// light's tests, which changes nothing in the picture; everything the tests could not rule out
// is tested as before.
class LightReach {
public:
    struct Reach {
        int spotLightsOutOfReach = 0; // one bit per spot-light element
        bool moonShadowOutOfReach = false;
        bool operator==(const Reach& other) const {
            return spotLightsOutOfReach == other.spotLightsOutOfReach &&
                   moonShadowOutOfReach == other.moonShadowOutOfReach;
        }
    };

    // Nothing is out of reach: every light is tested everywhere.
    LightReach() = default;
    // The eye lights as they point now and the casters of the latest shadow pass, whose map
    // the pass reads (none: no shadow is ruled out). A light not handed in reaches everywhere.
    LightReach(const ShadowMap* shadowMap, SpotLightSpan eyeLights);

    Reach of(const glm::vec3& low, const glm::vec3& high) const;
    bool isKnown() const { return known; }

    // Hands the reach to the current program, which must be the given lit program.
    static void upload(const Shader& shader, const Reach& reach);
    // The same, sending only what differs from what the program holds, which `held` says.
    static void upload(const Shader& shader, const Reach& reach, Reach& held);

    // The most cones a reach keeps; the lights beyond them reach everywhere.
    static constexpr int kMostCones = 32;

private:
    struct Cone {
        int bit;
        glm::dvec3 apex;
        glm::dvec3 axis;  // unit length
        double halfAngle; // radians, widened as the shader's test is
    };
    std::array<Cone, kMostCones> cones{};
    int coneCount = 0;
    const ShadowMap* shadowMap = nullptr;
    bool known = false;
};
