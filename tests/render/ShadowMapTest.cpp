/*
 * Checks ShadowMap alone and inside the game: the depth texture and framebuffer it creates and
 * deletes, and the light-space matrix beginShadowPass stores and uploads to the depth program. It
 * also checks the GL state each pass leaves and the effect of the map on drawn pixels. Depth is
 * read back from the map's framebuffer at a point projected through the light-space matrix. Colour
 * is read from an offscreen target at a point projected through the model program's view and
 * projection. Shadows come from drawShadowCasters after beginShadowPass; the scene then reads the
 * map through bindShadowMap on units 2 and 5.
 */
#include "render/ShadowMap.hpp"

#include "app/Camera.hpp"
#include "app/GameState.hpp"
#include "render/Model.hpp"
#include "render/ScenePasses.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"
#include "world/Entity.hpp"
#include "world/Player.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/OffscreenTarget.hpp"
#include "tests/support/StartedGame.hpp"
#include "tests/support/TempDir.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

// The light sits 40 units from the followed point along the (1,1,1) diagonal: each component is
// 40/sqrt(3) ≈ 23.09, and the length is sqrt(3) times that, 40. The box spans 200 units across and
// 300 in depth, from -100 to 200.
glm::mat4 expectedLightSpace(glm::vec3 player) {
    const glm::vec3 light = player + 40.0f / std::sqrt(3.0f) * glm::vec3(1.0f);
    return glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, -100.0f, 200.0f) *
           glm::lookAt(light, player, glm::vec3(0.0f, 1.0f, 0.0f));
}

// A 10 x 10 card in the x-y plane; the left half of its texture is opaque, the right half
// transparent, like a leaf card.
std::string writeLeafCard(const TempDir& dir) {
    const unsigned char pixels[] = {40, 160, 40, 255, 40, 160, 40, 0};
    // A 2 by 1 RGBA image with an 8-byte row; u runs from 0 at x = -5 to 1 at x = 5, so the left
    // texel falls on negative x.
    stbi_write_png(dir.file("leaf.png").c_str(), 2, 1, 4, pixels, 8);
    dir.write("card.mtl", "newmtl leaf\nmap_Kd leaf.png\n");
    // Two triangles over the four corners, all with normal +z and the leaf material.
    return dir.write("card.obj", "mtllib card.mtl\n"
                                 "v -5 -5 0\nv 5 -5 0\nv 5 5 0\nv -5 5 0\n"
                                 "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\nusemtl leaf\n"
                                 "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n");
}

// Projects a point through the stored light-space matrix to a map texel and reads one depth back.
// The orthographic matrix keeps w at 1, so no divide is needed. For example, clip.x = 0 gives
// column 0.5 * 4096 = 2048.
GLfloat mapDepthAt(const ShadowMap& map, glm::vec3 point) {
    const glm::vec4 clip = map.getLightSpaceMatrix() * glm::vec4(point, 1.0f);
    const int x = static_cast<int>((clip.x * 0.5f + 0.5f) * static_cast<float>(map.getWidth()));
    const int y = static_cast<int>((clip.y * 0.5f + 0.5f) * static_cast<float>(map.getHeight()));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, map.getFramebuffer());
    GLfloat depth = -1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

// Adds nothing to GameFixture; it only groups these tests under their own name.
class ShadowMapTest : public GameFixture {};

} // namespace

TEST(ShadowMap, ASquareDepthTargetThatReadsFarOutsideItself) {
    GlContext context;
    ::testing::internal::CaptureStdout();
    // Allocated with new so the test can delete it and then check that its GL names are released.
    ShadowMap* map = new ShadowMap();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the framebuffer is complete";
    EXPECT_EQ(map->getWidth(), 4096);
    EXPECT_EQ(map->getHeight(), 4096);
    expectNear(map->getLightSpaceMatrix(), glm::mat4(1.0f), 1e-5f, "light space before the first pass");
    expectNear(map->getLightProjection(), glm::mat4(1.0f), 1e-5f, "projection before the first pass");
    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), 0) << "left unbound";

    glBindTexture(GL_TEXTURE_2D, map->getDepthTexture());
    GLint width = 0, height = 0, format = 0, depthBits = 0, redBits = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &redBits);
    EXPECT_EQ(width, 4096);
    EXPECT_EQ(height, 4096);
    EXPECT_EQ(format, GL_DEPTH_COMPONENT);
    // Only a minimum precision is required, since the implementation may store more depth bits
    // than the format asks for.
    EXPECT_GE(depthBits, 16);
    EXPECT_EQ(redBits, 0) << "depth only";

    GLint parameter = 0;
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        glGetTexParameteriv(GL_TEXTURE_2D, filter, &parameter);
        EXPECT_EQ(parameter, GL_NEAREST);
    }
    // Clamp to border with a border of 1 makes lookups outside the map read the far depth, so
    // points there count as unshadowed.
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glGetTexParameteriv(GL_TEXTURE_2D, wrap, &parameter);
        EXPECT_EQ(parameter, GL_CLAMP_TO_BORDER);
    }
    GLfloat border[4] = {};
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    for (GLfloat channel : border) {
        EXPECT_EQ(channel, 1.0f) << "outside the map lies the farthest depth";
    }

    glBindFramebuffer(GL_FRAMEBUFFER, map->getFramebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(static_cast<GLuint>(attached), map->getDepthTexture());
    // A depth-only framebuffer has no colour draw or read buffer, which lets it be complete
    // without a colour attachment.
    EXPECT_EQ(integerState(GL_DRAW_BUFFER), GL_NONE);
    EXPECT_EQ(integerState(GL_READ_BUFFER), GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const GLuint texture = map->getDepthTexture();
    const GLuint framebuffer = map->getFramebuffer();
    // Deleting the map must release both names and raise no GL error.
    delete map;
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Leaf cards cast the shadow of their cut-out shape, not of the whole card.
TEST(ShadowMap, TransparentTexelsCastNoShadow) {
    StartedGame started(StartupStep::Shaders);
    TempDir dir;
    {
        Model card(writeLeafCard(dir).c_str(), false, false);
        ShadowMap map;
        // GL starts with depth testing off, and nothing would be written to the map without it.
        glEnable(GL_DEPTH_TEST);
        map.beginShadowPass(glm::vec3(0.0f)); // the light looks at the origin
        // The depth program is current after beginShadowPass, so the identity model matrix is set
        // on it directly, keeping the card at the origin.
        glUniformMatrix4fv(glGetUniformLocation(game.shaderDepth->program, "model"), 1, GL_FALSE,
                           glm::value_ptr(glm::mat4(1.0f)));
        card.draw(*game.shaderDepth);
        // -2.5 and 2.5 are the centres of the two halves; depth below 1 means the card was written
        // there, exactly 1 means the clear value remains.
        EXPECT_LT(mapDepthAt(map, {-2.5f, 0.0f, 0.0f}), 1.0f) << "the opaque half";
        EXPECT_EQ(mapDepthAt(map, {2.5f, 0.0f, 0.0f}), 1.0f) << "the transparent half";
        // Unbinds the map before the card and the map are destroyed at the block's end.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// The light follows the point it is handed wherever it is, also in the air, and the pass
// leaves the depth program current with the map bound, cleared and filling the viewport.
TEST_F(ShadowMapTest, ThePassCentresTheLightOnThePointItFollows) {
    const glm::vec3 start = game.player->getPosition();
    // The player's spot, 9.5 units above it and a fixed far place; the matrix must be rebuilt for
    // each.
    const glm::vec3 places[] = {start, start + glm::vec3(0.0f, 9.5f, 0.0f), {-150.0f, 3.0f, 210.0f}};
    for (const glm::vec3& place : places) {
        game.shadowMap->beginShadowPass(place);
        const glm::mat4 expected = expectedLightSpace(place);
        expectNear(game.shadowMap->getLightSpaceMatrix(), expected, 1e-5f, "stored");
        expectNear(uniformMatrix(*game.shaderDepth, "lightSpaceMatrix"), expected, 1e-5f, "depth program");
        // lookAt aims at the followed point and the box is centred in x and y, so that point lands
        // at the centre of clip space.
        const glm::vec4 centre = expected * glm::vec4(place, 1.0f);
        EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    }
    expectNear(game.shadowMap->getLightProjection(),
               glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, -100.0f, 200.0f), 1e-5f, "projection");

    EXPECT_EQ(integerState(GL_CURRENT_PROGRAM), static_cast<GLint>(game.shaderDepth->program));
    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(game.shadowMap->getFramebuffer()));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 4096);
    EXPECT_EQ(viewport[3], 4096);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLfloat factor = 0.0f, units = -1.0f;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    // A slope factor of 2.5 with no constant offset pushes depth back only in proportion to a
    // face's slope.
    EXPECT_EQ(factor, 2.5f);
    EXPECT_EQ(units, 0.0f);
    GLfloat depth = 0.0f;
    // Nothing was drawn after the pass, so any texel must still hold the clear value.
    glReadPixels(100, 100, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f) << "cleared";
}

// With front faces culled the map keeps the faces turned away from the light: straight down
// the light's axis through the player that is the crate's bottom, where the player stands,
// 40 units from the light and 140 from the near plane.
TEST_F(ShadowMapTest, TheMapHoldsTheFarSideOfTheCasters) {
    game.shadowMap->beginShadowPass(game.player->getPosition());
    // Set to GL_FRONT first so the test can see whether drawShadowCasters leaves the cull mode as
    // it found it.
    glCullFace(GL_FRONT);
    drawShadowCasters();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integerState(GL_CULL_FACE_MODE), GL_FRONT) << "trees are two-sided and must put it back";

    glBindFramebuffer(GL_READ_FRAMEBUFFER, game.shadowMap->getFramebuffer());
    GLfloat depth = 0.0f;
    // Texel 2047 sits at the centre of the 4096 map, where the player projects. The surface is 40
    // units past the light and the box starts 100 units before it, giving (40 + 100) / 300 ≈
    // 0.467.
    glReadPixels(2047, 2047, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 140.0f / 300.0f, 0.002f);
    glCullFace(GL_BACK);
}

// After a frame the model and terrain programs hold the map's unit and this frame's matrix;
// the coin program gets neither. The terrain's draw empties units 0 to 4, so the scene pass binds
// the map on unit 2 again for the entities drawn after the terrain.
TEST_F(ShadowMapTest, AFrameHandsTheMapToTheModelAndTerrainPrograms) {
    stepFrame();
    const glm::mat4 expected = expectedLightSpace(game.player->getPosition());
    expectNear(game.shadowMap->getLightSpaceMatrix(), expected, 1e-5f, "stored");
    expectNear(uniformMatrix(*game.shaderModel, "lightSpaceMatrix"), expected, 1e-5f, "model program");
    expectNear(uniformMatrix(*game.shaderTerrain, "lightSpaceMatrix"), expected, 1e-5f, "terrain program");
    EXPECT_EQ(uniformInt(*game.shaderModel, "shadowMap"), 2);
    EXPECT_EQ(uniformInt(*game.shaderTerrain, "shadowMap"), 5);
    for (const char* name : {"shadowMap", "lightSpaceMatrix"}) {
        // Only names the coin program declares are read, and each must still be zero.
        const GLint location = glGetUniformLocation(game.shaderCoin->program, name);
        if (location != -1) {
            expectNear(uniformMatrix(*game.shaderCoin, name), glm::mat4(0.0f), 1e-5f, name);
        }
    }
    EXPECT_EQ(boundTexture(GL_TEXTURE5), static_cast<GLint>(game.shadowMap->getDepthTexture()));
    drawScene();
    EXPECT_EQ(boundTexture(GL_TEXTURE2), static_cast<GLint>(game.shadowMap->getDepthTexture()));

    // The frame ends on the default framebuffer with back faces culled and the 320 by 240 viewport
    // restored.
    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integerState(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL)) << "no pass turns the offset off";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 240);
}

// A floating crate four units up the light's diagonal from a patch of ground ahead of the
// player. Only the shadow pass sees it, so both pictures show the same geometry and differ
// only by its shadow. The map covers 100 units around the player in light space: moving the
// player 60 units across the light keeps the patch in it, 150 units puts it outside.
TEST_F(ShadowMapTest, ACastersShadowDarkensTheGroundOnlyInsideTheMap) {
    for (Entity* patch : game.grass) {
        delete patch;
    }
    game.grass.clear(); // keeps the patch of ground bare
    stepFrame();
    const glm::vec3 start = game.player->getPosition();
    // Five units to -x and ten to +z of the player, dropped onto the terrain surface.
    glm::vec3 patch = start + glm::vec3(-5.0f, 0.0f, 10.0f);
    patch.y = game.terrain->heightAt(patch.x, patch.z);
    Entity* caster =
        new Entity(game.modelBox, patch + glm::vec3(4.0f, 3.0f, 4.0f), glm::vec3(0.0f), glm::vec3(1.0f));

    OffscreenTarget target(320, 240);
    ASSERT_TRUE(target.complete);
    // The model program's matrices find the patch's pixel in the 320 by 240 target; the divide by
    // w turns clip coordinates into normalised ones.
    const glm::mat4 viewProjection =
        uniformMatrix(*game.shaderModel, "projection") * uniformMatrix(*game.shaderModel, "view");
    const glm::vec4 clip = viewProjection * glm::vec4(patch, 1.0f);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);
    const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * 240.0f);
    // Strict bounds keep the sampled pixel off the edges.
    ASSERT_TRUE(x > 0 && x < 320 && y > 0 && y < 240) << "the patch is in view";

    // Renders the map with the player at the given place, so the light follows it there. Then the
    // player is put back and the scene is drawn from the start position. Returns the summed RGB at
    // the patch's pixel.
    const auto groundBrightness = [&](bool withCaster, glm::vec3 player, const std::string& picture) {
        game.player->setPosition(player);
        if (withCaster) {
            game.trees.push_back(caster);
        }
        glCullFace(GL_FRONT);
        game.shadowMap->beginShadowPass(player);
        drawShadowCasters();
        glCullFace(GL_BACK);
        if (withCaster) {
            game.trees.pop_back();
        }
        game.player->setPosition(start);
        target.clear(0.0f, 0.0f, 0.0f);
        glViewport(0, 0, 320, 240);
        // Binds the map on the units a frame uses, since this scene is drawn without stepFrame.
        game.shadowMap->bindShadowMap(*game.shaderModel, 2);
        game.shadowMap->bindShadowMap(*game.shaderTerrain, 5);
        drawScene();
        if (!picture.empty()) {
            // The picture is written under UMBRA_RUNTIME_ROOT/screenshots only when a name is
            // given.
            std::filesystem::create_directories(std::string(UMBRA_RUNTIME_ROOT) + "/screenshots");
            target.savePng(std::string(UMBRA_RUNTIME_ROOT) + "/screenshots/" + picture);
        }
        const std::vector<unsigned char> rgba = target.pixels();
        // Rows are 320 pixels of 4 bytes; x = 160, y = 120 starts at (120 * 320 + 160) * 4 =
        // 154240.
        const size_t at = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4;
        return rgba[at] + rgba[at + 1] + rgba[at + 2];
    };

    // (1, 0, -1) is perpendicular to the light's horizontal direction (1, 0, 1), so moving along
    // it slides the map sideways without moving it along the light.
    const glm::vec3 acrossTheLight = glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f));
    const int lit = groundBrightness(false, start, "");
    EXPECT_GT(lit, 30) << "the moon lights the patch";
    // Requires at least a fifth less light in shadow: with lit = 200 the result must be below 160.
    EXPECT_LT(groundBrightness(true, start, "shadow-of-a-crate.png"), lit * 4 / 5);
    EXPECT_LT(groundBrightness(true, start + 60.0f * acrossTheLight, ""), lit * 4 / 5);
    // At 150 units across, the patch is past the map's 100-unit half-width, where the border depth
    // 1 leaves it unshadowed, so the brightness must equal the lit picture exactly.
    EXPECT_EQ(groundBrightness(true, start + 150.0f * acrossTheLight, ""), lit);
    delete caster;
}

// A model drawn with texture 0 on the map's unit (which reads depth 0 everywhere) is drawn lit,
// not as if the whole island stood over it.
TEST_F(ShadowMapTest, AModelWithoutTheMapOnItsUnitIsLit) {
    stepFrame();
    OffscreenTarget target(320, 240);
    ASSERT_TRUE(target.complete);
    const glm::mat4 viewProjection =
        uniformMatrix(*game.shaderModel, "projection") * uniformMatrix(*game.shaderModel, "view");
    const glm::vec4 clip = viewProjection * glm::vec4(game.player->getPosition() + glm::vec3(0, 2, 0), 1.0f);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * 320.0f);
    const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * 240.0f);

    const auto crateTop = [&] {
        target.clear(0.0f, 0.0f, 0.0f);
        // Only the player is drawn onto the cleared target, so the pixel depends on the player's
        // lighting alone.
        game.player->draw(*game.shaderModel);
        const std::vector<unsigned char> rgba = target.pixels();
        const size_t at = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4;
        return rgba[at] + rgba[at + 1] + rgba[at + 2];
    };
    game.shadowMap->bindShadowMap(*game.shaderModel, 2);
    const int withMap = crateTop();
    EXPECT_GT(withMap, 0);
    // Texture 0 on unit 2 must give the same pixel as the map bound there.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(crateTop(), withMap);
}
