/*
 * Checks the sky box: each draw call reports twelve triangles, leaves the depth test at GL_LESS
 * with the cube-map program, cube texture and sampler unit 0 in place, and its vertex buffer holds
 * 432 bytes. The fixture renders the sky into a small offscreen target cleared to pure green, so
 * any green pixel left over is a direction the sky failed to cover, and centre pixels are compared
 * for colour. A last test draws the whole scene with and without game.skybox to find the sky's
 * share of the triangle count.
 */
#include "render/Skybox.hpp"

#include "app/GameState.hpp"
#include "render/ScenePasses.hpp"
#include "render/Shader.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/OffscreenTarget.hpp"
#include "tests/support/StartedGame.hpp"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SkyboxTest : public ::testing::Test {
protected:
    // The fixture's members, the started game among them, are built before SetUp runs, so the
    // Skybox is made only after that startup.
    void SetUp() override { sky = new Skybox(); }
    void TearDown() override { delete sky; }

    // Renders the sky from the origin looking along a direction, as the game's passes do
    // (depth test, back faces culled, clip distance 0 on), into a target cleared to pure green.
    std::vector<unsigned char> skyToward(glm::vec3 direction, float fieldOfView, double clearDepth = 1.0) {
        OffscreenTarget target(size, size);
        // The depth clear value is changed only for this one clear and reset at once, so later
        // clears in the process use 1.0 again.
        glClearDepth(clearDepth);
        target.clear(0.0f, 1.0f, 0.0f);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_CLIP_DISTANCE0);
        // lookAt needs an up vector that is not parallel to the view; for a look straight up or
        // down (0, 1, 0) would be, so negative z is used instead.
        const glm::vec3 up = std::abs(direction.y) > 0.9f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
        // The camera stands far from the origin: the sky follows it.
        const glm::vec3 eye(40.0f, 7.0f, -90.0f);
        const glm::mat4 view = glm::lookAt(eye, eye + direction, up);
        const glm::mat4 projection = glm::perspective(glm::radians(fieldOfView), 1.0f, 0.1f, 300.0f);
        const GLuint program = game.shaderCubemap->program;
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE,
                           glm::value_ptr(projection));
        sky->draw();
        glDisable(GL_CLIP_DISTANCE0);
        return target.pixels();
    }

    // Counts pixels that are exactly the clear colour in a packed RGBA buffer; a blended or shaded
    // pixel does not count.
    static int greenPixels(const std::vector<unsigned char>& rgba) {
        int count = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            count += rgba[i] == 0 && rgba[i + 1] == 255 && rgba[i + 2] == 0;
        }
        return count;
    }

    static constexpr int size = 48;
    StartedGame started{StartupStep::Shaders};
    Skybox* sky = nullptr;
};

} // namespace

TEST_F(SkyboxTest, BothDrawsCountTwelveTrianglesAndLeaveTheDepthTestAtLess) {
    // Whatever depth function is set before, GL_LESS must be in place after each of the two draws.
    for (GLenum before : {GL_GREATER, GL_ALWAYS, GL_LEQUAL, GL_LESS}) {
        glDepthFunc(before);
        EXPECT_EQ(sky->draw(), 12u);
        GLint after = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &after);
        EXPECT_EQ(after, GL_LESS);

        glDepthFunc(before);
        EXPECT_EQ(sky->drawLines(), 12u);
        glGetIntegerv(GL_DEPTH_FUNC, &after);
        EXPECT_EQ(after, GL_LESS);
    }
    GLint program = 0, cubeMap = 0, sampler = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &cubeMap);
    glGetUniformiv(game.shaderCubemap->program, glGetUniformLocation(game.shaderCubemap->program, "skybox"),
                   &sampler);
    EXPECT_EQ(program, static_cast<GLint>(game.shaderCubemap->program));
    EXPECT_EQ(cubeMap, static_cast<GLint>(sky->getCubeMap()));
    EXPECT_EQ(sampler, 0);

    GLint bytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, sky->getVertexBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Twelve triangles of three vertices are 36 vertices; at three 4-byte floats each that is 36 ×
    // 12 = 432 bytes, so the buffer holds nothing more.
    EXPECT_EQ(bytes, 432);
}

// Every face is wound to be seen from inside, so with back faces culled the sky still covers
// every direction; and it lies on the far plane, behind anything drawn before it.
TEST_F(SkyboxTest, SkyCoversEveryDirectionOnTheFarPlane) {
    const glm::vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& direction : directions) {
        // At a 100-degree field of view the six axis views between them take in every direction,
        // so one green pixel in any of them is a hole in the sky.
        EXPECT_EQ(greenPixels(skyToward(direction, 100.0f)), 0)
            << "looking along " << direction.x << ", " << direction.y << ", " << direction.z;
    }
    // A depth clear of 0.999 makes the whole buffer nearer than the far plane; the sky must then
    // fail the depth test everywhere, leaving all 48 × 48 = 2304 pixels green.
    EXPECT_EQ(greenPixels(skyToward({0, 0, -1}, 100.0f, 0.999)), size * size)
        << "anything nearer than the far plane hides the sky";
}

TEST_F(SkyboxTest, TheHorizonHasTheClearColourAndTheSkyDarkensUpwards) {
    // Byte offset of the RGBA pixel at column 24, row 24: (24 × 48 + 24) × 4 = 4704.
    const int centre = (size / 2 * size + size / 2) * 4;
    const glm::vec3 headings[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    for (const glm::vec3& heading : headings) {
        const std::vector<unsigned char> horizon = skyToward(heading, 20.0f);
        EXPECT_NEAR(horizon[centre], 105, 15) << heading.x << ", " << heading.z;
        EXPECT_NEAR(horizon[centre + 1], 51, 15);
        EXPECT_NEAR(horizon[centre + 2], 107, 15);

        // Thirty degrees up, where the camera can still look: darker and bluer.
        const glm::vec3 up = glm::normalize(heading + glm::vec3(0, 0.577f, 0));
        const std::vector<unsigned char> above = skyToward(up, 20.0f);
        EXPECT_LT(above[centre] + above[centre + 1], horizon[centre] + horizon[centre + 1]);
        EXPECT_GT(above[centre + 2], above[centre]) << "the sky is bluer than red up there";
    }
}

namespace {

class SkyInTheSceneTest : public GameFixture {};

} // namespace

TEST_F(SkyInTheSceneTest, TheSceneCountsTheSkysTwelveTrianglesFilledAndAsLines) {
    stepFrame();
    for (bool wireframe : {false, true}) {
        game.switches.wireframe = wireframe;
        const unsigned int withSky = drawScene();
        // With game.skybox cleared the second count leaves the sky out, so the difference is the
        // sky's share; the pointer is restored before the next pass and before the fixture ends.
        Skybox* sky = game.skybox;
        game.skybox = nullptr;
        const unsigned int withoutSky = drawScene();
        game.skybox = sky;
        EXPECT_EQ(withSky, withoutSky + 12) << (wireframe ? "wire-frame" : "filled");
    }
}
