#include "render/Text2D.hpp"

#include "app/AssetFile.hpp"
#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Shader.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <iostream>

namespace {

constexpr int kFirstCodeAfterAscii = 128;
constexpr GLsizeiptr kQuadBytes = 6 * 4 * sizeof(float);

// The side of the bitmap a loaded glyph renders to, in pixels, known before it is rendered:
// a font with a tiny em square scales its outlines to thousands of pixels.
long renderedSide(const FT_GlyphSlot glyph) {
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::max<long>(glyph->bitmap.width, glyph->bitmap.rows);
    }
    FT_BBox box{};
    FT_Outline_Get_CBox(&glyph->outline, &box);
    return std::max(box.xMax - box.xMin, box.yMax - box.yMin) / 64 + 2;
}

// A printable character whose glyph renders empty: the font has no shape for it.
bool blankButVisible(int code, const FT_GlyphSlot glyph) {
    return code > ' ' && code < 127 && (glyph->bitmap.width == 0 || glyph->bitmap.rows == 0);
}

// Glyphs the font could not give, said once for the whole font.
struct MissingGlyphs {
    int missing = 0;  // failed to load or render, or blank where a shape belongs
    int tooLarge = 0; // refused before rendering

    void report(const char* fontPath) const {
        if (missing == 0 && tooLarge == 0) {
            return;
        }
        std::cout << "ERROR::FREETYPE: Failed to load Glyph" << std::endl;
        if (missing > 0) {
            std::cout << fontPath << " has no glyph for " << missing << " of the " << kFirstCodeAfterAscii
                      << " character codes" << std::endl;
        }
        if (tooLarge > 0) {
            std::cout << fontPath << " has " << tooLarge << " glyphs larger than the largest allowed, "
                      << assetLimits::kGlyphSide << " x " << assetLimits::kGlyphSide << " pixels"
                      << std::endl;
        }
    }
};

Character uploadGlyph(const FT_GlyphSlot glyph, GLuint& texture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const FT_Bitmap& bitmap = glyph->bitmap;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(bitmap.width),
                 static_cast<GLsizei>(bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.buffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Character character;
    character.texture = texture;
    character.size = glm::ivec2(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    character.bearing = glm::ivec2(glyph->bitmap_left, glyph->bitmap_top);
    character.advance = static_cast<GLuint>(glyph->advance.x);
    return character;
}

} // namespace

void setTextProjection(const Shader& shader, int width, int height) {
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    shader.use();
    glUniformMatrix4fv(shader.location("projection"), 1, GL_FALSE, glm::value_ptr(projection));
    glUseProgram(0);
}

Text2D::Text2D(const Shader& shader, int screenWidth, int screenHeight, const char* fontPath)
    : shader(shader) {
    setTextProjection(shader, screenWidth, screenHeight);
    loadGlyphs(fontPath);
}

Text2D::~Text2D() {
    for (const auto& entry : glyphs) {
        if (entry.second.texture != 0) {
            glDeleteTextures(1, &entry.second.texture);
        }
    }
    glyphs.clear();
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void Text2D::loadGlyphs(const char* fontPath) {
    // FreeType reads the font from memory, so it never opens the file itself.
    const AssetFile font(fontPath, assetLimits::kFontFileBytes);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::cout << "ERROR::FREETYPE: Could not init the FreeType Library" << std::endl;
        library = nullptr;
    } else if (!font.isRead() ||
               FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) != 0) {
        std::cout << "ERROR::FREETYPE: Failed to load the font\n"
                  << (font.isRead() ? std::string(fontPath) + " is not a font FreeType can read"
                                    : font.getProblem())
                  << std::endl;
        face = nullptr;
    }

    if (face) {
        FT_Set_Pixel_Sizes(face, 0, pixelHeight);
        // Glyph rows are tightly packed bytes. Later uploads keep this alignment too.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        MissingGlyphs missing;
        for (int code = 0; code < kFirstCodeAfterAscii; ++code) {
            if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT) != 0) {
                ++missing.missing;
                continue;
            }
            if (renderedSide(face->glyph) > assetLimits::kGlyphSide) {
                ++missing.tooLarge;
                continue;
            }
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
                ++missing.missing;
                continue;
            }
            if (blankButVisible(code, face->glyph)) {
                ++missing.missing;
            }
            glyphs.emplace(static_cast<char>(code), uploadGlyph(face->glyph, scratchTexture));
        }
        missing.report(fontPath);
        glBindTexture(GL_TEXTURE_2D, 0);
        FT_Done_Face(face);
    }
    if (library) {
        FT_Done_FreeType(library);
    }

    createPositionArray(vertexArray, vertexBuffer, kQuadBytes, nullptr, 4, GL_DYNAMIC_DRAW);
}

void Text2D::renderText(const std::string& text, float x, float y, float scale, glm::vec3 colour) {
    // The text lies on the near plane over everything. Writing no depth keeps the uncovered
    // parts of a glyph's quad from cutting into a neighbour whose quad overlaps it.
    const DepthWritesSuspended overlay;
    shader.use();
    glUniform3f(shader.location("textColor"), colour.r, colour.g, colour.b);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    for (const char code : text) {
        // A code without a glyph gets an empty record: it draws nothing and does not advance.
        const Character& ch = glyphs[code];
        float xpos = x + static_cast<float>(ch.bearing.x) * scale;
        float ypos = y - static_cast<float>(ch.size.y - ch.bearing.y) * scale;
        float w = static_cast<float>(ch.size.x) * scale;
        float h = static_cast<float>(ch.size.y) * scale;
        // Drawn small, a thin glyph (an i, an l) can fall between the pixel centres and vanish: it
        // takes one pixel about its own centre instead, its coverage averaged over that pixel.
        if (ch.size.x > 0 && w < 1.0f) {
            xpos -= 0.5f * (1.0f - w);
            w = 1.0f;
        }
        if (ch.size.y > 0 && h < 1.0f) {
            ypos -= 0.5f * (1.0f - h);
            h = 1.0f;
        }
        const float vertices[6][4] = {
            {xpos, ypos + h, 0.0f, 0.0f}, {xpos, ypos, 0.0f, 1.0f},     {xpos + w, ypos, 1.0f, 1.0f},
            {xpos, ypos + h, 0.0f, 0.0f}, {xpos + w, ypos, 1.0f, 1.0f}, {xpos + w, ypos + h, 1.0f, 0.0f},
        };
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        glBindTexture(GL_TEXTURE_2D, ch.texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        x += static_cast<float>(ch.advance >> 6) * scale;
    }

    // Nothing reads the screen back before the buffer swap, which finishes the frame's work
    // anyway; waiting here for every text held up the frame for nothing.
    if (!game.savings.textWithoutWait) {
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
