/*
 * Checks Frustum against a camera with known numbers: a 70° vertical field of view, aspect 4/3,
 * near 0.1 and far 300. rejectingPlane walks the planes in index order and names the first with a
 * negative value, and that answer must agree with containsPoint. Other tests check corner
 * positions, inward normals, the unnormalised normal lengths and how containsSphere's margin
 * depends on them. setCamera must be called before the planes describe any view.
 */
#include "render/Frustum.hpp"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Indexed by plane index value, so this order must match Frustum's plane indices.
const char* const planeNames[] = {"top", "bottom", "left", "right", "near", "far"};

// The first plane, in testing order, that puts q outside; "inside" when none does.
std::string rejectingPlane(const Frustum& frustum, const glm::vec3& q) {
    // A point behind several planes reports the lowest index, so (0, 0, 10), which lies behind the
    // camera, reports "top".
    for (int i = 0; i < Frustum::PlaneCount; ++i) {
        // Only a negative value rejects, so a value of zero still counts as inside.
        if (frustum.plane(static_cast<Frustum::PlaneIndex>(i)).valueAt(q) < 0.0f) {
            return planeNames[i];
        }
    }
    return "inside";
}

// Camera at the origin looking down -z with world up +y, as the game's projection sets it.
Frustum originCamera() {
    Frustum frustum(70.0f, 4.0f / 3.0f, 0.1f, 300.0f);
    // The arguments run eye, front, right, up; here right is +x.
    frustum.setCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(1.0f, 0.0f, 0.0f),
                      glm::vec3(0.0f, 1.0f, 0.0f));
    return frustum;
}

glm::vec3 unit(const FrustumPlane& plane) {
    return glm::normalize(plane.normal);
}

} // namespace

TEST(FrustumTest, EachPointIsRejectedByTheFirstPlaneItLiesBehind) {
    const Frustum frustum = originCamera();
    const struct {
        glm::vec3 point;
        const char* expected;
    } cases[] = {
        {{0, 0, -10}, "inside"}, {{0, 0, 10}, "top"},      {{0, 0, -0.05f}, "near"}, {{0, 0, -301}, "far"},
        {{0, 8, -10}, "top"},    {{0, 6, -10}, "inside"},  {{0, -8, -10}, "bottom"}, {{-15, 0, -10}, "left"},
        {{15, 0, -10}, "right"}, {{0, 0, -300}, "inside"},
    };
    for (const auto& c : cases) {
        const std::string where = rejectingPlane(frustum, c.point);
        EXPECT_EQ(where, c.expected) << "point (" << c.point.x << ", " << c.point.y << ", " << c.point.z
                                     << ")";
        EXPECT_EQ(frustum.containsPoint(c.point), where == "inside");
    }
}

TEST(FrustumTest, CornersFollowTheCameraAxesAndNormalsPointInwards) {
    const Frustum frustum = originCamera();
    // Half heights are distance × tan 35°, half the field of view: 0.1 × 0.700 ≈ 0.0700 near and ≈
    // 210.1 far. The x coordinates scale these by the aspect.
    const float nearHalfHeight = 0.1f * std::tan(glm::radians(35.0f));
    const float farHalfHeight = 300.0f * std::tan(glm::radians(35.0f));
    const glm::vec3 nearTopLeft = frustum.corner(Frustum::NearTopLeft);
    EXPECT_NEAR(nearTopLeft.x, -nearHalfHeight * 4.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(nearTopLeft.y, nearHalfHeight, 1e-6f);
    EXPECT_NEAR(nearTopLeft.z, -0.1f, 1e-6f);
    const glm::vec3 farBottomRight = frustum.corner(Frustum::FarBottomRight);
    EXPECT_NEAR(farBottomRight.x, farHalfHeight * 4.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(farBottomRight.y, -farHalfHeight, 1e-3f);
    EXPECT_NEAR(farBottomRight.z, -300.0f, 1e-3f);

    // The mean of the eight corners lies inside the volume, so a positive value there at every
    // plane shows that each normal points inwards.
    glm::vec3 centre(0.0f);
    for (int i = 0; i < Frustum::CornerCount; ++i) {
        centre += frustum.corner(static_cast<Frustum::CornerIndex>(i)) / 8.0f;
    }
    for (int i = 0; i < Frustum::PlaneCount; ++i) {
        const FrustumPlane& plane = frustum.plane(static_cast<Frustum::PlaneIndex>(i));
        EXPECT_GT(plane.valueAt(centre), 0.0f) << planeNames[i] << " normal points outwards";
        EXPECT_FLOAT_EQ(plane.valueAt(plane.point), 0.0f) << planeNames[i];
    }
}

TEST(FrustumTest, NormalsKeepTheirUnnormalisedLengths) {
    const Frustum frustum = originCamera();
    EXPECT_NEAR(glm::length(frustum.plane(Frustum::Left).normal), 57.46f, 0.05f);
    EXPECT_NEAR(glm::length(frustum.plane(Frustum::Right).normal), 57.46f, 0.05f);
    EXPECT_NEAR(glm::length(frustum.plane(Frustum::Top).normal), 68.36f, 0.05f);
    EXPECT_NEAR(glm::length(frustum.plane(Frustum::Bottom).normal), 68.36f, 0.05f);
}

TEST(FrustumTest, SphereMarginIsTheRadiusOverEachNormalLength) {
    const Frustum frustum = originCamera();
    // A point on each side plane, halfway down the volume and centred on the other axis.
    const struct {
        Frustum::PlaneIndex plane;
        Frustum::CornerIndex a, b, c, d;
        float margin; // 500 / |normal| in world units
    } sides[] = {
        {Frustum::Left, Frustum::NearTopLeft, Frustum::NearBottomLeft, Frustum::FarTopLeft,
         Frustum::FarBottomLeft, 8.70f},
        {Frustum::Right, Frustum::NearTopRight, Frustum::NearBottomRight, Frustum::FarTopRight,
         Frustum::FarBottomRight, 8.70f},
        {Frustum::Top, Frustum::NearTopLeft, Frustum::NearTopRight, Frustum::FarTopLeft, Frustum::FarTopRight,
         7.31f},
        {Frustum::Bottom, Frustum::NearBottomLeft, Frustum::NearBottomRight, Frustum::FarBottomLeft,
         Frustum::FarBottomRight, 7.31f},
    };
    for (const auto& side : sides) {
        // The mean of a side face's four corners lies on that side plane.
        const glm::vec3 onPlane = (frustum.corner(side.a) + frustum.corner(side.b) + frustum.corner(side.c) +
                                   frustum.corner(side.d)) /
                                  4.0f;
        // Normals point inwards, so their negated unit vector points out of the volume.
        const glm::vec3 outward = -unit(frustum.plane(side.plane));
        SCOPED_TRACE(planeNames[side.plane]);
        // A point 0.5 units out is already outside, yet a sphere of radius 500 keeps touching
        // until about 8.70 units out for the side planes (500 / 57.46) and 7.31 for top and bottom
        // (500 / 68.36).
        EXPECT_FALSE(frustum.containsPoint(onPlane + outward * 0.5f));
        EXPECT_EQ(frustum.containsSphere(onPlane + outward * (side.margin - 0.05f), 500.0f),
                  Frustum::Intersecting);
        EXPECT_EQ(frustum.containsSphere(onPlane + outward * (side.margin + 0.05f), 500.0f),
                  Frustum::Outside);
    }
}

TEST(FrustumTest, SphereWhollyInsideOnlyWhenEveryPlaneClearsTheRadius) {
    const Frustum frustum = originCamera();
    EXPECT_EQ(frustum.containsSphere({0, 0, -150}, 1.0f), Frustum::Inside);
    // The near plane's normal is tiny (0.026), so a big radius always crosses it.
    EXPECT_EQ(frustum.containsSphere({0, 0, -150}, 500.0f), Frustum::Intersecting);
    EXPECT_EQ(frustum.containsSphere({0, 0, 10}, 1.0f), Frustum::Outside);
}

// Before setCamera the normals have zero length and the corners sit at the origin, and every point
// and sphere, however far away, is counted in.
TEST(FrustumTest, EveryPointIsInsideBeforeTheFirstSetUp) {
    const Frustum frustum(70.0f, 16.0f / 9.0f, 0.1f, 300.0f);
    for (const glm::vec3& q : {glm::vec3(0.0f), glm::vec3(0, 0, 10), glm::vec3(1e6f, -1e6f, 1e6f)}) {
        EXPECT_TRUE(frustum.containsPoint(q));
        EXPECT_NE(frustum.containsSphere(q, 500.0f), Frustum::Outside);
    }
    EXPECT_EQ(glm::length(frustum.plane(Frustum::Far).normal), 0.0f);
    EXPECT_EQ(frustum.corner(Frustum::FarTopRight), glm::vec3(0.0f));
}

TEST(FrustumTest, FollowsACameraAwayFromTheOrigin) {
    Frustum frustum(70.0f, 4.0f / 3.0f, 0.1f, 300.0f);
    const glm::vec3 eye(5.0f, 2.0f, 7.0f);
    const glm::vec3 front(1.0f, 0.0f, 0.0f); // right = front × up = +z
    // The camera at (5, 2, 7) looks along +x with right +z, so +z offsets meet the right plane and
    // -z offsets the left.
    frustum.setCamera(eye, front, glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(rejectingPlane(frustum, eye + glm::vec3(10, 0, 0)), "inside");
    EXPECT_EQ(rejectingPlane(frustum, eye + glm::vec3(-10, 0, 0)), "top");
    // At 10 units ahead the half width is about 9.34, so a 15-unit sideways offset lies outside.
    EXPECT_EQ(rejectingPlane(frustum, eye + glm::vec3(10, 0, 15)), "right");
    EXPECT_EQ(rejectingPlane(frustum, eye + glm::vec3(10, 0, -15)), "left");
    EXPECT_EQ(rejectingPlane(frustum, eye + glm::vec3(301, 0, 0)), "far");

    // Moving the camera rebuilds every plane: the old view no longer counts.
    frustum.setCamera(-eye, -front, glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(frustum.containsPoint(eye + glm::vec3(10, 0, 0)));
    EXPECT_TRUE(frustum.containsPoint(-eye - glm::vec3(10, 0, 0)));
}
