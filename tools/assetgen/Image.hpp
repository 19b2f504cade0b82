#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

// A float RGBA picture in [0, 1] per channel, row 0 at the top, written out as 8-bit PNG or
// JPEG with 1, 3 or 4 channels.
class Image {
public:
    Image(int width, int height, glm::vec4 fill = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    glm::vec4& at(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
    const glm::vec4& at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    // Pixel access with wrap-around, for drawing over the edges of tileable textures.
    glm::vec4& wrapped(int x, int y);

    // Blends a colour into a pixel by coverage (the colour's alpha times coverage).
    void blendWrapped(int x, int y, glm::vec4 colour, float coverage);

    void writePng(const std::string& path, int channels) const;
    void writeJpg(const std::string& path, int quality) const;

private:
    std::vector<unsigned char> bytes(int channels) const;

    int w;
    int h;
    std::vector<glm::vec4> pixels;
};

// Creates the parent folders of a file path.
void makeParentDirectories(const std::string& path);

glm::vec3 srgb(int r, int g, int b);
float smoothstep01(float edge0, float edge1, float x);
