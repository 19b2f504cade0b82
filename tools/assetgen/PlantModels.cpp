/*
 * Generates the tree and grass assets: procedural textures drawn pixel by pixel into Image, then
 * meshes built with MeshBuilder and the shape helpers and written as OBJ/MTL beside them. Textures
 * are written first into the model's folder, where the materials refer to them by file name. All
 * randomness comes from fixed Rng seeds and hashed noise, so the output repeats exactly. The tree
 * is written twice at two mesh resolutions that share the same textures.
 */
#include "assetgen/PlantModels.hpp"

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

void barkTexture(const std::string& path) {
    const int width = 256, height = 512;
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
            // Furrows run along the trunk (down the rows); the texture tiles both ways.
            float warp = 0.08f * tileableFbm(u, v, 4, 3, 0.5f, 901u);
            // Scaling v by 0.25 stretches the cells four times along the rows, giving long ridges;
            // f1 is the distance to the nearest feature point.
            float ridges = tileableCells(u + warp, v * 0.25f, 10, 0.8f, 903u).f1;
            float furrow = smoothstep01(0.15f, 0.55f, ridges);
            // The colour turns from the light bark value to the dark one as the distance from the
            // feature point grows.
            glm::vec3 c = glm::mix(srgb(110, 88, 66), srgb(40, 30, 24), furrow);
            c *= 0.85f + 0.3f * tileableFbm(u, v, 16, 3, 0.5f, 905u);
            c = glm::mix(c, srgb(70, 90, 60),
                         0.25f * smoothstep01(0.2f, 0.5f, tileableFbm(u, v, 3, 3, 0.5f, 907u)));
            image.at(x, y) = glm::vec4(c, 1.0f);
        }
    image.writePng(path, 3);
}

// Leaves: the left half is a dense opaque mat for the canopy's clumps, the right half a
// spray of leaves with alpha for the cards around them.
void leavesTexture(const std::string& path) {
    const int size = 512, half = size / 2;
    // The right half is set to the same green with zero alpha, so only drawn leaves there are
    // visible.
    Image image(size, size, glm::vec4(srgb(24, 46, 22), 1.0f));
    for (int y = 0; y < size; ++y)
        for (int x = half; x < size; ++x)
            image.at(x, y) = glm::vec4(srgb(24, 46, 22), 0.0f);
    Rng rng(909u);
    // Draws one leaf from its base at `at` along `angle`, clipped to columns [minX, maxX) so each
    // half keeps to itself.
    auto leaf = [&](glm::vec2 at, float angle, float length, glm::vec3 colour, int minX, int maxX) {
        glm::vec2 dir(std::cos(angle), std::sin(angle)), side(-dir.y, dir.x);
        int reach = static_cast<int>(length) + 2;
        for (int oy = -reach; oy <= reach; ++oy)
            for (int ox = -reach; ox <= reach; ++ox) {
                int ix = static_cast<int>(at.x) + ox, iy = static_cast<int>(at.y) + oy;
                if (ix < minX || ix >= maxX || iy < 0 || iy >= size)
                    continue;
                glm::vec2 p = glm::vec2(ix + 0.5f, iy + 0.5f) - at;
                // a is the position along the leaf from 0 at the base to 1 at the tip; b is the
                // position across it, scaled by 0.38 of the length.
                float a = glm::dot(p, dir) / length, b = glm::dot(p, side) / (length * 0.38f);
                if (a < 0.0f || a > 1.0f)
                    continue;
                // The width is zero at base and tip and peaks where a^0.8 = 0.5, at about a =
                // 0.42.
                float widthAt = std::sin(pi * std::pow(a, 0.8f));
                float inside = widthAt - std::fabs(b);
                if (inside <= 0.0f)
                    continue;
                // A thin strip along the midline is darkened as the vein.
                float vein = std::fabs(b) < 0.08f ? 0.8f : 1.0f;
                glm::vec3 c = colour * (0.75f + 0.35f * (1.0f - std::fabs(b))) * vein;
                glm::vec4& px = image.at(ix, iy);
                // Coverage ramps up within a few pixels inside the outline, softening the edge;
                // alpha only grows, so overlapping leaves stay opaque.
                float cover = std::clamp(inside * length * 0.3f, 0.0f, 1.0f);
                px = glm::vec4(glm::mix(glm::vec3(px), c, cover), std::max(px.a, cover));
            }
    };
    auto colour = [&]() {
        return glm::mix(srgb(40, 84, 36), srgb(92, 138, 56), rng.uniform()) * (0.8f + 0.3f * rng.uniform());
    };
    // Centres reach 10 px past the left half so its edges are filled too.
    for (int i = 0; i < 2600; ++i)
        leaf(glm::vec2(rng.range(-10.0f, half + 10.0f), rng.range(-10.0f, size + 10.0f)),
             rng.range(0.0f, twoPi), rng.range(14.0f, 26.0f), colour(), 0, half);
    // Sprays: twigs from the bottom centre of the right half, leaves along them.
    for (int twig = 0; twig < 9; ++twig) {
        // Each twig starts at the bottom centre of the right half and steps 6 px upward with a
        // small random turn each step.
        glm::vec2 at(half + half * 0.5f, size - 8.0f);
        float angle = -pi / 2 + rng.range(-0.9f, 0.9f);
        for (int s = 0; s < 40; ++s) {
            at += glm::vec2(std::cos(angle), std::sin(angle)) * 6.0f;
            angle += rng.range(-0.12f, 0.12f);
            // A twig stops 16 px from the half's edges or after 40 steps.
            if (at.x < half + 16 || at.x > size - 16 || at.y < 16)
                break;
            leaf(at, angle + rng.range(-1.2f, 1.2f), rng.range(16.0f, 28.0f), colour(), half, size);
        }
    }
    image.writePng(path, 4);
}

void bladesTexture(const std::string& path) {
    const int width = 512, height = 256;
    Image image(width, height, glm::vec4(srgb(40, 70, 26), 0.0f));
    Rng rng(911u);
    for (int blade = 0; blade < 150; ++blade) {
        float root = rng.range(8.0f, width - 8.0f);
        float length = rng.range(0.45f, 0.97f) * height;
        float lean = rng.range(-0.5f, 0.5f);
        float width0 = rng.range(3.0f, 6.5f);
        glm::vec3 tip = glm::mix(srgb(90, 150, 50), srgb(150, 170, 70), rng.uniform() * rng.uniform());
        glm::vec3 base = srgb(30, 60, 20);
        for (int y = 0; y < height; ++y) {
            // Row 255 is the root. With length 200, row 55 has t = 1 and higher rows are skipped.
            float t = (height - 1 - y) / length; // 0 at the root, 1 at the tip
            if (t > 1.0f)
                continue;
            // The sideways bend grows with t squared, so the blade curves more towards the tip.
            float centre = root + lean * length * t * t;
            float halfWidth = 0.5f * width0 * (1.0f - t);
            for (int x = static_cast<int>(centre - halfWidth - 2); x <= centre + halfWidth + 2; ++x) {
                if (x < 0 || x >= width)
                    continue;
                // Full cover inside the half width, falling to zero over one pixel at the edge.
                float cover = std::clamp(halfWidth + 0.5f - std::fabs(x + 0.5f - centre), 0.0f, 1.0f);
                if (cover <= 0.0f)
                    continue;
                // The right side of the blade is lit at 1.1 and the left at 0.98.
                float shade = 0.8f + 0.3f * (x + 0.5f > centre ? 1.0f : 0.6f);
                glm::vec3 c = glm::mix(base, tip, std::pow(t, 0.7f)) * shade;
                glm::vec4& px = image.at(x, y);
                px = glm::vec4(glm::mix(glm::vec3(px), c, cover), std::max(px.a, cover));
            }
        }
    }
    image.writePng(path, 4);
}

struct Branch {
    glm::vec3 from;
    glm::vec3 bend;
    glm::vec3 to;
    float radius;
};

// Quadratic Bezier from `from` to `to`, pulled towards `bend`.
glm::vec3 bezier(const Branch& b, float t) {
    return (1 - t) * (1 - t) * b.from + 2 * (1 - t) * t * b.bend + t * t * b.to;
}

// The tree with its round parts divided into `segments` times the pieces of the game's own
// model: 1 for the model itself, 0.5 for the lowest quality level's.
void writeTreeModel(const std::string& folder, const std::string& name, float segments) {
    auto pieces = [segments](int count) {
        // Never fewer than 3 pieces: pieces(16) gives 16 at full detail and 8 at half; pieces(10)
        // gives 5 at half.
        return std::max(3, static_cast<int>(std::lround(count * segments)));
    };
    MeshBuilder mesh;
    mesh.addMaterial({"bark", "bark.png", "", glm::vec3(0.05f), 4.0f});
    mesh.addMaterial({"leaves", "leaves.png", "", glm::vec3(0.1f), 8.0f});

    // A gnarled trunk with flared roots, leaning a little.
    mesh.useMaterial("bark");
    auto trunk = [](float t) {
        // Height runs from 0 to 1 along t, with small sideways wobbles.
        return glm::vec3(0.04f * std::sin(t * 2.5f), 1.0f * t, 0.03f * std::sin(t * 4.0f));
    };
    addTube(
        mesh, trunk, [](float t) { return 0.07f + 0.07f * std::exp(-t * 14.0f) - 0.025f * t; }, pieces(16),
        pieces(20), glm::vec2(2.0f, 3.0f));
    // Branches. The first carries the eye: it reaches out to x = -0.68 just above the
    // eye's hanging point (-0.5, 1.11, 0).
    const std::vector<Branch> branches{
        {{0.02f, 0.78f, 0.0f}, {-0.3f, 1.02f, 0.05f}, {-0.68f, 1.19f, 0.0f}, 0.035f},
        {{0.03f, 0.85f, 0.01f}, {0.3f, 1.0f, 0.15f}, {0.5f, 1.18f, 0.25f}, 0.032f},
        {{0.03f, 0.82f, 0.0f}, {0.3f, 0.98f, -0.1f}, {0.52f, 1.16f, -0.22f}, 0.03f},
        {{0.02f, 0.9f, 0.02f}, {0.1f, 1.1f, -0.3f}, {0.1f, 1.22f, -0.5f}, 0.03f},
        {{0.01f, 0.92f, 0.02f}, {-0.15f, 1.1f, 0.3f}, {-0.25f, 1.22f, 0.5f}, 0.03f},
        {{0.0f, 0.95f, 0.02f}, {0.05f, 1.15f, 0.0f}, {0.0f, 1.32f, 0.02f}, 0.035f},
    };
    for (const Branch& b : branches)
        addTube(
            mesh, [&](float t) { return bezier(b, t); },
            [&](float t) { return b.radius * (1.0f - 0.65f * t); }, pieces(10), pieces(12),
            glm::vec2(1.0f, 1.0f));
    // The stalk the eye hangs from.
    addTube(
        mesh, [](float t) { return glm::vec3(-0.5f, 1.2f - 0.04f * t, 0.0f); }, [](float) { return 0.008f; },
        6, 2, glm::vec2(0.25f, 0.2f));

    // Canopy: lumpy clumps of leaves around the branch ends, with leaf cards around them.
    mesh.useMaterial("leaves");
    struct Clump {
        glm::vec3 centre;
        float radius;
    };
    const std::vector<Clump> clumps{
        {{-0.58f, 1.33f, 0.0f}, 0.16f}, {{-0.36f, 1.3f, 0.08f}, 0.16f},  {{0.48f, 1.27f, 0.24f}, 0.22f},
        {{0.12f, 1.3f, -0.46f}, 0.22f}, {{-0.24f, 1.32f, 0.46f}, 0.22f}, {{0.02f, 1.46f, 0.02f}, 0.26f},
        {{0.28f, 1.38f, -0.18f}, 0.2f}, {{-0.24f, 1.4f, -0.2f}, 0.2f},   {{0.2f, 1.4f, 0.26f}, 0.2f},
    };
    // The card count does not depend on the detail level, so both tree models draw the same
    // sequence from this generator and get identical cards.
    Rng rng(913u);
    for (size_t i = 0; i < clumps.size(); ++i) {
        const Clump& c = clumps[i];
        std::uint32_t seed = 915u + static_cast<std::uint32_t>(i);
        addEllipsoid(
            mesh, glm::translate(glm::mat4(1.0f), c.centre), glm::vec3(c.radius, c.radius * 0.7f, c.radius),
            pieces(16), pieces(10), [](float u, float v) { return glm::vec2(u * 0.5f, v); },
            [seed](float u, float v) { return 0.25f * gradientNoise2(u * 6.0f, v * 4.0f, 6, 0, seed); });
        for (int card = 0; card < 7; ++card) {
            // Random azimuth and elevation; elevation is at most 0.5, which keeps `out` from being
            // parallel to (0.3, 1, 0.2) below.
            float a = rng.range(0.0f, twoPi), e = rng.range(-0.7f, 0.5f);
            glm::vec3 out(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
            // Each card starts halfway out from the clump centre and extends 0.9 radius further
            // along `out`.
            glm::vec3 base = c.centre + out * c.radius * 0.5f;
            glm::vec3 side = glm::normalize(glm::cross(out, glm::vec3(0.3f, 1.0f, 0.2f))) * c.radius * 0.55f;
            glm::vec3 up = out * c.radius * 0.9f;
            mesh.addFlatQuad(base - side, base + side, base + side + up, base - side + up, {0.5f, 1.0f},
                             {1.0f, 1.0f}, {1.0f, 0.0f}, {0.5f, 0.0f});
        }
    }
    mesh.write(folder, name);
}

} // namespace

void writeTree(const std::string& root) {
    // Both tree models share the textures written here.
    const std::string folder = root + "/models/tree2";
    barkTexture(folder + "/bark.png");
    leavesTexture(folder + "/leaves.png");
    writeTreeModel(folder, "tree", 1.0f);
    writeTreeModel(folder, "treeHalf", 0.5f);
}

void writeGrass(const std::string& root) {
    const std::string folder = root + "/models/grass";
    bladesTexture(folder + "/blades.png");
    MeshBuilder mesh;
    mesh.addMaterial({"blades", "blades.png", "", glm::vec3(0.05f), 4.0f});
    Rng rng(917u);
    // Tufts of three crossed quads scattered over a patch about four units across.
    for (int tuft = 0; tuft < 9; ++tuft) {
        // The first tuft sits at the centre; the others lie 0.6 to 1.8 from it.
        float a = rng.range(0.0f, twoPi), r = tuft == 0 ? 0.0f : rng.range(0.6f, 1.8f);
        glm::vec3 centre(std::cos(a) * r, 0.0f, std::sin(a) * r);
        float height = rng.range(0.7f, 1.1f), width = rng.range(1.1f, 1.6f);
        float turn = rng.range(0.0f, pi);
        float u0 = rng.range(0.0f, 0.5f);
        for (int q = 0; q < 3; ++q) {
            // Three quads 60 degrees apart form a star seen from any side.
            float angle = turn + q * pi / 3.0f;
            glm::vec3 side = 0.5f * width * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
            glm::vec3 up(0.0f, height, 0.0f);
            mesh.addFlatQuad(centre - side, centre + side, centre + side + up, centre - side + up, {u0, 1.0f},
                             {u0 + 0.5f, 1.0f}, {u0 + 0.5f, 0.0f}, {u0, 0.0f});
        }
    }
    mesh.write(folder, "grassModel");
}
