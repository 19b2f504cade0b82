/*
 * Lays out and draws the on-screen text lines. HudLineBuffer keeps its lines from frame to frame,
 * and layoutScale, smallTextFactor and fittingFactor size the text against a 1280 x 720 layout.
 * measureText finds a line's ink from the font's glyph metrics, and centredPen and panelAround
 * each measure again to centre a line or frame it. drawHudLine reads game.text, game.backdrop and
 * game.shaderText from the shared game state, and draws nothing while game.text is absent.
 */
#include "app/HudText.hpp"

#include "app/GameState.hpp"
#include "render/Backdrop.hpp"
#include "render/Text2D.hpp"

#include <algorithm>

namespace {

// Room for the longest line (the opening line of a game), so that a text that grows (a counter
// gaining a digit) never needs new storage.
constexpr std::size_t kLongestLine = 96;

} // namespace

// Storage grows only when every stored line is in use, so a frame that needs no more lines than an
// earlier one allocates nothing. Opacity and panel are reset because a reused line still holds
// last frame's values, and so does its text, which is not cleared here.
HudLine& HudLineBuffer::add(float x, float y, float scale, glm::vec3 colour) {
    if (used == lines.size()) {
        lines.emplace_back().text.reserve(kLongestLine);
    }
    HudLine& line = lines[used++];
    line.x = x;
    line.y = y;
    line.scale = scale;
    line.colour = colour;
    line.opacity = 1.0f;
    line.panel = TextPanel{};
    return line;
}

// At 1920 x 1080 both shares are 1.5; at 2560 x 720 they are 2 and 1, so the result is 1.
float layoutScale(int width, int height) {
    return std::min(static_cast<float>(width) / kLayoutWidth, static_cast<float>(height) / kLayoutHeight);
}

float smallTextFactor(int width, int height) {
    return std::max(layoutScale(width, height), 1.0f);
}

// With wanted 1, extent (800, 100) and room (400, 500), the result is min(1, 0.5, 5) = 0.5. An
// axis with no extent sets no limit, and a negative room gives 0.
float fittingFactor(float wanted, glm::vec2 extent, glm::vec2 room) {
    float factor = wanted;
    if (extent.x > 0.0f) {
        factor = std::min(factor, room.x / extent.x);
    }
    if (extent.y > 0.0f) {
        factor = std::min(factor, room.y / extent.y);
    }
    return std::max(factor, 0.0f);
}

// Bounds are relative to a pen at 0. A line with no inked glyph, empty or all spaces, gives all
// zeros.
TextBounds measureText(const Text2D& text, std::string_view line, float scale) {
    const std::map<char, Character>& glyphs = text.getGlyphs();
    TextBounds bounds;
    bool inked = false;
    float pen = 0.0f;
    for (const char code : line) {
        const auto found = glyphs.find(code);
        if (found == glyphs.end()) {
            continue; // drawn as nothing, without advancing
        }
        const Character& ch = found->second;
        if (ch.size.x > 0 && ch.size.y > 0) {
            const float left = pen + static_cast<float>(ch.bearing.x) * scale;
            const float right = left + static_cast<float>(ch.size.x) * scale;
            const float top = static_cast<float>(ch.bearing.y) * scale;
            const float bottom = top - static_cast<float>(ch.size.y) * scale;
            bounds.left = inked ? std::min(bounds.left, left) : left;
            bounds.right = inked ? std::max(bounds.right, right) : right;
            bounds.bottom = inked ? std::min(bounds.bottom, bottom) : bottom;
            bounds.top = inked ? std::max(bounds.top, top) : top;
            inked = true;
        }
        // The advance is kept in 64ths of a pixel, as the shift shows, and it moves the pen even
        // for glyphs without ink.
        pen += static_cast<float>(ch.advance >> 6) * scale;
    }
    return bounds;
}

// With ink from 2 to 202 and a centre of 640, the pen starts at 538.
float centredPen(const Text2D& text, std::string_view line, float scale, float centreX) {
    const TextBounds bounds = measureText(text, line, scale);
    return centreX - 0.5f * (bounds.left + bounds.right);
}

TextPanel panelAround(const Text2D& text, const HudLine& line, float margin, float opacity) {
    const TextBounds bounds = measureText(text, line.text, line.scale);
    return {{line.x + bounds.left - margin, line.y + bounds.bottom - margin},
            {line.x + bounds.right + margin, line.y + bounds.top + margin},
            opacity};
}

// The opacity is set back to 1 after the line so later text is not faded. Without shaderText a
// fading line draws opaque.
void drawHudLine(const HudLine& line) {
    if (!game.text) {
        return;
    }
    if (line.panel.opacity > 0.0f && game.backdrop) {
        game.backdrop->draw(line.panel.lowerLeft, line.panel.upperRight, glm::vec3(0.0f), line.panel.opacity);
    }
    const bool faded = line.opacity < 1.0f && game.shaderText;
    if (faded) {
        setTextOpacity(*game.shaderText, line.opacity);
    }
    game.text->renderText(line.text, line.x, line.y, line.scale, line.colour);
    if (faded) {
        setTextOpacity(*game.shaderText, 1.0f);
    }
}
