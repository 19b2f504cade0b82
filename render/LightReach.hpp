#pragma once

#include <glm/glm.hpp>

#include <array>

class Shader;
class ShadowMap;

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
    // The game's eyes as they point now and the casters of the latest shadow pass, whose map
    // the pass reads.
    LightReach(const ShadowMap* shadowMap, bool known);

    Reach of(const glm::vec3& low, const glm::vec3& high) const;
    bool isKnown() const { return known; }

    // Hands the reach to the current program, which must be the given lit program.
    static void upload(const Shader& shader, const Reach& reach);
    // The same, sending only what differs from what the program holds, which `held` says.
    static void upload(const Shader& shader, const Reach& reach, Reach& held);

private:
    struct Cone {
        int bit;
        glm::dvec3 apex;
        glm::dvec3 axis;  // unit length
        double halfAngle; // radians, widened as the shader's test is
    };
    static constexpr int kMostCones = 32;
    std::array<Cone, kMostCones> cones{};
    int coneCount = 0;
    const ShadowMap* shadowMap = nullptr;
    bool known = false;
};
