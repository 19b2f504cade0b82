/*
 * Tests Text2D, which draws text with one texture per glyph under an orthographic projection in
 * window pixels. Each test renders into a 240 × 120 offscreen target cleared to black with alpha
 * blending on, then finds the box of lit pixels and compares it with the glyph metrics: size,
 * bearing and advance, the last in 1/64 pixel as its >> 6 shows. Placement, scaling, descenders,
 * spaces, bytes above 127, the GL state left behind, drawing over a filled depth buffer, the part
 * blending plays and a font that cannot be opened are all checked.
 */
#include "render/Text2D.hpp"
#include "render/Shader.hpp"

#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/OffscreenTarget.hpp"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 120;

// The smallest rectangle holding every pixel the text touched, in window pixels.
struct Box {
    // Starts inverted, left and bottom at the far edge and right and top at −1, so the first lit
    // pixel sets all four and a box whose right is still below 0 saw nothing.
    int left = kWidth;
    int bottom = kHeight;
    int right = -1; // exclusive
    int top = -1;   // exclusive
    bool empty() const { return right < 0; }
};

class Text2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        shader = std::make_unique<Shader>("../shader/textVert.txt", "../shader/textFrag.txt");
        target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->complete);
        glEnable(GL_BLEND);
        // Standard alpha blending, under which glyph coverage decides how much colour shows; one
        // test switches it off to see the whole quad.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        text = std::make_unique<Text2D>(*shader, kWidth, kHeight);
        target->clear(0.0f, 0.0f, 0.0f);
    }

    Box drawnBox() const {
        const std::vector<unsigned char> rgba = target->pixels();
        Box box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = &rgba[static_cast<size_t>((y * kWidth + x) * 4)];
                // Any non-zero colour channel counts as ink; the black clear colour counts as
                // nothing.
                if (p[0] + p[1] + p[2] > 0) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y + 1);
                }
            }
        }
        return box;
    }

    Box boxOf(const std::string& line, float x, float y, float scale) {
        target->clear(0.0f, 0.0f, 0.0f);
        text->renderText(line, x, y, scale, glm::vec3(1.0f));
        return drawnBox();
    }

    const Character& glyph(char code) const { return text->getGlyphs().at(code); }

    GlContext context;
    std::unique_ptr<Shader> shader;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Text2D> text;
};

} // namespace

TEST_F(Text2DTest, LoadsOneRedTexturePerAsciiCodeAtFortyEightPixels) {
    // ASCII codes 0 to 127 each get an entry, 128 in all.
    ASSERT_EQ(text->getGlyphs().size(), 128u);
    for (const auto& [code, ch] : text->getGlyphs()) {
        SCOPED_TRACE(static_cast<int>(code));
        ASSERT_TRUE(glIsTexture(ch.texture));
        EXPECT_EQ(levelParameter(ch.texture, GL_TEXTURE_WIDTH), ch.size.x);
        EXPECT_EQ(levelParameter(ch.texture, GL_TEXTURE_HEIGHT), ch.size.y);
        EXPECT_EQ(textureParameter(ch.texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(textureParameter(ch.texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(textureParameter(ch.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(ch.texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        // Glyphs without a bitmap, such as the space, have width 0, so their internal format is
        // not checked.
        if (ch.size.x > 0) {
            EXPECT_EQ(levelParameter(ch.texture, GL_TEXTURE_INTERNAL_FORMAT), GL_RED);
        }
    }
    // Capitals stand on the baseline about three quarters of the em high; a descender hangs
    // below it; the space has no bitmap but moves the pen.
    const Character& capital = glyph('H');
    // H's bearing.y equals its height, so its bottom sits exactly on the baseline.
    EXPECT_EQ(capital.bearing.y, capital.size.y);
    EXPECT_GE(capital.size.y, 33);
    EXPECT_LE(capital.size.y, 37);
    EXPECT_GT(glyph('g').size.y, glyph('g').bearing.y);
    EXPECT_EQ(glyph(' ').size, glm::ivec2(0, 0));
    // advance >> 6 turns the 1/64-pixel advance into whole pixels: the space moves the pen more
    // than 8.
    EXPECT_GT(glyph(' ').advance >> 6, 8u);
    EXPECT_GT(glyph('W').advance, glyph('i').advance);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // An unpack alignment of 1 lets one-byte-per-pixel rows of any width upload without row
    // padding.
    EXPECT_EQ(alignment, 1);
}

TEST_F(Text2DTest, UploadsThePixelProjection) {
    float projection[16] = {};
    glGetUniformfv(shader->program, glGetUniformLocation(shader->program, "projection"), projection);
    // A projection matching the target's pixels, so renderText coordinates are window pixels with
    // y counted up from the bottom.
    const glm::mat4 expected = glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projection[i], (&expected[0][0])[i]) << i;
    }
}

TEST_F(Text2DTest, AGlyphLandsWhereItsBearingPutsItInItsColour) {
    const Character& h = glyph('H');
    target->clear(0.0f, 0.0f, 0.0f);
    text->renderText("H", 20.0f, 30.0f, 1.0f, glm::vec3(1.0f, 0.0f, 0.0f));
    const Box box = drawnBox();
    // The glyph's left edge is the pen x plus bearing.x and its bottom the baseline at 30, each
    // within a pixel of rounding.
    EXPECT_NEAR(box.left, 20 + h.bearing.x, 1);
    EXPECT_NEAR(box.right, 20 + h.bearing.x + h.size.x, 1);
    EXPECT_NEAR(box.bottom, 30, 1);
    EXPECT_NEAR(box.top, 30 + h.size.y, 1);

    // The middle of the left stem is fully covered, in pure red.
    const std::vector<unsigned char> rgba = target->pixels();
    const int x = box.left + 2;
    // Two pixels inside the left edge and a quarter of the way up lies within the left stem of H.
    const int y = 30 + h.size.y / 4;
    const unsigned char* p = &rgba[static_cast<size_t>((y * kWidth + x) * 4)];
    EXPECT_GT(p[0], 240);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(Text2DTest, ScaleShrinksGlyphsAndThePenAdvance) {
    const Character& h = glyph('H');
    const float scale = 0.5f;
    const Box one = boxOf("H", 10.0f, 40.0f, scale);
    const Box two = boxOf("HH", 10.0f, 40.0f, scale);
    // At scale 0.5 the second H starts h.advance >> 6 × 0.5 pixels after the first, so only the
    // right edge moves.
    const float advance = static_cast<float>(h.advance >> 6) * scale;
    EXPECT_NEAR(one.right - one.left, h.size.x * scale, 1.0);
    EXPECT_NEAR(one.top - one.bottom, h.size.y * scale, 1.0);
    EXPECT_NEAR(two.left, one.left, 0);
    EXPECT_NEAR(two.right, one.right + advance, 1.0);
}

TEST_F(Text2DTest, AThinGlyphDrawnSmallStillShowsOnePixelWide) {
    const Character& l = glyph('l');
    // Narrower than a pixel at this scale, and placed wholly between two pixel centres.
    const float scale = 0.5f / static_cast<float>(l.size.x);
    const float pen = 20.6f - static_cast<float>(l.bearing.x) * scale;
    const Box box = boxOf("l", pen, 40.0f, scale);
    ASSERT_FALSE(box.empty()) << "the l vanished";
    EXPECT_EQ(box.right - box.left, 1);
    EXPECT_EQ(box.left, 20);
}

TEST_F(Text2DTest, DescendersHangBelowTheBaseline) {
    const Character& g = glyph('g');
    for (const float scale : {1.0f, 0.5f}) {
        const Box box = boxOf("g", 10.0f, 60.0f, scale);
        // The bottom falls below the baseline at 60 by the part of the glyph under it, size.y −
        // bearing.y, times the scale.
        EXPECT_NEAR(box.bottom, 60.0f - static_cast<float>(g.size.y - g.bearing.y) * scale, 1.0) << scale;
    }
}

TEST_F(Text2DTest, ASpaceDrawsNothingButMovesThePen) {
    const Box plain = boxOf("H", 10.0f, 40.0f, 1.0f);
    const Box spaced = boxOf(" H", 10.0f, 40.0f, 1.0f);
    EXPECT_TRUE(boxOf(" ", 10.0f, 40.0f, 1.0f).empty());
    // A leading space shifts the H right by exactly its whole-pixel advance.
    EXPECT_EQ(spaced.left - plain.left, static_cast<int>(glyph(' ').advance >> 6));
}

TEST_F(Text2DTest, AnEmptyTextDrawsNothingButSetsTheColour) {
    // The colour uniform is uploaded even when there are no characters to draw.
    text->renderText("", 10.0f, 40.0f, 1.0f, glm::vec3(0.25f, 0.5f, 0.75f));
    EXPECT_TRUE(drawnBox().empty());
    float colour[3] = {};
    glGetUniformfv(shader->program, glGetUniformLocation(shader->program, "textColor"), colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
}

TEST_F(Text2DTest, ABytePastAsciiGetsAnEmptyEntryThatNeitherDrawsNorMovesThePen) {
    const std::string accented = "\xE9H";
    const Box plain = boxOf("H", 10.0f, 40.0f, 1.0f);
    const Box withByte = boxOf(accented, 10.0f, 40.0f, 1.0f);
    EXPECT_EQ(withByte.left, plain.left);
    EXPECT_EQ(withByte.right, plain.right);
    // Drawing the byte added one entry beside the 128 ASCII ones, with texture 0; drawing it again
    // adds none.
    ASSERT_EQ(text->getGlyphs().size(), 129u);
    EXPECT_EQ(text->getGlyphs().at('\xE9').texture, 0u);
    boxOf(accented, 10.0f, 40.0f, 1.0f);
    EXPECT_EQ(text->getGlyphs().size(), 129u);
}

TEST_F(Text2DTest, LeavesTheTextProgramCurrentAndBlendingAndDepthAsTheyWere) {
    glEnable(GL_DEPTH_TEST);
    // The depth mask comes back as it was, whether writes were on or off.
    for (GLboolean writes : {GL_TRUE, GL_FALSE}) {
        glDepthMask(writes);
        text->renderText("Hi", 10.0f, 40.0f, 1.0f, glm::vec3(1.0f));
        GLboolean after = !writes;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &after);
        EXPECT_EQ(after, writes);
    }
    GLint program = 0, vertexArray = -1, texture = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    // The text program stays current, while the vertex array and 2D texture bindings return to 0
    // and blending and depth testing stay enabled.
    EXPECT_EQ(static_cast<GLuint>(program), shader->program);
    EXPECT_EQ(vertexArray, 0);
    EXPECT_EQ(texture, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

// The text goes over a scene that has filled the depth buffer, even its nearest parts, and
// neighbouring glyphs whose quads overlap do not cut into each other.
TEST_F(Text2DTest, TextLiesOverTheSceneAndOverlappingGlyphsStayWhole) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const Box alone = boxOf("W", 60.0f, 40.0f, 1.0f);

    // A depth clear of 0.001 makes the whole depth buffer nearer than almost anything; the W must
    // still appear in the same place.
    glClearDepth(0.001);
    target->clear(0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    text->renderText("W", 60.0f, 40.0f, 1.0f, glm::vec3(1.0f));
    const Box overScene = drawnBox();
    EXPECT_EQ(overScene.left, alone.left);
    EXPECT_EQ(overScene.top, alone.top);

    // A second W a few pixels further right starts inside the first one's quad.
    target->clear(0.0f, 0.0f, 0.0f);
    text->renderText("W", 60.0f, 40.0f, 1.0f, glm::vec3(1.0f));
    text->renderText("W", 66.0f, 40.0f, 1.0f, glm::vec3(1.0f));
    const std::vector<unsigned char> rgba = target->pixels();
    const Box both = drawnBox();
    // The pair's box ends 6 pixels after one W's, so the second glyph reached its full width.
    EXPECT_EQ(both.right, alone.right + 6);
    // The second W's left stroke at its top-left corner lies in the first W's quad, where the
    // first W has no ink.
    const int x = alone.left + 6 + 1;
    const int y = alone.top - 2;
    // Ink of the second W inside the first W's quad must be lit, though that quad was drawn there
    // first.
    EXPECT_GT(rgba[static_cast<size_t>((y * kWidth + x) * 4)], 200);
    glDisable(GL_DEPTH_TEST);
}

// The glyph coverage reaches the screen as alpha: with blending on only the letter's shape
// shows; with blending off (the F9 switch) its whole quad shows in the text colour.
TEST_F(Text2DTest, GlyphShapesShowOnlyWhileBlendingIsOn) {
    const Character& o = glyph('o');
    const float x = 60.0f, y = 40.0f;
    // The quad's corners lie outside the round letter.
    const int left = static_cast<int>(x) + o.bearing.x;
    const int top = static_cast<int>(y) + o.bearing.y - 1;
    const int bottom = static_cast<int>(y) + o.bearing.y - o.size.y;
    const int right = left + o.size.x - 1;
    const int centre = (left + right) / 2;
    auto red = [](const std::vector<unsigned char>& rgba, int px, int py) {
        return static_cast<int>(rgba[static_cast<size_t>((py * kWidth + px) * 4)]);
    };

    const Box blended = boxOf("o", x, y, 1.0f);
    std::vector<unsigned char> rgba = target->pixels();
    EXPECT_GT(red(rgba, left, (top + bottom) / 2), 100) << "the letter's left stroke";
    for (const auto& [px, py] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        EXPECT_EQ(red(rgba, px, py), 0) << "corner " << px << ", " << py << " with blending on";
    }
    EXPECT_LT(red(rgba, centre, (top + bottom) / 2), 50) << "the hole of the o";

    glDisable(GL_BLEND);
    const Box opaque = boxOf("o", x, y, 1.0f);
    rgba = target->pixels();
    for (const auto& [px, py] : {std::pair{left, top},
                                 {right, top},
                                 {left, bottom},
                                 {right, bottom},
                                 {centre, (top + bottom) / 2}}) {
        // Without blending the coverage alpha is ignored, so every pixel of the quad, corners and
        // hole included, takes the full red of white text.
        EXPECT_EQ(red(rgba, px, py), 255) << px << ", " << py << " with blending off";
    }
    EXPECT_EQ(opaque.left, left);
    EXPECT_EQ(opaque.right, right + 1);
    EXPECT_EQ(opaque.top, top + 1);
    EXPECT_EQ(opaque.bottom, bottom);
    EXPECT_LE(opaque.left, blended.left);
    glEnable(GL_BLEND);
}

TEST(Text2DFont, AMissingFontIsReportedAndEveryTextDrawsNothing) {
    GlContext context;
    Shader shader("../shader/textVert.txt", "../shader/textFrag.txt");
    OffscreenTarget target(kWidth, kHeight);
    testing::internal::CaptureStdout();
    // A font path that cannot be read prints two lines to stdout and leaves the glyph map empty.
    Text2D text(shader, kWidth, kHeight, "../fonts/missing.ttf");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR::FREETYPE: Failed to load the font\n"
              "../fonts/missing.ttf cannot be read: No such file or directory\n");
    EXPECT_TRUE(text.getGlyphs().empty());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    target.clear(0.0f, 0.0f, 0.0f);
    // With no glyphs, renderText draws nothing for "Hello", so every pixel stays black.
    text.renderText("Hello", 10.0f, 40.0f, 1.0f, glm::vec3(1.0f));
    const std::vector<unsigned char> rgba = target.pixels();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        ASSERT_EQ(rgba[i] + rgba[i + 1] + rgba[i + 2], 0);
    }
}
