#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

// An RGBA float picture for the preview tools: loaded images, the canvas, and textures for
// the software renderer.
struct Picture {
    Picture() = default;
    Picture(int w, int h, glm::vec4 fill = glm::vec4(0, 0, 0, 1));
    static Picture load(const std::string& path); // exits with a message when unreadable

    glm::vec4& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const glm::vec4& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Bilinear sample with wrap-around; u to the right, v down the rows.
    glm::vec4 sample(float u, float v) const;

    void paste(const Picture& other, int x, int y);
    // Scales another picture into a box of this one (bilinear).
    void pasteScaled(const Picture& other, int x, int y, int w, int h);
    void disc(glm::vec2 centre, float radius, glm::vec3 colour);
    void dashedLine(glm::vec2 a, glm::vec2 b, glm::vec3 colour, float halfWidth);
    void text(int x, int y, const std::string& line, glm::vec3 colour, int scale = 1);
    // The box a line of text() covers, in pixels at scale 1.
    static glm::ivec2 textSize(const std::string& line);
    void save(const std::string& path) const;

    int width = 0;
    int height = 0;
    int channels = 4; // channel count of the file it was loaded from
    std::vector<glm::vec4> pixels;
};
