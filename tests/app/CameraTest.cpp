/*
 * Checks the orbit camera against a game started up to its camera step at 320 x 240. Each test
 * gets a fresh StartedGame from the fixture, and the frame length is written straight into
 * game.timing.deltaTime. The tests cover the starting state, the projection uploaded once to the
 * five programs, and the first update placing the camera behind the player and refreshing the
 * frustum. They also cover pitch clamping, the swing back after look-around, frames long enough to
 * overshoot, a turned player, a replaced player, and a rendered picture in which the player must
 * not be background.
 */
#include "app/Camera.hpp"

#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Startup.hpp"
#include "render/Frustum.hpp"
#include "render/Light.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"
#include "world/Player.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float pi = 3.14159265358979f;
constexpr int width = 320;
constexpr int height = 240;

// The frame's length; set directly, since GLFW's clock runs on after glfwSetTime.
void setFrameLength(float seconds) {
    game.timing.deltaTime = seconds;
}

// The game started up to its camera, with the player at the start.
class CameraTest : public ::testing::Test {
protected:
    // Runs after the fixture's started member is built, so game.camera already exists. Depth
    // testing and face culling are on for the drawing test.
    void SetUp() override {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        camera = game.camera;
    }

    // Where the camera must stand for the current orbit, pitch and distance.
    glm::vec3 expectedPosition() const {
        const float pitch = glm::radians(camera->pitch);
        const float horizontal = std::cos(pitch) * camera->distance;
        const float vertical = std::sin(pitch) * camera->distance;
        const float theta = glm::radians(game.player->getRotation().y) + camera->orbitAngle;
        return game.player->getPosition() +
               glm::vec3(std::sin(theta) * horizontal, 2.0f - vertical, std::cos(theta) * horizontal);
    }

    StartedGame started{StartupStep::Camera, width, height};
    Camera* camera = nullptr;
};

} // namespace

TEST_F(CameraTest, StartsAtItsPlaceAndUploadsTheProjectionOnce) {
    expectNear(camera->position, glm::vec3(0.0f, 3.0f, 2.0f), 0.0f);
    // Front is (cos pitch x cos yaw, sin pitch, ...): for yaw 0 and pitch -30 this is (0.866,
    // -0.5, 0).
    expectNear(camera->front, glm::vec3(std::cos(pi / 6), -0.5f, 0.0f), 1e-6f, "front for yaw 0, pitch -30");
    expectNear(camera->right, glm::vec3(0.0f, 0.0f, 1.0f), 1e-6f);
    EXPECT_EQ(camera->player, game.player);
    EXPECT_EQ(&camera->frustum, game.frustum);
    EXPECT_EQ(camera->distance, 5.0f);
    EXPECT_FLOAT_EQ(camera->orbitAngle, pi);
    EXPECT_FALSE(camera->lookAround);

    // 70 degrees, aspect 320 / 240, near 0.1 and far 300. Each of the five programs must hold it,
    // and none may be left current.
    const glm::mat4 projection = glm::perspective(glm::radians(70.0f), float(width) / height, 0.1f, 300.0f);
    for (const Shader* shader :
         {game.shaderModel, game.shaderCoin, game.shaderTerrain, game.shaderCubemap, game.shaderWater}) {
        expectNear(uniformMatrix(*shader, "projection"), projection, 1e-4f, "projection");
    }
    EXPECT_EQ(currentProgram(), 0);
}

TEST_F(CameraTest, FirstUpdateStandsBehindThePlayerAndRefreshesTheFrustum) {
    const glm::vec3 p = game.player->getPosition();
    // Before the first update, the frustum still takes in a point 100 units behind the player.
    EXPECT_TRUE(game.frustum->containsPoint(p - glm::vec3(0.0f, 0.0f, 100.0f))) << "not set up yet";
    setFrameLength(1.0f / 60);
    camera->update();
    // Same numbers as the expectedPosition example: (0, 4.5, -4.33) from the player. Yaw 90 turns
    // front to (0, -0.5, 0.866), toward +z.
    expectNear(camera->position, p + glm::vec3(0.0f, 4.5f, -5.0f * std::cos(pi / 6)), 1e-4f);
    expectNear(camera->front, glm::vec3(0.0f, -0.5f, std::cos(pi / 6)), 1e-5f, "looking at the player");
    EXPECT_NEAR(camera->yaw, 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->orbitAngle, pi);

    EXPECT_TRUE(game.frustum->containsPoint(p));
    EXPECT_TRUE(game.frustum->containsPoint(p + glm::vec3(0.0f, 0.0f, 20.0f)));
    EXPECT_FALSE(game.frustum->containsPoint(p - glm::vec3(0.0f, 0.0f, 20.0f))) << "behind the camera";

    camera->uploadView(*game.shaderModel);
    expectNear(uniformMatrix(*game.shaderModel, "view"),
               glm::lookAt(camera->position, camera->position + camera->front, camera->up), 1e-4f, "view");
    expectNear(uniformVec3(*game.shaderModel, "viewPos"), camera->position, 0.0f);
}

TEST_F(CameraTest, PitchIsClampedBetweenLevelAndStraightDown) {
    const struct {
        float pitch;
        float clamped;
        float distance;
    } cases[] = {{50.0f, 0.0f, 5.0f}, {-120.0f, -89.0f, 5.0f}, {-45.0f, -45.0f, 20.0f}, {0.0f, 0.0f, 2.0f}};
    setFrameLength(1.0f / 60);
    for (const auto& c : cases) {
        camera->pitch = c.pitch;
        camera->distance = c.distance;
        camera->update();
        EXPECT_EQ(camera->pitch, c.clamped);
        expectNear(camera->position, expectedPosition(), 1e-4f, "pitch " + std::to_string(c.pitch));
        EXPECT_NEAR(camera->front.y, std::sin(glm::radians(c.clamped)), 1e-5f);
        EXPECT_NEAR(glm::length(camera->front), 1.0f, 1e-5f);
    }
    camera->pitch = 0.0f;
    camera->distance = 5.0f;
    // At pitch 0, vertical is 0, so the camera stands exactly 2 above the player.
    camera->update();
    EXPECT_NEAR(camera->position.y, game.player->getPosition().y + 2.0f, 1e-4f) << "level view";
}

TEST_F(CameraTest, SwingsBackBehindThePlayerOnceLookAroundEnds) {
    camera->lookAround = true;
    camera->orbitAngle = pi + 1.0f;
    setFrameLength(0.1);
    camera->update();
    // While lookAround is set, the orbit angle is neither pulled back nor reset, and the camera
    // still faces the player horizontally.
    EXPECT_FLOAT_EQ(camera->orbitAngle, pi + 1.0f) << "held while looking around";
    expectNear(camera->position, expectedPosition(), 1e-4f);
    const glm::vec3 toPlayer = game.player->getPosition() - camera->position;
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(toPlayer.x, 0, toPlayer.z)),
                       glm::normalize(glm::vec3(camera->front.x, 0, camera->front.z))),
              0.9999f)
        << "still looking at the player";

    camera->lookAround = false;
    camera->update();
    // Gap 1 and deltaTime 0.1: the gap shrinks by 0.3, to 0.7.
    EXPECT_NEAR(camera->orbitAngle, pi + 0.7f, 1e-5f) << "the gap shrinks by 3 x deltaTime of itself";
    // Each 0.1-second frame leaves 0.7 of the gap, so after 31 frames it is 0.7^31, about 1.6e-5.
    for (int frame = 0; frame < 30; ++frame) {
        setFrameLength(0.1);
        camera->update();
    }
    EXPECT_NEAR(camera->orbitAngle, pi, 1e-4f);

    // A wrapped angle below pi comes back through the larger angles, one above through the smaller.
    for (float start : {0.5f, 2.0f * pi - 0.5f}) {
        camera->orbitAngle = start;
        float previous = start;
        for (int frame = 0; frame < 10; ++frame) {
            setFrameLength(0.1);
            camera->update();
            EXPECT_LT(std::abs(camera->orbitAngle - pi), std::abs(previous - pi));
            EXPECT_EQ(camera->orbitAngle > pi, start > pi) << "never swings past the back";
            previous = camera->orbitAngle;
        }
    }
}

TEST_F(CameraTest, LongFramesLandBehindThePlayerWithoutSwingingPast) {
    for (float frame : {0.25f, 1.0f}) {
        camera->orbitAngle = pi + 1.0f;
        setFrameLength(frame);
        camera->update();
        // A 0.25-second frame leaves 1 - 0.75 = 0.25 of the gap. A 1-second frame would leave 1 -
        // 3 = -2, which is held at 0, so the camera lands on pi.
        EXPECT_NEAR(camera->orbitAngle, pi + std::max(0.0f, 1.0f - 3.0f * frame), 1e-5f) << frame;
    }
    camera->orbitAngle = pi + 1.0f;
    // With the frame-dependency switch on, updateFrameTiming yields a deltaTime of 1, as the
    // assert checks; two updates must both stay exactly on pi.
    game.switches.frameDependency = true;
    updateFrameTiming();
    ASSERT_EQ(game.timing.deltaTime, 1.0f);
    camera->update();
    EXPECT_FLOAT_EQ(camera->orbitAngle, pi);
    camera->update();
    EXPECT_FLOAT_EQ(camera->orbitAngle, pi);
}

TEST_F(CameraTest, StandsBehindAPlayerFacingPlusX) {
    // The player turned 90 degrees gives theta = pi / 2 + pi, whose sine is -1, so the camera
    // stands 4.33 along -x and looks toward +x.
    game.player->rotate(glm::vec3(0.0f, 90.0f, 0.0f), 1.0f);
    setFrameLength(1.0f / 60);
    camera->update();
    const float horizontal = 5.0f * std::cos(pi / 6);
    expectNear(camera->position, game.player->getPosition() + glm::vec3(-horizontal, 4.5f, 0.0f), 1e-4f);
    expectNear(camera->front, glm::vec3(std::cos(pi / 6), -0.5f, 0.0f), 1e-5f);
}

TEST_F(CameraTest, FollowsThePlayerThatReplacesTheOldOne) {
    setFrameLength(1.0f / 60);
    camera->update();
    delete game.player;
    game.player = new Player(glm::vec3(0.0f), glm::vec3(1.0f), 20.0f, -120.0f);
    // The camera keeps its own pointer and does not follow game.player by itself, so it is
    // repointed at the new player.
    camera->player = game.player;
    camera->update();
    expectNear(camera->position, expectedPosition(), 1e-4f);
}

TEST_F(CameraTest, ShowsThePlayerFromBehind) {
    setFrameLength(1.0f / 60);
    camera->update();
    for (const Shader* shader : {game.shaderModel, game.shaderTerrain}) {
        camera->uploadView(*shader);
    }
    glViewport(0, 0, width, height);
    // In bytes this colour is 105, 51, 107 (0.41 x 255 = 104.55 rounds to 105), the values the
    // final check compares against.
    glClearColor(0.41f, 0.2f, 0.42f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.terrain->draw(*game.shaderTerrain);
    game.player->draw(*game.shaderModel);

    std::vector<unsigned char> pixels(width * height * 3);
    glReadBuffer(GL_BACK);
    // With pack alignment 1, each row is 960 bytes with no padding, matching the index arithmetic
    // below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL returns rows bottom first, so they are flipped for the image written to the working
    // directory.
    stbi_flip_vertically_on_write(1);
    stbi_write_png("camera-behind-player.png", width, height, 3, pixels.data(), width * 3);

    // The box fills the middle of the picture: the player is where the camera looks.
    const glm::vec4 clip = glm::perspective(glm::radians(70.0f), float(width) / height, 0.1f, 300.0f) *
                           camera->viewMatrix() *
                           glm::vec4(game.player->getPosition() + glm::vec3(0, 1, 0), 1);
    // Normalised device coordinates map from -1..1 to pixels: an x of 0 lands on column 160.
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * width);
    const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * height);
    ASSERT_TRUE(x > 0 && x < width && y > 0 && y < height);
    // Rows start at the bottom, as read by glReadPixels, so y indexes from the bottom row.
    const unsigned char* centre = &pixels[(y * width + x) * 3];
    EXPECT_FALSE(centre[0] == 105 && centre[1] == 51 && centre[2] == 107)
        << "background where the box stands";
}
