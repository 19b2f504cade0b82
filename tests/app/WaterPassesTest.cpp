/*
 * Checks the water's render passes on a fixture game with a 320 by 240 window. It covers the sea
 * and its two render targets made at start-up, the camera mirrored about the sea at y = -2, the
 * view and clip plane each pass uploads, what the reflection target holds, and the F4 filter
 * switch. The reflection and refraction passes draw the scene into the targets and must leave the
 * default framebuffer bound, the window's viewport restored and the camera untouched.
 * releaseWaterClipPlane then moves the plane out of the way before drawScreenPass draws the scene
 * and the sea.
 */
#include "app/Camera.hpp"
#include "app/DisplaySwitches.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "render/FramePasses.hpp"
#include "render/ScenePasses.hpp"
#include "render/Shader.hpp"
#include "render/Skybox.hpp"
#include "render/Water.hpp"
#include "render/WaterFrameBuffers.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/GlQueries.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

class WaterPassesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The tests start from the view this first frame gives, not from the camera's state before
        // any frame.
        stepFrame(); // the camera stands behind the player
    }

    static glm::vec4 clipPlane(const Shader* shader) { return uniformVec4(*shader, "waterClipPlane"); }
    static void expectClipPlane(const glm::vec4& expected) {
        // The three scene programs that take the water clip plane; each must carry the same value.
        for (const Shader* shader : {game.shaderModel, game.shaderCoin, game.shaderTerrain}) {
            const glm::vec4 plane = clipPlane(shader);
            for (int i = 0; i < 4; ++i) {
                EXPECT_FLOAT_EQ(plane[i], expected[i]) << "component " << i;
            }
        }
    }
    static glm::mat4 uploadedView(const Shader* shader) { return uniformMatrix(*shader, "view"); }
};

} // namespace

TEST_F(WaterPassesTest, StartUpMakesTheSeaItsTargetsAndTheSky) {
    ASSERT_NE(game.water, nullptr);
    ASSERT_NE(game.waterFrameBuffers, nullptr);
    ASSERT_NE(game.skybox, nullptr);
    // The sea is a flat square 1000 wide with its vertices at y 0, lowered to y -2 by its
    // position.
    EXPECT_EQ(game.water->getPosition(), glm::vec3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(game.water->getVertices().front(), glm::vec3(-500.0f, 0.0f, -500.0f));
    EXPECT_EQ(game.water->getVertices().back(), glm::vec3(500.0f, 0.0f, 500.0f));

    // The targets remember the game's window size, not their own.
    game.waterFrameBuffers->bindReflectionFrameBuffer();
    game.waterFrameBuffers->unbindCurrentFrameBuffer();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);
}

TEST_F(WaterPassesTest, TheMirroredCopyNegatesThePitchAndReflectsTheHeightAtTheWater) {
    Camera& camera = *game.camera;
    // The mirrored height is 2 × (-2) - y: 5 gives -9, -2 stays, and -3 gives -1. The pitch flips,
    // so a camera looking down looks up from below.
    const struct {
        float y;
        float pitch;
        float mirroredY;
    } cases[] = {
        {5.0f, -30.0f, -9.0f},  // seven above the surface becomes seven below it
        {-2.0f, -12.5f, -2.0f}, // on the surface: not moved at all
        {-3.0f, 0.0f, -1.0f},   // below the surface
    };
    for (const auto& c : cases) {
        camera.position = glm::vec3(12.25f, c.y, -131.5f);
        camera.pitch = c.pitch;
        camera.updateVectors();
        const glm::vec3 front = camera.front;

        // Returns a separate Camera; the checks below show the original keeps its position, pitch
        // and front.
        const Camera mirrored = mirroredCamera(camera, -2.0f);
        EXPECT_EQ(mirrored.position, glm::vec3(12.25f, c.mirroredY, -131.5f)) << "from y " << c.y;
        EXPECT_EQ(mirrored.pitch, -c.pitch);
        EXPECT_EQ(mirrored.yaw, camera.yaw);
        EXPECT_FLOAT_EQ(mirrored.front.y, -front.y) << "looks up as much as it looked down";

        EXPECT_EQ(camera.position, glm::vec3(12.25f, c.y, -131.5f)) << "the camera itself is not touched";
        EXPECT_EQ(camera.pitch, c.pitch);
        EXPECT_EQ(camera.front, front);
    }
}

// Each pass uploads the view it draws with: the reflection the mirrored copy's, the refraction
// and the screen the camera's own (the sea's program only on the screen). The camera is only read.
TEST_F(WaterPassesTest, EachPassDrawsWithItsOwnViewAndLeavesTheCameraAlone) {
    Camera& camera = *game.camera;
    const std::vector<const Shader*> scenePrograms = {game.shaderModel, game.shaderCoin, game.shaderTerrain,
                                                      game.shaderCubemap};
    // Once from where the first frame left the camera, and once exactly on the surface, where the
    // mirrored copy keeps the same height.
    for (float y : {game.camera->position.y, -2.0f}) {
        camera.position.y = y;
        camera.updateVectors();
        const glm::vec3 position = camera.position;
        const float pitch = camera.pitch;
        const glm::vec3 front = camera.front;
        const glm::vec3 up = camera.up;
        // Read before any pass, so the reflection can be shown not to upload to the sea's program.
        const glm::mat4 seaView = uploadedView(game.shaderWater);

        renderReflectionPass();
        EXPECT_EQ(camera.position, position);
        EXPECT_EQ(camera.pitch, pitch);
        EXPECT_EQ(camera.front, front);
        EXPECT_EQ(camera.up, up);
        const glm::mat4 mirroredView = mirroredCamera(camera, -2.0f).viewMatrix();
        for (const Shader* shader : scenePrograms) {
            EXPECT_EQ(uploadedView(shader), mirroredView) << "the reflection draws with the mirrored view";
        }
        EXPECT_EQ(uploadedView(game.shaderWater), seaView) << "the sea is not drawn in its own targets";

        renderRefractionPass();
        for (const Shader* shader : scenePrograms) {
            EXPECT_EQ(uploadedView(shader), camera.viewMatrix()) << "the refraction draws with the real view";
        }
        // The plane is released before the screen pass, the order the other tests here follow too.
        releaseWaterClipPlane();
        drawScreenPass();
        EXPECT_EQ(uploadedView(game.shaderWater), camera.viewMatrix()) << "the sea on the screen";
        EXPECT_EQ(uniformVec3(*game.shaderWater, "viewPos"), camera.position);
    }
}

TEST_F(WaterPassesTest, EachPassSetsItsClipPlaneAndEndsOnTheScreen) {
    // The sea lies at y = -2.
    renderReflectionPass();
    // As n·p + d = 0, this is the plane y = -2 with its normal up, at the sea's height.
    expectClipPlane({0.0f, 1.0f, 0.0f, 2.0f});
    // Starting at -1 shows the query wrote the 0 checked below.
    GLint frameBuffer = -1, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(frameBuffer, 0);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);

    renderRefractionPass();
    // Normal down with offset -1.95 puts the plane at y = -1.95, 0.05 above the sea.
    expectClipPlane({0.0f, -1.0f, 0.0f, -1.95f});
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    EXPECT_EQ(frameBuffer, 0);

    releaseWaterClipPlane();
    // With the normal up, n·p + d is positive for every point above y = -10000, which moves the
    // plane far below the scene.
    expectClipPlane({0.0f, 1.0f, 0.0f, 10000.0f});
    EXPECT_EQ(currentProgram(), static_cast<GLint>(game.shaderTerrain->program))
        << "the terrain program stays current";
}

// The reflection holds the night sky seen by the mirrored camera: its upper rows look far up,
// dark and blue, its lower rows at the purple horizon.
TEST_F(WaterPassesTest, TheReflectionTargetHoldsTheMirroredSky) {
    renderReflectionPass();
    // Three bytes per pixel for GL_RGB. The pack alignment of 1 below keeps rows tight, so the
    // index arithmetic in row holds for any width.
    std::vector<unsigned char> pixels(WaterFrameBuffers::targetWidth * WaterFrameBuffers::targetHeight * 3);
    glBindTexture(GL_TEXTURE_2D, game.waterFrameBuffers->getReflectionTexture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    auto row = [&](int y) {
        glm::vec3 sum(0.0f);
        for (int x = 0; x < WaterFrameBuffers::targetWidth; ++x) {
            const unsigned char* p =
                &pixels[(static_cast<size_t>(y) * WaterFrameBuffers::targetWidth + x) * 3];
            sum += glm::vec3(p[0], p[1], p[2]);
        }
        return sum / static_cast<float>(WaterFrameBuffers::targetWidth);
    };
    // Texture row 0 is the bottom, so a row near targetHeight is near the top of the image.
    const glm::vec3 top = row(WaterFrameBuffers::targetHeight - 2);
    EXPECT_GT(top.b, top.r) << "the sky high up is bluer than the horizon";
    EXPECT_LT(top.r, 80.0f);
}

TEST_F(WaterPassesTest, TheScreenPassAddsTheSeasTwoTriangles) {
    for (bool wireframe : {false, true}) {
        game.switches.wireframe = wireframe;
        releaseWaterClipPlane();
        // Read before drawing, to show that the screen pass neither advances moveFactor nor
        // uploads a different value.
        const float before = game.water->getMoveFactor();
        const unsigned int scene = drawScene();
        // The count returned is the scene's plus the sea's two triangles, in wire-frame as well as
        // filled.
        EXPECT_EQ(drawScreenPass(), scene + 2) << (wireframe ? "wire-frame" : "filled");
        EXPECT_EQ(game.water->getMoveFactor(), before) << "the update moves the ripples, not the drawing";
        EXPECT_EQ(uniformFloat(*game.shaderWater, "moveFactor"), before) << "the sea drawn where they are";
    }
}

TEST_F(WaterPassesTest, F4SwitchesTheSeaTargetsAndTheSkyBetweenLinearAndNearest) {
    const GLuint targets[] = {game.waterFrameBuffers->getReflectionTexture(),
                              game.waterFrameBuffers->getRefractionTexture()};
    for (bool linear : {false, true}) {
        // Each press and release flips textureLinear. The first pass expects false, so the fixture
        // starts with it on.
        press(GLFW_KEY_F4);
        release(GLFW_KEY_F4);
        ASSERT_EQ(game.switches.textureLinear, linear);
        applyDisplaySwitches(); // the next picture's first step
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        for (GLuint texture : targets) {
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_MAG_FILTER), filter);
            // Only magnification follows the switch; minification stays linear either way.
            EXPECT_EQ(textureParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        }
        EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP, game.skybox->getCubeMap(), GL_TEXTURE_MAG_FILTER),
                  filter);
        EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP, game.skybox->getCubeMap(), GL_TEXTURE_MIN_FILTER),
                  GL_LINEAR);
    }
    // Starting at -1 shows the query wrote the 0 checked below.
    GLint cubeMap = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &cubeMap);
    EXPECT_EQ(cubeMap, 0) << "F4 leaves the cube map unbound";

    // F5 leaves the sea and the sky alone.
    press(GLFW_KEY_F5);
    release(GLFW_KEY_F5);
    applyDisplaySwitches();
    EXPECT_EQ(textureParameter(GL_TEXTURE_2D, targets[0], GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_CUBE_MAP, game.skybox->getCubeMap(), GL_TEXTURE_MIN_FILTER),
              GL_LINEAR);
}
