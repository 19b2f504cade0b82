#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class Text2D;

// A dark panel drawn behind a line, in window pixels; an opacity of 0 draws none.
struct TextPanel {
    glm::vec2 lowerLeft{0.0f};
    glm::vec2 upperRight{0.0f};
    float opacity = 0.0f;
};

// One line of the on-screen texts, in window pixels from the bottom-left.
struct HudLine {
    std::string text;
    float x;
    float y;
    float scale;
    glm::vec3 colour;
    float opacity = 1.0f; // below 1 while the line fades
    TextPanel panel{};    // drawn before the line
};

// Lines written every frame into the same storage: once every line has been shown, a frame
// allocates nothing for them.
class HudLineBuffer {
public:
    void clear() { used = 0; }

    // The next line at its place, opaque and without a panel; the caller writes its text.
    HudLine& add(float x, float y, float scale, glm::vec3 colour);

    template <typename... Values>
    HudLine& addFormatted(float x, float y, glm::vec3 colour, float scale, const char* format,
                          Values... values) {
        char text[64];
        std::snprintf(text, sizeof text, format, values...);
        HudLine& line = add(x, y, scale, colour);
        line.text.assign(text);
        return line;
    }

    std::vector<HudLine>::const_iterator begin() const { return lines.begin(); }
    std::vector<HudLine>::const_iterator end() const { return lines.begin() + static_cast<long>(used); }
    HudLine& back() { return lines[used - 1]; }
    HudLine& operator[](std::size_t index) { return lines[index]; }
    std::size_t size() const { return used; }

private:
    std::vector<HudLine> lines;
    std::size_t used = 0;
};

// The texts are laid out for a window of 1280 x 720 and scaled by the window's size: by its
// width or its height, whichever is the smaller share of that, so that what fits at 1280 x 720
// fits every window, and 1280 x 720 itself is unchanged.
constexpr float kLayoutWidth = 1280.0f;
constexpr float kLayoutHeight = 720.0f;
float layoutScale(int width, int height);
// The factor of the small texts (help, status, statistics): they grow with the window like the
// rest but never shrink below their size at 1280 x 720, where they are already small.
float smallTextFactor(int width, int height);
// Never more than wanted, and small enough that extent (at factor 1) fits into room.
float fittingFactor(float wanted, glm::vec2 extent, glm::vec2 room);

// Where a line's ink lies around its pen position (the start of its baseline), in pixels.
struct TextBounds {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f; // below the baseline: negative
    float top = 0.0f;
};
TextBounds measureText(const Text2D& text, std::string_view line, float scale);
// The pen's x that centres the line on the given x.
float centredPen(const Text2D& text, std::string_view line, float scale, float centreX);

// The panel around a line's ink with a margin on every side.
TextPanel panelAround(const Text2D& text, const HudLine& line, float margin, float opacity);

// Draws the line's panel, then the line, faded by its opacity.
void drawHudLine(const HudLine& line);
