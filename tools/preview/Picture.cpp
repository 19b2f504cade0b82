/*
 * A float RGBA image with the drawing tools used by the preview sheets. Files are read in through
 * stb_image as colours in 0..1 and written out as 8-bit RGB PNG. Textures are read with bilinear
 * filtering that wraps around the edges. The drawing helpers write straight into the pixels,
 * dropping anything that falls outside the picture.
 */
#include "preview/Picture.hpp"

#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

Picture::Picture(int w, int h, glm::vec4 fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

Picture Picture::load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Always asks stb for four channels so that the copy below can step by 4, while channels
    // records the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        // A missing image shows as magenta on the sheet rather than stopping the preview.
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return Picture(64, 64, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    }
    Picture p(w, h);
    p.channels = n;
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = glm::vec4(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]) / 255.0f;
    stbi_image_free(data);
    return p;
}

// u and v run from 0 to 1 across the image, with texel centres at (i + 0.5) / width, and both wrap
// around. With width 4, u = 0 gives x = −0.5, an even blend of the last and first columns.
glm::vec4 Picture::sample(float u, float v) const {
    float x = u * width - 0.5f, y = v * height - 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    auto get = [&](int i, int j) {
        // The % operator keeps the sign of a negative index, so the size is added back to wrap it.
        i %= width;
        j %= height;
        return at(i < 0 ? i + width : i, j < 0 ? j + height : j);
    };
    return glm::mix(glm::mix(get(x0, y0), get(x0 + 1, y0), tx),
                    glm::mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), tx), ty);
}

void Picture::paste(const Picture& other, int x, int y) {
    for (int j = 0; j < other.height; ++j)
        for (int i = 0; i < other.width; ++i)
            if (x + i >= 0 && x + i < width && y + j >= 0 && y + j < height)
                at(x + i, y + j) = other.at(i, j);
}

// Resamples other to w×h and lays it by its alpha over a checkerboard of 8-pixel squares; the
// result is opaque.
void Picture::pasteScaled(const Picture& other, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && x + i < width && y + j >= 0 && y + j < height) {
                glm::vec4 c = other.sample((i + 0.5f) / w, (j + 0.5f) / h);
                // Transparent texels show on a checkerboard.
                glm::vec3 back = ((i / 8 + j / 8) % 2) ? glm::vec3(0.35f) : glm::vec3(0.55f);
                at(x + i, y + j) = glm::vec4(glm::mix(back, glm::vec3(c), c.a), 1.0f);
            }
}

// Coverage fades over one pixel at the edge, and the rim darkens by up to 70% towards near black.
// For radius 5, a pixel centre 4.5 away is fully covered and has ring 0.7, so it is 49% dark.
void Picture::disc(glm::vec2 centre, float radius, glm::vec3 colour) {
    for (int y = static_cast<int>(centre.y - radius - 1); y <= centre.y + radius + 1; ++y)
        for (int x = static_cast<int>(centre.x - radius - 1); x <= centre.x + radius + 1; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
            float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            float ring = std::clamp(d - (radius - 1.2f), 0.0f, 1.0f);
            glm::vec3 c = glm::mix(colour, glm::vec3(0.05f), ring * 0.7f);
            at(x, y) = glm::vec4(glm::mix(glm::vec3(at(x, y)), c, cover), 1.0f);
        }
}

void Picture::dashedLine(glm::vec2 a, glm::vec2 b, glm::vec3 colour, float halfWidth) {
    float length = glm::length(b - a);
    // Places two discs per pixel of length, in dashes of 4 pixels on and 4 off. For length 20,
    // points 0 to 4 are drawn and points 4 to 8 are skipped.
    int steps = static_cast<int>(length * 2) + 1;
    for (int s = 0; s <= steps; ++s) {
        float t = static_cast<float>(s) / steps;
        if (static_cast<int>(t * length / 4.0f) % 2)
            continue;
        disc(glm::mix(a, b, t), halfWidth + 0.5f, colour);
    }
}

void Picture::text(int x, int y, const std::string& line, glm::vec3 colour, int scale) {
    static char buffer[60000];
    // stb_easy_font fills buffer with quads at scale 1 from the origin and returns how many quads
    // it wrote.
    int quads = stb_easy_font_print(0, 0, const_cast<char*>(line.c_str()), nullptr, buffer, sizeof(buffer));
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        // Each vertex takes 16 bytes: three floats and four colour bytes. Vertex 0 (floats 0 and
        // 1) is the top-left corner, and vertex 2 (floats 8 and 9) is the bottom-right.
        const float* quad = v + q * 16; // four vertices of x, y, z, colour
        int x0 = static_cast<int>(quad[0]), y0 = static_cast<int>(quad[1]);
        int x1 = static_cast<int>(quad[8]), y1 = static_cast<int>(quad[9]);
        for (int py = y0 * scale; py < y1 * scale; ++py)
            for (int px = x0 * scale; px < x1 * scale; ++px)
                if (x + px >= 0 && x + px < width && y + py >= 0 && y + py < height)
                    at(x + px, y + py) = glm::vec4(colour, 1.0f);
    }
}

// Returns the size at scale 1; callers multiply it by their own scale.
glm::ivec2 Picture::textSize(const std::string& line) {
    char* text = const_cast<char*>(line.c_str());
    return glm::ivec2(stb_easy_font_width(text), stb_easy_font_height(text));
}

void Picture::save(const std::string& path) const {
    std::vector<unsigned char> bytes(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            bytes[i * 3 + c] =
                static_cast<unsigned char>(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
    // Alpha is dropped and colours are clamped to 0..1 and rounded. If writing fails, the program
    // exits with status 1.
    if (!stbi_write_png(path.c_str(), width, height, 3, bytes.data(), width * 3)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}
