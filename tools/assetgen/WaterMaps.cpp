#include "assetgen/WaterMaps.hpp"

#include "assetgen/Image.hpp"
#include "assetgen/Noise.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int size = 512;
constexpr float twoPi = 6.2831853f;

// Wave heights in texels: rolling noise plus two long swells, each whole cycles per tile.
std::vector<float> waveField() {
    std::vector<float> field(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float chop = tileableFbm(u, v, 6, 5, 0.5f, 501u);
            float swell = 0.35f * std::sin(twoPi * (2.0f * u + 3.0f * v + 0.3f * chop)) +
                          0.25f * std::sin(twoPi * (-3.0f * u + 1.0f * v));
            field[y * size + x] = 10.0f * (chop + 0.5f * swell);
        }
    return field;
}

} // namespace

void writeWaterMaps(const std::string& root) {
    const std::vector<float> field = waveField();
    auto h = [&](int x, int y) { return field[((y + size) % size) * size + (x + size) % size]; };
    Image dudv(size, size), normals(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = 0.5f * (h(x + 1, y) - h(x - 1, y));
            float dy = 0.5f * (h(x, y + 1) - h(x, y - 1));
            glm::vec2 slope = glm::clamp(glm::vec2(dx, dy) * 6.0f, -1.0f, 1.0f);
            dudv.at(x, y) = glm::vec4(0.5f + 0.5f * slope.x, 0.5f + 0.5f * slope.y, 0.0f, 1.0f);
            // Gentle slopes, a few degrees on average: a calm sea. The water program steepens
            // them by its bumpiness.
            glm::vec3 n = glm::normalize(glm::vec3(-dx * 0.5f, -dy * 0.5f, 1.0f));
            normals.at(x, y) = glm::vec4(0.5f + 0.5f * n, 1.0f);
        }
    dudv.writePng(root + "/textures/water/DUDVMap.png", 3);
    normals.writePng(root + "/textures/water/normalMap.png", 3);
}
