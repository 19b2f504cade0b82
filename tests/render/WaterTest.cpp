/*
 * Tests the water pass: the reflection and refraction targets made by WaterFrameBuffers, the
 * completeness check, and Water itself. Water sends constants to the water shader, advances a
 * ripple phase and draws a quad. The fixture starts the game up to StartupStep::Targets in an 800
 * x 600 window and keeps the text printed during that step. The tests reach the targets and the
 * shader through game. Many checks cover the GL state a call leaves behind: bound framebuffer,
 * viewport, texture units and current program. The last test draws into an offscreen target and
 * reads pixels to check how reflection, refraction and depth mix.
 */
#include "render/Water.hpp"

#include "app/GameState.hpp"
#include "render/Shader.hpp"
#include "render/WaterFrameBuffers.hpp"
#include "world/WorldPopulation.hpp"

#include "tests/support/GlQueries.hpp"
#include "tests/support/OffscreenTarget.hpp"
#include "tests/support/StartedGame.hpp"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class WaterTest : public ::testing::Test {
protected:
    // Reads the value back from the linked program, so the tests check what was really sent rather
    // than what Water holds.
    float waterUniform(const char* name) const { return uniformFloat(*game.shaderWater, name); }

    // The water targets are made for an 800 x 600 window.
    StartedGame started{StartupStep::Targets, 800, 600};
    // Holds what startup printed while the targets were made. The completeness check prints only
    // on failure, so empty text means both targets were complete.
    const std::string& targetsOutput = started.output;
};

// The origin must stay at 0, 0. Only the size changes, between 1280 x 720 for a target and the
// window size.
void expectViewport(int width, int height) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
}

GLint boundFrameBuffer() {
    // Starting at -1 keeps a query that writes nothing apart from the default framebuffer, which
    // is 0.
    GLint frameBuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    return frameBuffer;
}

GLint attachment(GLuint frameBuffer, GLenum point, GLenum parameter) {
    GLint value = 0;
    // The framebuffer is bound only for the query and then unbound, so later checks start from the
    // default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, parameter, &value);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return value;
}

} // namespace

// Both targets are 1280 x 720 whatever the window size. Reflection pairs an RGB texture with a
// depth renderbuffer. Refraction pairs an RGB texture with a 32-bit depth texture, which the water
// shader samples as depthTexture.
TEST_F(WaterTest, TargetsAre1280By720WithTheirFormats) {
    const WaterFrameBuffers& targets = *game.waterFrameBuffers;
    EXPECT_EQ(targetsOutput, "") << "both targets are complete";

    for (GLuint colour : {targets.getReflectionTexture(), targets.getRefractionTexture()}) {
        EXPECT_EQ(levelParameter(colour, GL_TEXTURE_WIDTH), 1280);
        EXPECT_EQ(levelParameter(colour, GL_TEXTURE_HEIGHT), 720);
        EXPECT_EQ(levelParameter(colour, GL_TEXTURE_RED_SIZE), 8);
        EXPECT_EQ(levelParameter(colour, GL_TEXTURE_ALPHA_SIZE), 0) << "RGB, no alpha";
        EXPECT_EQ(textureParameter(colour, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(colour, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    }

    const GLuint depth = targets.getRefractionDepthTexture();
    EXPECT_EQ(levelParameter(depth, GL_TEXTURE_WIDTH), 1280);
    EXPECT_EQ(levelParameter(depth, GL_TEXTURE_HEIGHT), 720);
    EXPECT_EQ(levelParameter(depth, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT32);
    EXPECT_EQ(textureParameter(depth, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(depth, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(depth, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    GLint width = 0, height = 0, depthBits = 0;
    // Renderbuffer parameters can only be queried on the bound renderbuffer, so it is bound and
    // then unbound.
    glBindRenderbuffer(GL_RENDERBUFFER, targets.getReflectionDepthBuffer());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &depthBits);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_GT(depthBits, 0);

    const GLenum name = GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME;
    // Each framebuffer must hold exactly the objects its getters return. A mismatch would make the
    // shader sample a different image from the one drawn into.
    EXPECT_EQ(attachment(targets.getReflectionFrameBuffer(), GL_COLOR_ATTACHMENT0, name),
              static_cast<GLint>(targets.getReflectionTexture()));
    EXPECT_EQ(attachment(targets.getReflectionFrameBuffer(), GL_DEPTH_ATTACHMENT, name),
              static_cast<GLint>(targets.getReflectionDepthBuffer()));
    EXPECT_EQ(attachment(targets.getRefractionFrameBuffer(), GL_COLOR_ATTACHMENT0, name),
              static_cast<GLint>(targets.getRefractionTexture()));
    EXPECT_EQ(attachment(targets.getRefractionFrameBuffer(), GL_DEPTH_ATTACHMENT, name),
              static_cast<GLint>(targets.getRefractionDepthTexture()));
}

TEST_F(WaterTest, TargetsRenderAt1280By720AndGiveTheWindowItsViewportBack) {
    const WaterFrameBuffers& targets = *game.waterFrameBuffers;
    GLuint someTexture = 0;
    glGenTextures(1, &someTexture);
    // Each bind method is paired with the framebuffer it should bind, so one loop checks both
    // targets.
    const std::pair<void (WaterFrameBuffers::*)() const, GLuint> binds[] = {
        {&WaterFrameBuffers::bindReflectionFrameBuffer, targets.getReflectionFrameBuffer()},
        {&WaterFrameBuffers::bindRefractionFrameBuffer, targets.getRefractionFrameBuffer()},
    };
    for (const auto& [bind, frameBuffer] : binds) {
        // A texture is bound first, so the check below can only pass if the bind call itself
        // cleared the binding.
        glBindTexture(GL_TEXTURE_2D, someTexture);
        (targets.*bind)();
        EXPECT_EQ(boundFrameBuffer(), static_cast<GLint>(frameBuffer));
        expectViewport(1280, 720);
        GLint texture = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        EXPECT_EQ(texture, 0) << "a target is never sampled while it is drawn into";

        // Unbinding must return both the default framebuffer and the window's 800 x 600 viewport.
        targets.unbindCurrentFrameBuffer();
        EXPECT_EQ(boundFrameBuffer(), 0);
        expectViewport(800, 600);
    }
    glDeleteTextures(1, &someTexture);
}

// checkFrameBufferComplete looks at whatever framebuffer is bound. A framebuffer with nothing
// attached reports GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT. The check prints that status as a
// number and returns false without ending the game.
TEST_F(WaterTest, AnIncompleteFrameBufferIsReportedAndTheGameGoesOn) {
    GLuint empty = 0;
    glGenFramebuffers(1, &empty);
    glBindFramebuffer(GL_FRAMEBUFFER, empty);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(checkFrameBufferComplete("Reflection"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR: Reflection framebuffer is not complete, status = " +
                  std::to_string(GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT) + "\n");

    // The real refraction target passes silently, which shows the check reads the bound
    // framebuffer and not some fixed one.
    glBindFramebuffer(GL_FRAMEBUFFER, game.waterFrameBuffers->getRefractionFrameBuffer());
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(checkFrameBufferComplete("Refraction"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &empty);
}

TEST_F(WaterTest, MagnificationFilterFollowsTheSwitchAndMinificationStaysLinear) {
    const WaterFrameBuffers& targets = *game.waterFrameBuffers;
    // The order false, true, false checks both directions of the switch, not just a change away
    // from the start value.
    for (bool linear : {false, true, false}) {
        game.switches.textureLinear = linear;
        targets.applyTextureFilter();
        for (GLuint colour : {targets.getReflectionTexture(), targets.getRefractionTexture()}) {
            EXPECT_EQ(textureParameter(colour, GL_TEXTURE_MAG_FILTER), linear ? GL_LINEAR : GL_NEAREST);
            EXPECT_EQ(textureParameter(colour, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        }
    }
    GLint texture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(texture, 0);
}

// The ripples move with the game's update, never as the sea draws: a drawing shows them where
// they are, filled or as lines.
TEST_F(WaterTest, RipplesAdvanceWithTheClockAndWrapAfterFortySecondsAndDrawingLeavesThem) {
    // The phase starts at 0 and grows by 0.025 per second of game time, so a full cycle takes 40
    // s.
    Water water(islandSea());
    EXPECT_EQ(water.getMoveFactor(), 0.0f);
    water.advanceRipples(1.0f);
    EXPECT_NEAR(water.getMoveFactor(), 0.025f, 1e-6f);
    for (const bool lines : {false, true}) {
        // Drawing, filled or as lines, must neither move the phase nor send a different value.
        lines ? water.drawLines() : water.draw();
        EXPECT_NEAR(water.getMoveFactor(), 0.025f, 1e-6f) << (lines ? "lines" : "filled");
        EXPECT_NEAR(waterUniform("moveFactor"), 0.025f, 1e-6f);
    }
    // Thirty-eight more seconds make 39 s in all: 39 * 0.025 = 0.975.
    for (int second = 2; second <= 39; ++second) {
        water.advanceRipples(1.0f);
    }
    EXPECT_NEAR(water.getMoveFactor(), 0.975f, 1e-4f);
    // The 40th second reaches 1.0 and wraps into [0, 1). Float rounding can leave the result just
    // above 0 or just under 1, so the check measures the distance to the nearer end.
    water.advanceRipples(1.0f);
    const float wrapped = water.getMoveFactor();
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 1.0f);
    EXPECT_LT(std::min(wrapped, 1.0f - wrapped), 1e-4f) << "back at about 0 after 40 s";

    water.advanceRipples(0.5f);
    // Adding 0.0125 to a phase just under 1 wraps again. For example, 0.99999 becomes 1.01249 and
    // then about 0.0125, hence the subtraction of 1 in that case.
    EXPECT_NEAR(water.getMoveFactor(), wrapped + 0.0125f - (wrapped > 0.5f ? 1.0f : 0.0f), 1e-4f);
    water.draw();
    EXPECT_FLOAT_EQ(waterUniform("moveFactor"), water.getMoveFactor()) << "the draw shows the phase it finds";
}

// Each of the four corners has its own x and z extents, so unequal extents show which value goes
// where. Whatever the extents, both draw calls report two triangles.
TEST_F(WaterTest, TheQuadHasItsCornersAndAlwaysCountsTwoTriangles) {
    struct Case {
        std::array<float, 8> extents;
    };
    const Case cases[] = {
        {{500, 500, 500, 500, 500, 500, 500, 500}},
        {{1, 1, 1, 1, 1, 1, 1, 1}},
        {{1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        WaterParameters parameters = islandSea();
        parameters.cornerExtents = c.extents;
        Water water(parameters);
        const auto& e = c.extents;
        const std::vector<glm::vec3> corners = {
            {-e[0], 0, -e[1]}, {e[2], 0, -e[3]}, {-e[4], 0, e[5]}, {e[6], 0, e[7]}};
        EXPECT_EQ(water.getVertices(), corners);
        EXPECT_EQ(water.draw(), 2u);
        EXPECT_EQ(water.drawLines(), 2u);
    }
}

TEST_F(WaterTest, ConstantsAreSentOnceAtConstruction) {
    Water water(islandSea());
    EXPECT_EQ(water.getHeight(), -2.0f);
    const GLuint program = game.shaderWater->program;
    const struct {
        const char* name;
        float value;
    } constants[] = {
        {"distortionStrength", 0.05f}, {"waveLength", 10.0f},   {"bumpiness", 2.0f},
        {"shininess", 64.0f},          {"shineDumper", 1.0f},   {"distortionRange", 8.0f},
        {"transparencyRange", 0.7f},   {"specularRange", 0.5f}, {"halfWaterColorRange", 25.0f},
    };
    for (const auto& constant : constants) {
        // A location of -1 would mean the linked shader dropped the uniform, so a value sent to it
        // would do nothing.
        EXPECT_NE(glGetUniformLocation(program, constant.name), -1)
            << constant.name << " is used by the shader";
        EXPECT_FLOAT_EQ(waterUniform(constant.name), constant.value) << constant.name;
    }
    EXPECT_EQ(uniformVec3(*game.shaderWater, "waterColor"), glm::vec3(0.0f, 0.1f, 0.3f));
    EXPECT_EQ(uniformMatrix(*game.shaderWater, "model"),
              glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -2.0f, 0.0f)));
    // After sending the constants, Water leaves no program in use.
    EXPECT_EQ(currentProgram(), 0);
}

TEST_F(WaterTest, DrawSamplesItsFiveTexturesAndUnbindsThem) {
    Water water(islandSea());
    water.draw();
    GLint active = 0, current = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(current, 0);
    // The samplers are listed in the order of the units they are expected to read from, 0 to 4.
    const char* samplers[] = {"reflectionTexture", "refractionTexture", "depthTexture", "DUDVMap",
                              "normalMap"};
    for (GLint unit = 0; unit < 5; ++unit) {
        EXPECT_EQ(uniformInt(*game.shaderWater, samplers[unit]), unit) << samplers[unit];
        // After a draw, each of the five units must have no 2D texture bound, and the active unit
        // must be back at 0.
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint texture = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        EXPECT_EQ(texture, 0) << "unit " << unit;
    }
}

// Seen from straight above the sea shows what lies below it; seen at a glance it mirrors.
// The reflection target holds red in its upper half and blue in its lower half, the
// refraction target green over a floor at a set distance from the camera.
TEST_F(WaterTest, FresnelMixesTheMirroredReflectionAndTheRefraction) {
    Water water(islandSea());
    const WaterFrameBuffers& targets = *game.waterFrameBuffers;
    const float near = 0.1f, far = 300.0f;
    const glm::mat4 projection = glm::perspective(glm::radians(70.0f), 4.0f / 3.0f, near, far);
    const GLuint program = game.shaderWater->program;

    // Turns a distance from the camera into the window depth that this projection gives, via NDC z
    // = (f + n) / (f - n) - 2fn / ((f - n) d), mapped from [-1, 1] to [0, 1]. For d = 12 this
    // gives about 0.992.
    auto depthAt = [&](float distance) {
        const float ndc = (far + near) / (far - near) - 2.0f * far * near / ((far - near) * distance);
        return ndc * 0.5f + 0.5f;
    };
    // The reflection target is blue, then its upper 360 rows are cleared red by a scissor. The
    // refraction target is green, with its depth texture cleared to one floor depth everywhere.
    auto fillTargets = [&](float floorDistance) {
        targets.bindReflectionFrameBuffer();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 360, 1280, 360);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        targets.bindRefractionFrameBuffer();
        glClearColor(0, 1, 0, 1);
        glClearDepth(depthAt(floorDistance));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The clear depth is put back to 1 so that later depth clears are unaffected.
        glClearDepth(1.0);
    };
    // The pixel in the middle column at the given row (from the bottom) of a 160 x 120 view.
    auto seaAt = [&](glm::vec3 eye, glm::vec3 target, glm::vec3 up, int row) {
        // Rows of the target are counted from the bottom, with 4 bytes per pixel.
        OffscreenTarget screen(160, 120);
        screen.clear(0, 0, 0);
        game.shaderWater->use();
        const glm::mat4 view = glm::lookAt(eye, target, up);
        glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE,
                           glm::value_ptr(projection));
        glUniform3fv(glGetUniformLocation(program, "viewPos"), 1, glm::value_ptr(eye));
        glEnable(GL_DEPTH_TEST);
        water.draw();
        const std::vector<unsigned char> pixels = screen.pixels();
        // For row 60 the index is (60 * 160 + 80) * 4, the pixel in the middle column.
        const unsigned char* p = &pixels[(static_cast<size_t>(row) * 160 + 80) * 4];
        return glm::ivec4(p[0], p[1], p[2], p[3]);
    };
    // Ten units above the surface, looking straight down at a floor two units below it.
    fillTargets(12.0f);
    // The eye stands at y 8, ten above the sea at -2. A floor 12 from the eye lies two units under
    // the surface.
    const glm::ivec4 fromAbove = seaAt({0, 8, 0}, {0, -2, 0}, {0, 0, -1}, 60);
    EXPECT_GT(fromAbove.g, 120) << "the floor shows through";
    EXPECT_LT(fromAbove.r, 40);
    EXPECT_EQ(fromAbove.a, 255) << "two units of water are opaque";

    // Half a unit above the surface, looking 10 degrees up: row 40 meets the sea about 3
    // degrees below the horizon, in the lower half of the screen.
    fillTargets(50.0f);
    // The eye is half a unit above the sea at -2, tilted up by tan 10 degrees per unit ahead.
    const glm::ivec4 glancing =
        seaAt({0, -1.5f, 0}, {0, -1.5f + std::tan(glm::radians(10.0f)), -1}, {0, 1, 0}, 40);
    // Red comes from the reflection's upper half even though the sea is in the lower half of the
    // view, so the reflection must be sampled mirrored.
    EXPECT_GT(glancing.r, 120) << "the mirror image is read upside down, from the reflection's upper half";
    EXPECT_LT(glancing.b, 80);
    EXPECT_LT(glancing.g, 60);

    // A floor closer than the soft-edge depth leaves the water see-through.
    fillTargets(10.2f);
    const glm::ivec4 shore = seaAt({0, 8, 0}, {0, -2, 0}, {0, 0, -1}, 60);
    EXPECT_LT(shore.a, 128);
}
