/*
 * Checks the three texture loaders against small PNGs written on the fly into a temporary
 * directory. loadTexture handles plain textures, loadTextureFromFile handles material textures
 * named by file and directory, and loadCubemap builds six sky faces. Each test makes its own GL
 * context, writes images with stb_image_write, calls a loader, and reads back sizes, formats,
 * sampler parameters and pixels through GL queries. writePng carries pixels in and readRgb carries
 * them out. A failed load is expected to print a message naming the path and the reason, and a
 * missing plain or material texture to end the process with code 1.
 */
#include "render/TextureLoading.hpp"

#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <vector>

namespace {

// Rows are written tightly packed, with a stride of width * channels. The full path is returned so
// that it can go straight to loadTexture or be compared with a loader's message.
std::string writePng(const TempDir& dir, const std::string& name, int width, int height, int channels,
                     const std::vector<unsigned char>& pixels) {
    const std::string path = dir.file(name);
    stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels);
    return path;
}

// Reads mip level 0 back as packed RGB whatever the internal format, so one helper serves RGB,
// RGBA and grey textures. It binds 0 before returning.
std::vector<unsigned char> readRgb(GLuint texture, int width, int height) {
    // One byte per channel and three channels, so a 2 x 2 image needs 2 * 2 * 3 = 12 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
    glBindTexture(GL_TEXTURE_2D, texture);
    // With the default pack alignment of 4, a 3-pixel row of 9 bytes would be padded to 12, and a
    // 3 x 3 read would overrun the 27-byte buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

} // namespace

// A plain texture drops alpha without printing anything. It gets a mipmapped linear minification
// filter and repeat wrapping.
TEST(TextureLoading, RgbaThroughLoadTextureBecomesOpaqueRgb) {
    GlContext context;
    TempDir dir;
    // Four pixels with alphas of 10, 128, 255 and 0. The last pixel shows that the colour survives
    // even a zero alpha.
    const std::vector<unsigned char> rgba = {255, 0, 0, 10, 0, 255, 0, 128, 0, 0, 255, 255, 9, 8, 7, 0};
    const std::string path = writePng(dir, "rgba.png", 2, 2, 4, rgba);

    ::testing::internal::CaptureStdout();
    GLuint texture = loadTexture(path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no word of the dropped alpha";

    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 2);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), 2);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
    GLint minFilter = 0;
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(wrap, GL_REPEAT);
    // The input with every fourth byte removed, in file order. A loader that flipped the rows
    // would put 0, 0, 255 first.
    const std::vector<unsigned char> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
    EXPECT_EQ(readRgb(texture, 2, 2), expected) << "row 0 of the file is row 0 of the texture, alpha dropped";
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

// The material loader keeps alpha as GL_RGBA and finds the file from a separate name and
// directory, here "leaf.png" inside dir.path.
TEST(TextureLoading, MaterialTextureKeepsItsAlphaAndJoinsThePathWithOneSlash) {
    GlContext context;
    TempDir dir;
    writePng(dir, "leaf.png", 1, 1, 4, {10, 20, 30, 40});
    GLuint texture = loadTextureFromFile("leaf.png", dir.path);
    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    unsigned char pixel[4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[3], 40);
}

TEST(TextureLoading, GreyImagesLoadAsTheGreyTheyShow) {
    GlContext context;
    TempDir dir;
    const std::string grey = writePng(dir, "grey.png", 2, 2, 1, {1, 2, 3, 4});
    // Each grey value v is expected back as v, v, v from both loaders.
    const std::vector<unsigned char> rgb = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    EXPECT_EQ(readRgb(loadTexture(grey), 2, 2), rgb);
    EXPECT_EQ(readRgb(loadTextureFromFile("grey.png", dir.path), 2, 2), rgb);

    // Grey with alpha: dropped by loadTexture, kept by a material texture.
    writePng(dir, "greyAlpha.png", 1, 2, 2, {7, 70, 8, 80});
    // A 1 x 2 grey-with-alpha image: the pairs 7,70 and 8,80 become 7,7,7 and 8,8,8 once the plain
    // loader drops alpha.
    EXPECT_EQ(readRgb(loadTexture(dir.file("greyAlpha.png")), 1, 2),
              (std::vector<unsigned char>{7, 7, 7, 8, 8, 8}));
    const GLuint material = loadTextureFromFile("greyAlpha.png", dir.path);
    glBindTexture(GL_TEXTURE_2D, material);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
    unsigned char rgba[8] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The material texture repeats each grey into RGB and keeps the alphas 70 and 80.
    EXPECT_EQ(std::vector<unsigned char>(rgba, rgba + 8),
              (std::vector<unsigned char>{7, 7, 7, 70, 8, 8, 8, 80}));
}

// Three RGB pixels make 9 bytes a row, which is not a multiple of 4. Both loaders must upload such
// rows without skewing them, and must put the unpack alignment back to what it was.
TEST(TextureLoading, RowsThatAreNotFourByteAlignedReadBackExactly) {
    GlContext context;
    TempDir dir;
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 3 * 3 * 3; ++i) {
        // The values run 0, 9, 18 and so on up to 234, so every byte differs and any shifted row
        // shows up as a mismatch.
        rgb.push_back(static_cast<unsigned char>(i * 9));
    }
    const std::string path = writePng(dir, "narrow.png", 3, 3, 3, rgb);
    EXPECT_EQ(readRgb(loadTexture(path), 3, 3), rgb);
    EXPECT_EQ(readRgb(loadTextureFromFile("narrow.png", dir.path), 3, 3), rgb);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // 4 is the GL default for unpack alignment, so seeing 4 here means the loaders left it as they
    // found it.
    EXPECT_EQ(alignment, 4) << "the loader restores the alignment it found";
}

TEST(TextureLoading, MissingImageEndsTheProgram) {
    // In threadsafe style, gtest re-runs the test binary for the death-test child rather than only
    // forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fclose(stdin);
            GlContext context;
            loadTexture("/nonexistent/texture.png");
        },
        ::testing::ExitedWithCode(1),
        "^Texture failed to load\n/nonexistent/texture.png cannot be read: No such file or directory\n$");
    // The material loader must build the same path, /nonexistent/texture.png, from its directory
    // and name, and fail with the same message and code.
    EXPECT_EXIT(
        {
            std::fclose(stdin);
            GlContext context;
            loadTextureFromFile("texture.png", "/nonexistent");
        },
        ::testing::ExitedWithCode(1),
        "^Texture failed to load\n/nonexistent/texture.png cannot be read: No such file or directory\n$");
}

// A missing face is reported on stderr and skipped, while the other faces still load. The cube map
// clamps to the edge and uses a plain linear minification filter.
TEST(TextureLoading, CubemapSkipsAMissingFaceAndClamps) {
    GlContext context;
    TempDir dir;
    std::vector<std::string> faces;
    for (int face = 0; face < 6; ++face) {
        // Faces get the shades 0, 40, 80, 120, 160 and 200.
        const unsigned char shade = static_cast<unsigned char>(40 * face);
        faces.push_back(writePng(dir, "face" + std::to_string(face) + ".png", 2, 2, 3,
                                 std::vector<unsigned char>(12, shade)));
    }
    // Index 2 is the third face, GL_TEXTURE_CUBE_MAP_POSITIVE_Y, which the check below expects to
    // have a width of 0.
    faces[2] = dir.file("missing-top.png");

    ::testing::internal::CaptureStderr();
    GLuint texture = loadCubemap(faces);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Texture in Cubemap failed to load\n" + faces[2] +
                                                            " cannot be read: No such file or directory\n");

    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_WIDTH), 2);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(boundLevelParameter(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, GL_TEXTURE_WIDTH), 2);
    GLint wrapR = 0;
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, &wrapR);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(wrapR, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(minFilter, GL_LINEAR);
}

// A face of another size than the rest, or not square, would leave the cube map incomplete
// and the whole sky black: it is named and stretched to the others' size.
TEST(TextureLoading, CubemapStretchesAFaceOfAnotherSizeAndNamesIt) {
    GlContext context;
    TempDir dir;
    std::vector<std::string> faces;
    for (int face = 0; face < 6; ++face) {
        faces.push_back(writePng(dir, "face" + std::to_string(face) + ".png", 4, 4, 3,
                                 std::vector<unsigned char>(48, static_cast<unsigned char>(40 * face))));
    }
    // faces[1] lands on NEGATIVE_X and faces[4] on POSITIVE_Z, the faces read back below.
    faces[1] = writePng(dir, "small.png", 2, 2, 3, {10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0});
    faces[4] = writePng(dir, "wide.png", 4, 1, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});

    ::testing::internal::CaptureStderr();
    GLuint texture = loadCubemap(faces);
    // The reference size is 4 x 4 from the other faces. Each odd face gets its own line, in face
    // order.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              faces[1] + " is 2 x 2 pixels, unlike the other sky faces of 4 x 4: stretched to fit\n" +
                  faces[4] + " is 4 x 1 pixels, unlike the other sky faces of 4 x 4: stretched to fit\n");

    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    std::vector<unsigned char> small(4 * 4 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 0, GL_RGB, GL_UNSIGNED_BYTE, small.data());
    // Each of the two source pixels in row 0, with reds 10 and 20, fills two of the four columns.
    // The stretch repeats pixels and does not blend them.
    const std::vector<unsigned char> firstRow = {10, 0, 0, 10, 0, 0, 20, 0, 0, 20, 0, 0};
    EXPECT_EQ(std::vector<unsigned char>(small.begin(), small.begin() + 12), firstRow);
    std::vector<unsigned char> wide(4 * 4 * 3);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 0, GL_RGB, GL_UNSIGNED_BYTE, wide.data());
    const std::vector<unsigned char> anyRow = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    // The last row of the stretched 4 x 1 face equals its single source row.
    EXPECT_EQ(std::vector<unsigned char>(wide.end() - 12, wide.end()), anyRow) << "the one row, repeated";
    GLint complete = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 0, GL_TEXTURE_WIDTH, &complete);
    EXPECT_EQ(complete, 4);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    // Stretching, uploading and unbinding must leave no GL error pending.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
