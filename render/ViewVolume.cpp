#include "render/ViewVolume.hpp"

namespace {

// World units by which a box must lie outside a plane to be left out: far more than the
// rounding of clip coordinates within the 600 units of the island.
constexpr float kMargin = 0.5f;

glm::vec4 row(const glm::mat4& m, int i) {
    return {m[0][i], m[1][i], m[2][i], m[3][i]};
}

} // namespace

ViewVolume::ViewVolume(const glm::mat4& clipFromWorld) {
    // A point is inside where -w <= x, y, z <= w in clip coordinates.
    const glm::vec4 w = row(clipFromWorld, 3);
    for (int axis = 0; axis < 3; ++axis) {
        clipBy(w + row(clipFromWorld, axis));
        clipBy(w - row(clipFromWorld, axis));
    }
}

void ViewVolume::clipBy(const glm::vec4& plane) {
    const float length = glm::length(glm::vec3(plane));
    if (planeCount == kMostPlanes || length <= 0.0f) {
        return; // a degenerate plane keeps everything
    }
    planes[static_cast<size_t>(planeCount++)] = plane / length;
}

bool ViewVolume::mayShow(const glm::vec3& low, const glm::vec3& high) const {
    for (int i = 0; i < planeCount; ++i) {
        const glm::vec4& plane = planes[static_cast<size_t>(i)];
        // The corner of the box farthest along the plane's normal.
        const glm::vec3 farthest(plane.x >= 0.0f ? high.x : low.x, plane.y >= 0.0f ? high.y : low.y,
                                 plane.z >= 0.0f ? high.z : low.z);
        if (glm::dot(glm::vec3(plane), farthest) + plane.w < -kMargin) {
            return false;
        }
    }
    return true;
}
