#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <map>
#include <string>

class Shader;

// One rasterised glyph: a red-only texture and its metrics in pixels at the loaded size.
struct Character {
    GLuint texture = 0;
    glm::ivec2 size{0};    // width, rows
    glm::ivec2 bearing{0}; // left, top: from the pen position, right and upward from the baseline
    GLuint advance = 0;    // 1/64 pixel
};

// Lines of text in window pixels (origin bottom-left) from the first 128 character codes of a
// TrueType font rasterised at 48 pixels. A font that cannot be read leaves it without glyphs:
// every text then draws nothing.
class Text2D {
public:
    static constexpr const char* defaultFontPath = "../fonts/arial.ttf";
    static constexpr unsigned pixelHeight = 48;

    Text2D(const Shader& shader, int screenWidth, int screenHeight, const char* fontPath = defaultFontPath);
    ~Text2D();
    Text2D(const Text2D&) = delete;
    Text2D& operator=(const Text2D&) = delete;

    // x, y: pen position of the first character's baseline; scale 1 is the 48-pixel font.
    // Leaves the text program current.
    void renderText(const std::string& text, float x, float y, float scale, glm::vec3 colour);

    const std::map<char, Character>& getGlyphs() const { return glyphs; }

private:
    void loadGlyphs(const char* fontPath);

    const Shader& shader;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0; // one quad: 6 vertices of (x, y, u, v)
    GLuint scratchTexture = 0;
    std::map<char, Character> glyphs;
};

// Orthographic pixel projection (0..width, 0..height) uploaded as "projection"; leaves no
// program current.
void setTextProjection(const Shader& shader, int width, int height);
