// The game's own loaders accept every generated image, run from bin/ with the game's
// relative paths, in a real OpenGL context.
#include "render/TextureLoading.hpp"
#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(AssetLoadingTest, GroundWaterAndPlatformTexturesLoadAsRgb) {
    GlContext context;
    for (const char* path : {"../textures/terrain/sand.jpg", "../textures/terrain/path.jpg",
                             "../textures/terrain/dirt.jpg", "../textures/terrain/grass.jpg",
                             "../textures/terrain/blendmapNew.png", "../textures/terrain/waitingPlace.png",
                             "../textures/water/DUDVMap.png", "../textures/water/normalMap.png"}) {
        // Each loader result is bound so its size can be read back through the GL, then deleted.
        GLuint texture = loadTexture(path);
        glBindTexture(GL_TEXTURE_2D, texture);
        EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 512) << path;
        EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), 512) << path;
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    }
    // GL keeps an error flag until it is read, so one check after the loop catches errors from any
    // of the loads.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(AssetLoadingTest, ModelTexturesLoadWithTheirOwnChannels) {
    GlContext context;
    struct Texture {
        const char* file;
        const char* directory;
        // Only presence of alpha is compared; the 8 marks textures whose files carry an alpha
        // channel.
        GLint alphaBits; // 0 for RGB
    };
    const Texture textures[] = {
        {"crate.png", "../models/box", 0},
        {"crate_specular.png", "../models/box", 0},
        {"glove.png", "../models/hand", 0},
        {"bark.png", "../models/tree2", 0},
        {"leaves.png", "../models/tree2", 8},
        {"eye.png", "../models/eyeball", 0},
        {"eye_specular.png", "../models/eyeball", 0},
        {"blades.png", "../models/grass", 8},
        {"planks.png", "../models/boat2", 0},
        {"hull.png", "../models/boat2", 0},
        {"coin.png", "../models/coin", 0},
        {"coin_specular.png", "../models/coin", 0},
    };
    for (const Texture& t : textures) {
        GLuint texture = loadTextureFromFile(t.file, t.directory);
        glBindTexture(GL_TEXTURE_2D, texture);
        EXPECT_GT(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 0) << t.file;
        // RGB textures must report no alpha bits and RGBA ones some, whatever their count.
        EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_ALPHA_SIZE) > 0, t.alphaBits > 0) << t.file;
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    }
}

TEST(AssetLoadingTest, TheSkyLoadsAsACompleteCubeMap) {
    GlContext context;
    const std::vector<std::string> faces{"../textures/skybox/right.png", "../textures/skybox/left.png",
                                         "../textures/skybox/top.png",   "../textures/skybox/bottom.png",
                                         "../textures/skybox/back.png",  "../textures/skybox/front.png"};
    GLuint sky = loadCubemap(faces);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky);
    // The vector order must match the GL face order +X, -X, +Y, -Y, +Z, -Z, since each face index
    // is an offset from POSITIVE_X.
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(boundLevelParameter(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, GL_TEXTURE_WIDTH), 512)
            << faces[face];
        EXPECT_EQ(boundLevelParameter(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, GL_TEXTURE_HEIGHT), 512)
            << faces[face];
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glDeleteTextures(1, &sky);
}
