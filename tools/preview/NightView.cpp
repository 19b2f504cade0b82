/*
 * Draws the island at night by marching one ray per pixel over a height map. Ground holds the
 * maps, the four ground textures and the six sky faces; its height method gives the ground level,
 * and skyAt gives the sky colour in a direction. renderNightView steps each ray from a camera
 * behind a start point until the ray drops below the ground or below the sea plane at y = −2. The
 * hit point is then coloured by lightGround or as water, and a ray that hits nothing within 700
 * units keeps the sky colour.
 */
#include "preview/NightView.hpp"

#include <algorithm>
#include <cmath>

namespace {

struct Ground {
    Picture heights, blend, sand, path, dirt, grass;
    Picture sky[6];

    // The map covers x and z from −300 to 300. The red channel, blended bilinearly, maps 0..1 to
    // heights −5..5, so red 0.5 means height 0. Points outside the map, and on its last row or
    // column, count as flat at 0, which is above the sea.
    float height(float x, float z) const {
        float k = (x + 300.0f) / 600.0f * (heights.width - 1),
              j = (z + 300.0f) / 600.0f * (heights.height - 1);
        if (k < 0 || j < 0 || k >= heights.width - 1 || j >= heights.height - 1)
            return 0.0f;
        int k0 = static_cast<int>(k), j0 = static_cast<int>(j);
        float fk = k - k0, fj = j - j0;
        auto h = [&](int a, int b) { return (heights.at(a, b).r - 0.5f) * 10.0f; };
        return glm::mix(glm::mix(h(k0, j0), h(k0 + 1, j0), fk),
                        glm::mix(h(k0, j0 + 1), h(k0 + 1, j0 + 1), fk), fj);
    }

    // Picks the cube face by the largest component, in the order +x, −x, +y, −y, +z, −z. The
    // coordinates within each face follow the usual OpenGL cube map rules.
    glm::vec3 skyAt(glm::vec3 d) const {
        glm::vec3 a = glm::abs(d);
        int face;
        float sc, tc, ma;
        if (a.x >= a.y && a.x >= a.z) {
            face = d.x > 0 ? 0 : 1;
            ma = a.x;
            sc = d.x > 0 ? -d.z : d.z;
            tc = -d.y;
        } else if (a.y >= a.z) {
            face = d.y > 0 ? 2 : 3;
            ma = a.y;
            sc = d.x;
            tc = d.y > 0 ? d.z : -d.z;
        } else {
            face = d.z > 0 ? 4 : 5;
            ma = a.z;
            sc = d.z > 0 ? d.x : -d.x;
            tc = -d.y;
        }
        // Coordinates are clamped just inside the face because sample wraps and would otherwise
        // blend in the opposite edge.
        float s = std::clamp(0.5f * (sc / ma + 1.0f), 0.001f, 0.999f),
              t = std::clamp(0.5f * (tc / ma + 1.0f), 0.001f, 0.999f);
        return glm::vec3(sky[face].sample(s, t));
    }
};

glm::vec3 lightGround(const Ground& g, glm::vec3 p) {
    const float tiling = 40.0f;
    float u = (p.x + 300.0f) / 600.0f, v = (p.z + 300.0f) / 600.0f;
    glm::vec4 b = g.blend.sample(u, v);
    // The blend map's red, green and blue channels weight path, dirt and grass, and whatever
    // weight they leave goes to sand, never below 0. For example, (0.2, 0.3, 0) gives half sand.
    // The textures repeat 40 times across 600 units, once every 15 units.
    float back = std::max(0.0f, 1.0f - b.r - b.g - b.b);
    glm::vec3 albedo = back * glm::vec3(g.sand.sample(u * tiling, v * tiling)) +
                       b.r * glm::vec3(g.path.sample(u * tiling, v * tiling)) +
                       b.g * glm::vec3(g.dirt.sample(u * tiling, v * tiling)) +
                       b.b * glm::vec3(g.grass.sample(u * tiling, v * tiling));
    float hl = g.height(p.x - 2.35f, p.z), hr = g.height(p.x + 2.35f, p.z);
    float hd = g.height(p.x, p.z - 2.35f), hu = g.height(p.x, p.z + 2.35f);
    // The normal comes from height differences 2.35 units to either side along x and z.
    glm::vec3 n = glm::normalize(glm::vec3(hl - hr, 2.0f, hd - hu));
    glm::vec3 l = glm::normalize(glm::vec3(-1.0f, 1.0f, 0.0f));
    glm::vec3 colour =
        albedo * (glm::vec3(0.12f) + glm::vec3(0.15f, 0.25f, 0.3f) * std::max(0.0f, glm::dot(n, l)));
    // Each row is a lamp's position, then its colour: one red lamp and one blue lamp, both 3 units
    // up near z = −139.
    const glm::vec3 lamps[2][2] = {{{1, 3, -137.5f}, {1, 0, 0}}, {{0, 3, -140}, {0, 0, 1}}};
    for (const auto& lamp : lamps) {
        glm::vec3 to = lamp[0] - p;
        float d = glm::length(to);
        // The lamps cast no shadows. At 3 units the attenuation is 1 / 1.7 ≈ 0.59, and at 10 units
        // it is 1 / 11.5 ≈ 0.087.
        float attenuation = 1.0f / (0.5f + 0.1f * d + 0.1f * d * d);
        colour += albedo * lamp[1] * attenuation * std::max(0.0f, glm::dot(n, to / d));
    }
    return colour;
}

} // namespace

Picture renderNightView(const std::string& root, int width, int height, float yawDegrees) {
    const std::string t = root + "/textures/";
    Ground g{Picture::load(t + "terrain/heightmapNew.png"),
             Picture::load(t + "terrain/blendmapNew.png"),
             Picture::load(t + "terrain/sand.jpg"),
             Picture::load(t + "terrain/path.jpg"),
             Picture::load(t + "terrain/dirt.jpg"),
             Picture::load(t + "terrain/grass.jpg"),
             {}};
    // This order must match skyAt's face index.
    const char* faces[6] = {"right", "left", "top", "bottom", "back", "front"};
    for (int f = 0; f < 6; ++f)
        g.sky[f] = Picture::load(t + "skybox/" + faces[f] + ".png");

    // The camera stands behind the start, as the game's camera does, a little above.
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(-12.0f);
    glm::vec3 forward(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    // Forward points 12° down, so stepping 12 units back along it also lifts the eye by about 2.5.
    // With the extra 3, the eye sits about 6.5 above the ground at (0, −139).
    glm::vec3 eye =
        glm::vec3(0.0f, g.height(0.0f, -139.0f) + 1.0f, -139.0f) - 12.0f * forward + glm::vec3(0, 3, 0);
    // The pitch is fixed at −12°, so forward is never vertical and the cross product is never
    // zero.
    glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0, 1, 0))),
              up = glm::cross(right, forward);
    // Gives a 60° vertical view, with the horizontal view widened by the aspect ratio.
    const float tanHalf = std::tan(glm::radians(30.0f));
    Picture out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sx = (2.0f * (x + 0.5f) / width - 1.0f) * tanHalf * width / height;
            float sy = (1.0f - 2.0f * (y + 0.5f) / height) * tanHalf;
            glm::vec3 d = glm::normalize(forward + sx * right + sy * up);
            glm::vec3 colour = g.skyAt(d);
            // Each step grows by 0.4%, from 0.25 units up to about 3 units near 700. A ray that
            // hits nothing takes about 626 samples.
            float step = 0.25f;
            for (float s = 0.5f; s < 700.0f; s += step, step *= 1.004f) {
                glm::vec3 p = eye + d * s;
                float ground = g.height(p.x, p.z);
                bool underSea = p.y < -2.0f;
                if (p.y > ground && !underSea)
                    continue;
                // A point under the sea is water only where the ground is also under the sea.
                // Otherwise the point is under the ground as well, so it is land.
                if (underSea && ground < -2.0f) {
                    // The sea: the sky mirrored, the ground below showing through where shallow.
                    glm::vec3 hit = eye + d * ((-2.0f - eye.y) / d.y);
                    glm::vec3 reflected = g.skyAt(glm::vec3(d.x, -d.y, d.z));
                    // Depth is 0 where the ground meets the water and reaches 1 at 3 units deep,
                    // fading the bottom into dark water.
                    float depth = std::clamp((-2.0f - g.height(hit.x, hit.z)) / 3.0f, 0.0f, 1.0f);
                    glm::vec3 below =
                        glm::mix(lightGround(g, glm::vec3(hit.x, g.height(hit.x, hit.z), hit.z)),
                                 glm::vec3(0.0f, 0.04f, 0.08f), depth);
                    // Looking down more steeply shows more of the bottom, and from −d.y = 0.4
                    // onward only the bottom shows. At 12° down, −d.y ≈ 0.21, which gives about
                    // half of each.
                    float fresnel = std::clamp(-d.y * 2.5f, 0.0f, 1.0f);
                    colour =
                        glm::mix(glm::mix(reflected, below, fresnel), glm::vec3(0.0f, 0.15f, 0.3f), 0.2f);
                } else {
                    colour = lightGround(g, glm::vec3(p.x, ground, p.z));
                }
                break;
            }
            out.at(x, y) = glm::vec4(colour, 1.0f);
        }
    return out;
}
