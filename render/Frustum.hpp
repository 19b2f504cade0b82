#pragma once

#include <glm/glm.hpp>

#include <array>

// One side of the viewing volume. The normal points into the volume and keeps the length
// it was built with (no normalisation), so valueAt is a scaled distance.
class FrustumPlane {
public:
    virtual ~FrustumPlane() = default;

    // Builds the plane through the three corners; inside is where the normal points.
    void setFromCorners(const glm::vec3& first, const glm::vec3& second, const glm::vec3& third);
    // normal · q + distance: at least 0 on the inner side.
    float valueAt(const glm::vec3& q) const { return glm::dot(normal, q) + distance; }

    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

// The camera's viewing volume as six planes, rebuilt from the camera's position and axes.
class Frustum {
public:
    enum PlaneIndex { Top, Bottom, Left, Right, Near, Far, PlaneCount };
    enum CornerIndex {
        NearTopLeft,
        NearTopRight,
        NearBottomLeft,
        NearBottomRight,
        FarTopLeft,
        FarTopRight,
        FarBottomLeft,
        FarBottomRight,
        CornerCount
    };
    enum SphereResult { Outside = 0, Intersecting = 1, Inside = 2 };

    Frustum(float fieldOfViewDegrees, float aspectRatio, float nearDistance, float farDistance);
    virtual ~Frustum() = default;

    // front, right and up are the camera's unit axes (right = front × world up).
    void setCamera(const glm::vec3& position, const glm::vec3& front, const glm::vec3& right,
                   const glm::vec3& up);
    bool containsPoint(const glm::vec3& q) const;
    // The radius is compared with the unnormalised plane values, so the margin in world
    // units is radius / |normal|, different for each plane.
    int containsSphere(const glm::vec3& centre, float radius) const;

    const FrustumPlane& plane(PlaneIndex index) const { return planes[index]; }
    const glm::vec3& corner(CornerIndex index) const { return corners[index]; }

private:
    std::array<FrustumPlane, PlaneCount> planes{};
    std::array<glm::vec3, CornerCount> corners{};
    float nearDistance;
    float farDistance;
    float aspectRatio;
    float fieldOfView;
    float tangent;
    float nearHalfWidth;
    float nearHalfHeight;
    float farHalfWidth;
    float farHalfHeight;
};
