/*
 * Generates the five ground textures, each 512 by 512, and writes them under
 * root/textures/terrain/. Every texture goes through paint, which calls a per-pixel shading lambda
 * with tile coordinates and integer pixel coordinates, and builds from tileable noise and cell
 * patterns seeded per layer so the result repeats seamlessly. Grass adds a second pass that stamps
 * thousands of random blades into the painted image with wrap-around blending. Sand, path, dirt
 * and grass are saved as JPEG at quality 92, and the waiting-place mark as three-channel PNG.
 */
#include "assetgen/GroundTextures.hpp"

#include "assetgen/Image.hpp"
#include "assetgen/Noise.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr int size = 512;
constexpr float twoPi = 6.2831853f;

template <typename Shade> Image paint(Shade shade) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.at(x, y) = glm::vec4(shade((x + 0.5f) / size, (y + 0.5f) / size, x, y), 1.0f);
    return image;
}

// Per-pixel hash noise shifted down by 0.5, so that it brightens or darkens about a base colour
// with no smoothing between neighbours.
float grain(int x, int y, std::uint32_t seed) {
    return hashToUnit(hashInts(x, y, 0, seed)) - 0.5f;
}

Image sand() {
    return paint([](float u, float v, int x, int y) {
        float tone = tileableFbm(u, v, 4, 4, 0.5f, 101u);
        float warp = 0.35f * tileableFbm(u, v, 3, 3, 0.5f, 103u);
        // The phase u + 7v changes by a whole number of turns across the tile (1 turn across u, 7
        // across v), so the ripples meet themselves at the edges as long as warp tiles too.
        float ripple = std::sin(twoPi * (u + 7.0f * v + warp));
        glm::vec3 c =
            srgb(206, 186, 146) * (1.0f + 0.10f * tone + 0.05f * ripple + 0.12f * grain(x, y, 105u));
        CellSample fleck = tileableCells(u, v, 48, 0.9f, 107u);
        // dot is 1 where f1 is below 0.06 and fades to 0 by 0.16, giving one small fleck per cell.
        float dot = 1.0f - smoothstep01(0.06f, 0.16f, fleck.f1);
        float kind = hashToUnit(fleck.cellId);
        // The cell's hash picks the fleck: below 0.5 dark, 0.5 to 0.62 pale, and any higher value
        // leaves the cell unmarked.
        if (kind < 0.5f)
            c = glm::mix(c, srgb(120, 104, 84), dot * 0.6f);
        else if (kind < 0.62f)
            c = glm::mix(c, srgb(240, 226, 214), dot * 0.8f);
        return c;
    });
}

Image path() {
    const float texel = 1.0f / size;
    return paint([texel](float u, float v, int x, int y) {
        CellSample stone = tileableCells(u, v, 8, 0.85f, 201u);
        float rim = stone.f2 - stone.f1;
        // The same cell pattern sampled two texels up and to the left; comparing it with rim below
        // gives a slope that lights one side of each cobble and shades the other.
        float lit = tileableCells(u - texel * 2, v - texel * 2, 8, 0.85f, 201u).f2 -
                    tileableCells(u - texel * 2, v - texel * 2, 8, 0.85f, 201u).f1;
        // Where rim is under 0.05 the pixel is mortar, above 0.10 it is stone, with a blend
        // between.
        float inside = smoothstep01(0.05f, 0.10f, rim);
        float dome = smoothstep01(0.05f, 0.35f, rim);
        // Multiplying the cell id by a constant gives a second hash input, so brightness varies
        // independently of hue.
        float hue = hashToUnit(stone.cellId), value = hashToUnit(stone.cellId * 2654435761u);
        glm::vec3 stoneColour =
            glm::mix(srgb(150, 144, 134), srgb(168, 146, 118), hue) * (0.8f + 0.35f * value);
        stoneColour *= 1.0f + 0.12f * tileableFbm(u, v, 16, 3, 0.5f, 203u) + 0.08f * grain(x, y, 205u);
        // dome takes the factor from 0.78 at a stone's edge to 1.0 at its middle; the clamped
        // slope adds at most 0.6 times 0.2, that is plus or minus 0.12.
        stoneColour *= 0.78f + 0.22f * dome + 0.6f * std::clamp(lit - rim, -0.2f, 0.2f);
        glm::vec3 mortar = srgb(92, 78, 62) *
                           (1.0f + 0.25f * tileableFbm(u, v, 32, 2, 0.5f, 207u) + 0.2f * grain(x, y, 209u));
        return glm::mix(mortar, stoneColour, inside);
    });
}

Image dirt() {
    return paint([](float u, float v, int x, int y) {
        float clumps = tileableFbm(u, v, 6, 5, 0.55f, 301u);
        glm::vec3 c = glm::mix(srgb(92, 66, 44), srgb(128, 96, 66), 0.5f + 0.8f * clumps);
        c *= 1.0f + 0.16f * grain(x, y, 303u);
        CellSample pebble = tileableCells(u, v, 20, 0.9f, 305u);
        // Inside this lambda size is the pebble radius, 0.12 plus up to 0.16 from the cell hash,
        // and it shadows the file's 512 constant.
        float size = 0.12f + 0.16f * hashToUnit(pebble.cellId);
        // A second hash of the cell decides whether it holds a pebble, so radius and presence are
        // not tied together.
        if (hashToUnit(pebble.cellId * 747796405u) < 0.45f) {
            float cover = 1.0f - smoothstep01(size - 0.04f, size, pebble.f1);
            glm::vec3 stone =
                glm::mix(srgb(120, 110, 100), srgb(150, 132, 108), hashToUnit(pebble.cellId >> 3));
            // Shades the pebble outward: 1.05 at its centre and 0.75 at f1 equal to size.
            stone *= 1.05f - 0.6f * pebble.f1 / size * 0.5f;
            // The reversed edges make this step fall from 1 at size to 0 at size + 0.05, so the
            // dirt is darkened by up to 35% in a thin ring around each pebble before the stone is
            // laid over it.
            c = glm::mix(c * (1.0f - 0.35f * smoothstep01(size + 0.05f, size, pebble.f1)), stone, cover);
        }
        float crack = tileableCells(u, v, 5, 1.0f, 307u).f2 - tileableCells(u, v, 5, 1.0f, 307u).f1;
        // Dirt darkens by up to 12% where the gap between f2 and f1 of the coarse cells is under
        // 0.03.
        c *= 0.88f + 0.12f * smoothstep01(0.0f, 0.03f, crack);
        return c;
    });
}

Image grass() {
    Image image = paint([](float u, float v, int x, int y) {
        float tone = tileableFbm(u, v, 4, 4, 0.5f, 401u);
        return glm::mix(srgb(34, 62, 24), srgb(58, 92, 34), 0.5f + tone) * (1.0f + 0.1f * grain(x, y, 403u));
    });
    Rng rng(405u);
    // Blades are drawn over the painted base with the rng seeded 405u.
    for (int blade = 0; blade < 14000; ++blade) {
        float x0 = rng.range(0.0f, size), y0 = rng.range(0.0f, size);
        float angle = rng.range(0.0f, twoPi);
        float length = rng.range(7.0f, 20.0f);
        float bend = rng.range(-0.04f, 0.04f);
        float pick = rng.uniform();
        glm::vec3 tip = pick < 0.7f ? glm::mix(srgb(70, 120, 40), srgb(110, 160, 60), rng.uniform())
                                    : glm::mix(srgb(120, 140, 60), srgb(160, 160, 90), rng.uniform());
        glm::vec3 root = srgb(26, 48, 18);
        // About two steps per pixel of length; length is at least 7, so steps is at least 14 and
        // the division below never meets zero.
        int steps = static_cast<int>(length * 2);
        for (int s = 0; s <= steps; ++s) {
            float t = static_cast<float>(s) / steps;
            // The angle turns linearly along the blade, by at most 0.04 times 20, that is 0.8
            // radians at the tip of the longest blade.
            float a = angle + bend * t * length;
            float px = x0 + std::cos(a) * t * length, py = y0 + std::sin(a) * t * length;
            // Width narrows from 1.4 pixels at the root to 0.28 at the tip.
            float width = 1.4f * (1.0f - 0.8f * t);
            glm::vec4 colour(glm::mix(root, tip, std::sqrt(t)), 1.0f);
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    int ix = static_cast<int>(std::floor(px)) + ox,
                        iy = static_cast<int>(std::floor(py)) + oy;
                    float d = std::hypot(ix + 0.5f - px, iy + 0.5f - py);
                    // Each of the 3 by 3 pixels around the point gets coverage width minus its
                    // distance, clamped and halved; wrapping carries blades over an edge onto the
                    // opposite side.
                    image.blendWrapped(ix, iy, colour, std::clamp(width - d, 0.0f, 1.0f) * 0.5f);
                }
        }
    }
    return image;
}

// The mark of a waiting place, seen on a round mesh whose rim meets the image's edges: a broad
// painted yellow ring with a dark border round a pale stone middle, plain to see beside the
// sand, the cobbles and the dark water, even by moonlight.
Image waitingPlace() {
    // r is 0 at the centre and 1 at the edge midpoints: below 0.52 is stone, 0.54 to 0.60 border,
    // and past 0.62, corners included, paint.
    return paint([](float u, float v, int x, int y) {
        const float r = 2.0f * std::hypot(u - 0.5f, v - 0.5f);
        const float wear = 1.0f + 0.08f * tileableFbm(u, v, 8, 3, 0.5f, 501u) + 0.06f * grain(x, y, 503u);
        const glm::vec3 paintColour = srgb(255, 222, 40);
        const glm::vec3 border = srgb(36, 30, 26);
        const glm::vec3 stone = srgb(214, 206, 186);
        glm::vec3 c = stone;
        c = glm::mix(c, border, smoothstep01(0.52f, 0.54f, r));
        c = glm::mix(c, paintColour, smoothstep01(0.60f, 0.62f, r));
        return c * wear;
    });
}

} // namespace

void writeGroundTextures(const std::string& root) {
    const std::string folder = root + "/textures/terrain/";
    sand().writeJpg(folder + "sand.jpg", 92);
    path().writeJpg(folder + "path.jpg", 92);
    dirt().writeJpg(folder + "dirt.jpg", 92);
    grass().writeJpg(folder + "grass.jpg", 92);
    // Three channels, since the mark has no transparency.
    waitingPlace().writePng(folder + "waitingPlace.png", 3);
}
