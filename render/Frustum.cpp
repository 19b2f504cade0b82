/*
 * Builds the six planes of a perspective view volume from a camera's position and axes, and tests
 * points and spheres against them. The constructor fixes the half-sizes of the near and far
 * rectangles from the field of view and the aspect ratio. setCamera must run before any test: it
 * places the eight corners and derives each plane from three of them.
 */
#include "render/Frustum.hpp"

#include <cmath>

void FrustumPlane::setFromCorners(const glm::vec3& first, const glm::vec3& second, const glm::vec3& third) {
    // The normal is not normalised. The constant is set so that the plane's own point gives
    // dot(normal, point) + distance = 0.
    normal = glm::cross(third - second, first - second);
    point = second;
    distance = -glm::dot(normal, second);
}

Frustum::Frustum(float fieldOfViewDegrees, float aspectRatio, float nearDistance, float farDistance)
    : nearDistance(nearDistance), farDistance(farDistance), aspectRatio(aspectRatio),
      fieldOfView(fieldOfViewDegrees) {
    const double pi = 3.14159265358979323846;
    // This is the tangent of half the field of view: a field of 90 degrees gives tan 45 = 1, so a
    // near distance of 0.1 gives a near half-height of 0.1.
    tangent = static_cast<float>(std::tan(static_cast<double>(fieldOfViewDegrees) * pi / 180.0 * 0.5));
    nearHalfHeight = nearDistance * tangent;
    farHalfHeight = farDistance * tangent;
    nearHalfWidth = nearHalfHeight * aspectRatio;
    // The widths are the heights times the aspect ratio: with an aspect of 16/9, a half-height of
    // 1 gives a half-width of about 1.78.
    farHalfWidth = farHalfHeight * aspectRatio;
}

void Frustum::setCamera(const glm::vec3& position, const glm::vec3& front, const glm::vec3& right,
                        const glm::vec3& up) {
    const glm::vec3 nearCentre = position + front * nearDistance;
    const glm::vec3 farCentre = position + front * farDistance;
    const glm::vec3 nearUp = up * nearHalfHeight;
    const glm::vec3 nearRight = right * nearHalfWidth;
    const glm::vec3 farUp = up * farHalfHeight;
    const glm::vec3 farRight = right * farHalfWidth;

    corners[NearTopLeft] = nearCentre + nearUp - nearRight;
    corners[NearTopRight] = nearCentre + nearUp + nearRight;
    corners[NearBottomLeft] = nearCentre - nearUp - nearRight;
    corners[NearBottomRight] = nearCentre - nearUp + nearRight;
    corners[FarTopLeft] = farCentre + farUp - farRight;
    corners[FarTopRight] = farCentre + farUp + farRight;
    corners[FarBottomLeft] = farCentre - farUp - farRight;
    corners[FarBottomRight] = farCentre - farUp + farRight;

    // The corners of each plane are ordered so that the cross product points into the volume. For
    // the near plane the normal comes out along front.
    planes[Top].setFromCorners(corners[NearTopRight], corners[NearTopLeft], corners[FarTopLeft]);
    planes[Bottom].setFromCorners(corners[NearBottomLeft], corners[NearBottomRight], corners[FarBottomRight]);
    planes[Left].setFromCorners(corners[NearTopLeft], corners[NearBottomLeft], corners[FarBottomLeft]);
    planes[Right].setFromCorners(corners[NearBottomRight], corners[NearTopRight], corners[FarBottomRight]);
    planes[Near].setFromCorners(corners[NearTopLeft], corners[NearTopRight], corners[NearBottomRight]);
    planes[Far].setFromCorners(corners[FarTopRight], corners[FarTopLeft], corners[FarBottomLeft]);
}

bool Frustum::containsPoint(const glm::vec3& q) const {
    for (const FrustumPlane& side : planes) {
        // One negative plane is enough to exclude the point, and a point lying on a plane counts
        // as inside.
        if (side.valueAt(q) < 0.0f) {
            return false;
        }
    }
    return true;
}

int Frustum::containsSphere(const glm::vec3& centre, float radius) const {
    int result = Inside;
    for (const FrustumPlane& side : planes) {
        const float value = side.valueAt(centre);
        // A centre farther than the radius behind any one plane means Outside at once: a value of
        // -3 with a radius of 2 is Outside.
        if (value < -radius) {
            return Outside;
        }
        // A centre within the radius of a plane only marks Intersecting, and the loop goes on,
        // because a later plane may still exclude the sphere: a value of 1 with a radius of 2 is
        // Intersecting.
        if (value < radius) {
            result = Intersecting;
        }
    }
    return result;
}
