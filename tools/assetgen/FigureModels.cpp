#include "assetgen/FigureModels.hpp"

#include "assetgen/Image.hpp"
#include "assetgen/Mesh.hpp"
#include "assetgen/Noise.hpp"
#include "assetgen/Shapes.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float pi = 3.14159265f;
constexpr float twoPi = 6.2831853f;

// The glove texture: cloth on the left half, the back of the hand with its three stitched
// seams on the right half, the cuff's ribbing in the bottom band.
void gloveTexture(const std::string& path) {
    const int size = 256;
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            glm::vec3 c = srgb(246, 244, 238) * (0.94f + 0.06f * tileableFbm(u, v, 16, 3, 0.5f, 801u));
            if (v > 0.8f)
                c *= 0.9f + 0.1f * std::cos(u * twoPi * 24.0f); // ribbed cuff
            // Seams on the back of the hand: u near 0.75 faces -z on the palm's ellipsoid.
            for (float seam : {0.70f, 0.75f, 0.80f}) {
                float d = std::fabs(u - seam) * size;
                if (v > 0.12f && v < 0.42f && d < 2.2f)
                    c *= 0.45f + 0.45f * (d / 2.2f);
            }
            image.at(x, y) = glm::vec4(c, 1.0f);
        }
    image.writePng(path, 3);
}

void eyeTexture(const std::string& diffusePath, const std::string& specularPath) {
    // Polar layout: the centre is the pupil (+z); the distance from the centre is the angle
    // from +z, pi at the rim of the disc.
    const int size = 512;
    const float centre = size / 2.0f;
    const float pupil = 0.16f, iris = 0.40f;
    Image diffuse(size, size), specular(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - centre) / centre, dy = (y + 0.5f - centre) / centre;
            float theta = std::min(1.0f, std::hypot(dx, dy)) * pi;
            float angle = std::atan2(dy, dx);
            glm::vec3 sclera =
                glm::mix(srgb(248, 246, 238), srgb(236, 214, 206), smoothstep01(1.2f, 3.0f, theta));
            sclera *= 0.96f + 0.04f * fbm2(dx * 8.0f, dy * 8.0f, 3, 0.5f, 803u);
            glm::vec3 c = sclera;
            float specularLevel = 0.9f;
            if (theta < iris + 0.02f) {
                float r = theta / iris;
                float fibres = 0.5f + 0.5f * fbm2(angle * 6.0f, r * 2.0f, 3, 0.6f, 805u);
                glm::vec3 irisColour = glm::mix(srgb(190, 140, 20), srgb(240, 210, 60), fibres);
                irisColour = glm::mix(irisColour, srgb(200, 70, 10), smoothstep01(0.45f, 0.2f, r) * 0.6f);
                irisColour *= 1.0f - 0.6f * smoothstep01(0.8f, 1.0f, r); // dark limbal ring
                c = glm::mix(irisColour, sclera, smoothstep01(iris - 0.01f, iris + 0.02f, theta));
                c = glm::mix(srgb(8, 6, 6), c, smoothstep01(pupil - 0.01f, pupil + 0.01f, theta));
            }
            diffuse.at(x, y) = glm::vec4(c, 1.0f);
            specular.at(x, y) = glm::vec4(glm::vec3(specularLevel), 1.0f);
        }
    // Veins creep from the back of the eye towards the iris, forking as they go.
    Rng rng(807u);
    struct Vein {
        glm::vec2 at;
        float heading;
        float width;
        int steps;
    };
    std::vector<Vein> veins;
    for (int i = 0; i < 16; ++i) {
        float a = twoPi * (i + rng.uniform() * 0.7f) / 16.0f;
        veins.push_back({glm::vec2(std::cos(a), std::sin(a)) * 0.97f, a + pi, 2.6f, 60 + rng.below(30)});
    }
    while (!veins.empty()) {
        Vein v = veins.back();
        veins.pop_back();
        for (int s = 0; s < v.steps && v.width > 0.4f; ++s) {
            v.heading += rng.range(-0.35f, 0.35f);
            v.at += glm::vec2(std::cos(v.heading), std::sin(v.heading)) * 0.006f;
            float theta = glm::length(v.at) * pi;
            if (theta < iris + 0.25f)
                break;
            v.width *= 0.988f;
            glm::vec2 p = (v.at + 1.0f) * centre;
            for (int oy = -3; oy <= 3; ++oy)
                for (int ox = -3; ox <= 3; ++ox) {
                    int ix = static_cast<int>(p.x) + ox, iy = static_cast<int>(p.y) + oy;
                    if (ix < 0 || iy < 0 || ix >= size || iy >= size)
                        continue;
                    float d = std::hypot(ix + 0.5f - p.x, iy + 0.5f - p.y);
                    float cover = std::clamp(v.width * 0.5f + 0.5f - d, 0.0f, 1.0f) * 0.8f;
                    if (cover <= 0.0f)
                        continue;
                    diffuse.at(ix, iy) =
                        glm::vec4(glm::mix(glm::vec3(diffuse.at(ix, iy)), srgb(170, 20, 24), cover), 1.0f);
                    specular.at(ix, iy) = glm::vec4(glm::vec3(0.9f - 0.3f * cover), 1.0f);
                }
            if (rng.uniform() < 0.035f)
                veins.push_back(
                    {v.at, v.heading + rng.range(-0.9f, 0.9f), v.width * 0.7f, 30 + rng.below(20)});
        }
    }
    diffuse.writePng(diffusePath, 3);
    specular.writePng(specularPath, 3);
}

glm::mat4 placeAlong(glm::vec3 from, glm::vec3 to) {
    // Maps the local y axis onto the segment from -> to (unit length in y).
    glm::vec3 axis = to - from;
    float length = glm::length(axis);
    glm::vec3 y = axis / length;
    glm::vec3 helper = std::fabs(y.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    glm::vec3 x = glm::normalize(glm::cross(y, helper));
    glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z, 0);
    m[3] = glm::vec4(from, 1);
    return m;
}

// A rounded finger: a capsule from base to tip.
void addFinger(MeshBuilder& mesh, glm::vec3 base, glm::vec3 tip, float radius) {
    glm::vec3 middle = 0.5f * (base + tip);
    float half = 0.5f * glm::length(tip - base) + radius;
    glm::mat4 frame = placeAlong(middle, tip);
    addEllipsoid(mesh, frame, glm::vec3(radius, half, radius * 0.92f), 16, 16,
                 [](float u, float v) { return glm::vec2(0.1f + 0.3f * u, 0.1f + 0.6f * v); });
}

} // namespace

void writeHand(const std::string& root) {
    const std::string folder = root + "/models/hand";
    gloveTexture(folder + "/glove.png");
    MeshBuilder mesh;
    mesh.addMaterial({"glove", "glove.png", "", glm::vec3(0.3f), 16.0f});

    // A left glove: the wrist at the origin, fingers along +x, thumb up (+y), palm facing +z.
    // Cuff: a short flared tube with a rolled edge.
    addTube(
        mesh, [](float t) { return glm::vec3(0.05f + 1.25f * t, 0.0f, 0.0f); },
        [](float t) { return 1.05f - 0.25f * t + 0.12f * std::exp(-t * t * 60.0f); }, 24, 8,
        glm::vec2(1.0f, 0.18f), glm::vec2(0.0f, 0.81f));
    addEllipsoid(
        mesh,
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.05f, 0, 0)), pi / 2, glm::vec3(0, 0, 1)),
        glm::vec3(1.15f, 0.12f, 1.15f), 24, 6,
        [](float u, float v) { return glm::vec2(u, 0.82f + 0.1f * v); });
    // Palm and back of the hand, flattened front to back.
    addEllipsoid(mesh,
                 glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(2.35f, 0.0f, 0.0f)), -pi / 2,
                             glm::vec3(0, 0, 1)),
                 glm::vec3(1.25f, 1.35f, 0.72f), 28, 20,
                 [](float u, float v) { return glm::vec2(u, v * 0.78f); });
    // Four fingers, slightly fanned, the middle one longest.
    const float spread[4] = {0.82f, 0.28f, -0.26f, -0.78f};
    const float length[4] = {2.05f, 2.3f, 2.15f, 1.75f};
    for (int f = 0; f < 4; ++f) {
        glm::vec3 base(3.05f, spread[f] * 0.95f, 0.05f);
        glm::vec3 tip = base + length[f] * glm::normalize(glm::vec3(1.0f, spread[f] * 0.18f, 0.08f));
        addFinger(mesh, base, tip, 0.36f);
    }
    // The thumb rises from the upper edge of the palm.
    addFinger(mesh, glm::vec3(2.0f, 0.95f, 0.25f), glm::vec3(2.85f, 2.15f, 0.45f), 0.38f);
    mesh.write(folder, "Hand");
}

namespace {

// The eyeball from `around` x `along` pieces.
void writeEyeballModel(const std::string& folder, const std::string& name, int around, int along) {
    MeshBuilder mesh;
    mesh.addMaterial({"eye", "eye.png", "eye_specular.png", glm::vec3(1.0f), 64.0f});
    const float radius = 2.5f;
    // Poles on the z axis: the pupil at +z. The cornea bulges a little over the iris.
    mesh.addSurface(
        around, along,
        [&](float u, float v) {
            float a = -twoPi * u, theta = pi * v;
            float r = radius * (1.0f + 0.06f * std::pow(std::max(0.0f, std::cos(theta * 2.2f)), 3.0f) *
                                           (theta < 0.72f ? 1.0f : 0.0f));
            return r *
                   glm::vec3(std::sin(theta) * std::cos(a), std::sin(theta) * std::sin(a), std::cos(theta));
        },
        [](float u, float v) {
            float a = -twoPi * u;
            return glm::vec2(0.5f + 0.5f * v * std::cos(a), 0.5f + 0.5f * v * std::sin(a));
        });
    mesh.write(folder, name);
}

} // namespace

void writeEyeball(const std::string& root) {
    const std::string folder = root + "/models/eyeball";
    eyeTexture(folder + "/eye.png", folder + "/eye_specular.png");
    writeEyeballModel(folder, "eyeball", 48, 40);
    // Half the segments each way, for the lowest quality level.
    writeEyeballModel(folder, "eyeballHalf", 24, 20);
}
