#pragma once

#include <glm/glm.hpp>

#include <array>

// The part of the world one pass can draw into: the six sides of its clip volume and, in the
// sea's passes, the water clip plane. A box wholly outside one of these planes cannot give a
// single pixel, so the pass may leave it out.
class ViewVolume {
public:
    // Sees everything.
    ViewVolume() = default;
    // The clip volume of a pass whose vertices reach clip space through this matrix
    // (projection x view for a camera, the light-space matrix for the shadow map).
    explicit ViewVolume(const glm::mat4& clipFromWorld);

    // Adds a world plane (a, b, c, d) that keeps the points with a x + b y + c z + d >= 0.
    void clipBy(const glm::vec4& plane);

    // False only when the box (world corners low and high) lies wholly outside one plane, by
    // more than the rounding of the renderer's own clipping could make up.
    bool mayShow(const glm::vec3& low, const glm::vec3& high) const;

private:
    static constexpr int kMostPlanes = 7;
    std::array<glm::vec4, kMostPlanes> planes{};
    int planeCount = 0;
};

// Corner 0 to 7 of a box: bit 0 picks high x, bit 1 high y, bit 2 high z.
inline glm::vec3 boxCorner(const glm::vec3& low, const glm::vec3& high, int corner) {
    return {(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z};
}
