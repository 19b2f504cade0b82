#include "render/ViewVolume.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

// A unit cube centred on a point.
bool showsCubeAt(const ViewVolume& volume, const glm::vec3& centre) {
    return volume.mayShow(centre - glm::vec3(0.5f), centre + glm::vec3(0.5f));
}

// The game's camera at the origin looking down -z: fov 70, 16:9, near 0.1, far 300.
ViewVolume cameraAtOrigin() {
    const glm::mat4 projection = glm::perspective(glm::radians(70.0f), 16.0f / 9.0f, 0.1f, 300.0f);
    const glm::mat4 view =
        glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    return ViewVolume(projection * view);
}

} // namespace

TEST(ViewVolumeTest, ABoxIsLeftOutOnlyWhenItLiesWhollyOutsideOnePlane) {
    const ViewVolume camera = cameraAtOrigin();
    const struct {
        glm::vec3 centre;
        bool shown;
    } cases[] = {
        {{0, 0, -10}, true},     // straight ahead
        {{0, 0, 10}, false},     // behind
        {{0, 0, -299.8f}, true}, // reaching into the far end
        {{0, 0, -302}, false},   // beyond the far plane
        {{0, 0, 0.4f}, true},    // around the eye, through the near plane
        {{-30, 0, -10}, false},  // far to the left
        {{30, 0, -10}, false},   // far to the right
        {{0, 7.5f, -10}, true},  // straddling the top plane (tan 35 x 10 = 7.0)
        {{0, 9, -10}, false},    // above it
        {{0, -9, -10}, false},   // below the bottom plane
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showsCubeAt(camera, c.centre), c.shown)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
    }
    // A box reaching round the camera from behind to the front is seen.
    EXPECT_TRUE(camera.mayShow(glm::vec3(-1, -1, -5), glm::vec3(1, 1, 50)));
}

TEST(ViewVolumeTest, AWaterClipPlaneCutsOffWhatLiesOnItsOtherSide) {
    ViewVolume above = cameraAtOrigin();
    above.clipBy(glm::vec4(0.0f, 1.0f, 0.0f, 2.0f)); // keeps y >= -2
    EXPECT_TRUE(showsCubeAt(above, {0, 0, -10}));
    EXPECT_TRUE(showsCubeAt(above, {0, -2.3f, -10})) << "a box through the plane";
    EXPECT_FALSE(showsCubeAt(above, {0, -4, -10}));

    ViewVolume everywhere;
    EXPECT_TRUE(showsCubeAt(everywhere, {1e6f, -1e6f, 0})) << "a volume made from nothing sees everything";
    everywhere.clipBy(glm::vec4(0.0f, -1.0f, 0.0f, 0.0f)); // keeps y <= 0
    EXPECT_FALSE(showsCubeAt(everywhere, {0, 3, 0}));
    everywhere.clipBy(glm::vec4(0.0f)); // a degenerate plane keeps everything
    EXPECT_TRUE(showsCubeAt(everywhere, {0, -3, 0}));
}

// The moon's box: 200 x 200 units across the light, from -100 to 200 along it.
TEST(ViewVolumeTest, TheLightsBoxKeepsWhatTheShadowMapCovers) {
    const glm::vec3 player(10.0f, 0.0f, -140.0f);
    const glm::vec3 light = player + glm::vec3(40.0f / 1.7320508f);
    const glm::mat4 lightSpace = glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, -100.0f, 200.0f) *
                                 glm::lookAt(light, player, glm::vec3(0.0f, 1.0f, 0.0f));
    const ViewVolume box(lightSpace);
    EXPECT_TRUE(showsCubeAt(box, player));
    EXPECT_TRUE(showsCubeAt(box, player + glm::vec3(60, 0, -60))) << "across the light, within 100";
    EXPECT_FALSE(showsCubeAt(box, player + glm::vec3(150, 0, -150)));
    // Along the light the box reaches 200 from the light, which stands 40 from the player.
    EXPECT_TRUE(showsCubeAt(box, player - glm::vec3(80.0f)));
    EXPECT_FALSE(showsCubeAt(box, player - glm::vec3(120.0f)));
    EXPECT_TRUE(showsCubeAt(box, player + glm::vec3(80.0f))) << "up to 100 behind the light";
}
