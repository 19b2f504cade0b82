/*
 * Stores a float RGBA picture row by row and turns it into 8-bit files through stb_image_write.
 * wrapped and blendWrapped let drawing run over the edges onto the opposite side, bytes rounds and
 * clamps each channel, and both writers create the parent folders first and end the process on a
 * failed write.
 */
#include "assetgen/Image.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

Image::Image(int width, int height, glm::vec4 fill)
    : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill) {}

glm::vec4& Image::wrapped(int x, int y) {
    // In C++ the remainder keeps the dividend's sign, so -1 % 512 is -1 and the fix-up below turns
    // it into 511.
    x %= w;
    y %= h;
    if (x < 0)
        x += w;
    if (y < 0)
        y += h;
    return at(x, y);
}

void Image::blendWrapped(int x, int y, glm::vec4 colour, float coverage) {
    glm::vec4& p = wrapped(x, y);
    float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    // Colour is mixed linearly by a, while alpha builds up as in over compositing; an opaque pixel
    // stays at alpha 1.
    p = glm::vec4(glm::mix(glm::vec3(p), glm::vec3(colour), a), p.a + (1.0f - p.a) * a);
}

std::vector<unsigned char> Image::bytes(int channels) const {
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * channels);
    for (size_t p = 0; p < pixels.size(); ++p) {
        const glm::vec4& c = pixels[p];
        for (int ch = 0; ch < channels; ++ch) {
            // A one-channel image takes red only; three channels drop alpha.
            float v = channels == 1 ? c.r : c[ch];
            out[p * channels + ch] =
                static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

void Image::writePng(const std::string& path, int channels) const {
    makeParentDirectories(path);
    std::vector<unsigned char> data = bytes(channels);
    // Row stride is width times channels, since the bytes are tightly packed.
    if (!stbi_write_png(path.c_str(), w, h, channels, data.data(), w * channels)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Image::writeJpg(const std::string& path, int quality) const {
    makeParentDirectories(path);
    std::vector<unsigned char> data = bytes(3);
    if (!stbi_write_jpg(path.c_str(), w, h, 3, data.data(), quality)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void makeParentDirectories(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
}

glm::vec3 srgb(int r, int g, int b) {
    return glm::vec3(r, g, b) / 255.0f;
}

float smoothstep01(float edge0, float edge1, float x) {
    // Passing edge0 above edge1 gives a falling step, which the dirt pebbles use.
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
