/*
 * Generates the crate, coin and boat assets: textures drawn pixel by pixel, then meshes built with
 * MeshBuilder and the shape helpers and written into each model's folder. The wood helper supplies
 * grain for the crate boards and the boat's planks and hull. Each writer creates its textures
 * before the mesh, whose materials name those files. The coin mesh's texture coordinates line up
 * with radii chosen in its texture; the boat's hull surfaces, caps, transom and seats all derive
 * from one hullPoint profile.
 */
#include "assetgen/PropModels.hpp"

#include "assetgen/Image.hpp"
#include "assetgen/Mesh.hpp"
#include "assetgen/Noise.hpp"
#include "assetgen/Shapes.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float twoPi = 6.2831853f;
constexpr float pi = 3.14159265f;

// Wood with grain running along x; plank is a per-board seed.
glm::vec3 wood(float x, float y, std::uint32_t plank, glm::vec3 light, glm::vec3 dark) {
    // The plank hash shifts both the noise and the ring phase, so boards with different ids look
    // different.
    float offset = hashToUnit(plank) * 50.0f;
    // The grain runs along x because x is sampled at a much lower frequency than y; callers swap
    // the arguments to turn it.
    float warp = 3.0f * fbm2(x * 0.01f + offset, y * 0.08f, 3, 0.5f, 701u);
    float rings = 0.5f + 0.5f * std::sin((y * 0.9f + warp * 4.0f + offset) * 0.8f);
    float streak = fbm2(x * 0.004f + offset, y * 0.3f, 3, 0.6f, 703u);
    glm::vec3 c = glm::mix(dark, light, 0.35f + 0.4f * rings + 0.5f * streak);
    // A second hash of the same plank sets an overall brightness between 0.85 and 1.15.
    return c * (0.85f + 0.3f * hashToUnit(plank * 7919u));
}

void crateTextures(const std::string& folder) {
    // The frame is a 58 px border of boards; gap is the width of the darkening along plank seams.
    const int size = 512, frame = 58, gap = 3;
    Image diffuse(size, size), specular(size, size);
    const glm::vec3 light = srgb(196, 146, 92), dark = srgb(112, 74, 42);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool border = x < frame || y < frame || x >= size - frame || y >= size - frame;
            // Diagonal brace from bottom-left to top-right.
            float diagonal = std::fabs((x - frame) - (size - frame - y)) / std::sqrt(2.0f);
            bool brace = !border && diagonal < 34.0f;
            glm::vec3 c;
            float edge;
            if (border) {
                // Only side strips between the top and bottom boards count as vertical, so the
                // corners belong to the horizontal boards 3 and 4.
                bool vertical = (x < frame || x >= size - frame) && y >= frame && y < size - frame;
                int id = vertical ? (x < frame ? 1 : 2) : (y < frame ? 3 : 4);
                c = vertical ? wood(y, x, id, light, dark) : wood(x, y, id, light, dark);
                int inner = std::min({x, y, size - 1 - x, size - 1 - y});
                // Darkens within 5 px of the outer edge and of the frame's inner edge.
                edge = std::min(1.0f, std::min(inner, (frame - 1) - inner + 0) / 5.0f);
                c *= 1.05f;
            } else if (brace) {
                // The coordinate along the brace, so its grain follows the diagonal.
                float along = (x + (size - y)) / std::sqrt(2.0f);
                c = wood(along, diagonal, 9, light, dark) * 1.08f;
                edge = std::min(1.0f, (34.0f - diagonal) / 4.0f);
            } else {
                // Four planks of 99 px fill the 396 px inside the frame.
                int plankHeight = (size - 2 * frame) / 4;
                int row = (y - frame) / plankHeight;
                int within = (y - frame) % plankHeight;
                c = wood(x, y, 20 + row, light, dark) * 0.92f;
                edge = std::min(1.0f, std::min(within, plankHeight - 1 - within) / static_cast<float>(gap));
            }
            // Pixels at a board edge keep 55% of their brightness, rising to full 5, 4 or 3 px in.
            c *= 0.55f + 0.45f * std::clamp(edge, 0.0f, 1.0f);
            float specularLevel = 0.08f;
            // Nail heads: four in each corner of the frame and at the ends of the brace.
            const int nails[][2] = {{22, 22},
                                    {36, 22},
                                    {22, 36},
                                    {size - 23, 22},
                                    {size - 37, 22},
                                    {size - 23, 36},
                                    {22, size - 23},
                                    {36, size - 23},
                                    {22, size - 37},
                                    {size - 23, size - 23},
                                    {size - 37, size - 23},
                                    {size - 23, size - 37},
                                    {frame + 30, size - frame - 30},
                                    {size - frame - 30, frame + 30}};
            for (const auto& n : nails) {
                float d = std::hypot(x - n[0] + 0.5f, y - n[1] + 0.5f);
                if (d < 5.5f) {
                    // Domed heads are bright at the centre and darken towards their 5.5 px edge.
                    float dome = 1.0f - d / 5.5f;
                    c = glm::mix(srgb(70, 72, 78), srgb(190, 190, 200), dome * dome);
                    specularLevel = 0.7f;
                }
            }
            // Per-pixel noise of ±3% breaks up flat areas.
            c *= 1.0f + 0.06f * (hashToUnit(hashInts(x, y, 0, 705u)) - 0.5f);
            diffuse.at(x, y) = glm::vec4(c, 1.0f);
            specular.at(x, y) = glm::vec4(glm::vec3(specularLevel), 1.0f);
        }
    diffuse.writePng(folder + "/crate.png", 3);
    specular.writePng(folder + "/crate_specular.png", 3);
}

void coinTextures(const std::string& folder) {
    const int size = 512;
    const float centre = size / 2.0f, faceRadius = 240.0f;
    Image diffuse(size, size, glm::vec4(srgb(200, 150, 40), 1.0f)),
        specular(size, size, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    // Positive inside a five-pointed star of outer radius 1 with straight edges.
    auto star = [](float x, float y) {
        const float sector = twoPi / 5.0f, inner = 0.45f;
        // The angle is measured from +y, so one tip lies on the +y axis of the arguments.
        float a = std::atan2(x, y), r = std::hypot(x, y);
        // Folds the angle into [0, sector / 2] so only one half-point needs testing.
        float phi = std::fabs(std::fmod(a + twoPi + sector / 2.0f, sector) - sector / 2.0f);
        glm::vec2 tip(1.0f, 0.0f), notch(inner * std::cos(sector / 2.0f), inner * std::sin(sector / 2.0f));
        glm::vec2 e = notch - tip, dir(std::cos(phi), std::sin(phi));
        // Distance along the ray at angle phi to the edge from the tip (1, 0) to the notch at
        // radius 0.45; at phi = 0 it is 1, at phi = sector / 2 it is 0.45.
        float edge = (tip.x * e.y - tip.y * e.x) / (dir.x * e.y - dir.y * e.x);
        return edge - r;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Texture pixels are scaled so the 240 px face radius is 1.
            float dx = (x + 0.5f - centre) / faceRadius, dy = (y + 0.5f - centre) / faceRadius;
            float r = std::hypot(dx, dy);
            glm::vec3 gold = srgb(226, 176, 52);
            float height = 0.0f; // relief, for baked shading and the specular map
            if (r > 0.86f)
                height = 1.0f; // raised rim
            else if (std::fabs(r - 0.78f) < 0.015f)
                height = 0.6f; // bead ring
            else if (star(dx / 0.55f, dy / 0.55f) > 0.0f)
                height = 0.8f;
            // Light from the top-left: compare with the relief a little towards the light.
            float lx = dx - 0.012f, ly = dy - 0.012f, lr = std::hypot(lx, ly);
            float lh = lr > 0.86f ? 1.0f
                                  : (std::fabs(lr - 0.78f) < 0.015f
                                         ? 0.6f
                                         : (star(lx / 0.55f, ly / 0.55f) > 0.0f ? 0.8f : 0.0f));
            // The slope is +1 where a raised part meets lower ground on the light's side: the
            // rim's top-left inner edge gets 1.9 times the colour, clamped below, and opposite
            // edges go dark.
            float slope = height - lh;
            glm::vec3 c = gold * (0.82f + 0.25f * height) * (1.0f + 0.9f * slope);
            float brushed = fbm2(dx * 40.0f, dy * 3.0f, 2, 0.5f, 707u);
            c *= 1.0f + 0.05f * brushed;
            if (height == 0.0f)
                c *= 0.95f + 0.05f * std::sin(r * 160.0f); // fine lathe lines in the field
            // Specular rises from 0.55 on the field to 0.95 on the rim.
            float specularLevel = 0.55f + 0.4f * height;
            // Outside r = 1 lie the corners and rows 0 to 15 across the top, which the coin's edge
            // uses. The reeding repeats every 8 px across x.
            if (r > 1.0f) {
                // Outside the face: the reeded edge band (rows 0 to 10) and plain gold.
                c = gold * (0.75f + 0.25f * std::sin(x * twoPi / 8.0f));
                specularLevel = 0.8f;
            }
            diffuse.at(x, y) = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
            specular.at(x, y) = glm::vec4(glm::vec3(specularLevel), 1.0f);
        }
    diffuse.writePng(folder + "/coin.png", 3);
    specular.writePng(folder + "/coin_specular.png", 3);
}

void boatTextures(const std::string& folder) {
    const int size = 512;
    Image planks(size, size), hull(size, size);
    const glm::vec3 light = srgb(170, 120, 74), dark = srgb(96, 62, 36);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Boards are 32 rows tall, darkened within 2.5 px of each seam.
            int board = y / 32, within = y % 32;
            glm::vec3 c = wood(x * 1.5f, y, 40 + board, light, dark);
            c *= 0.6f + 0.4f * std::min(1.0f, std::min(within, 31 - within) / 2.5f);
            planks.at(x, y) = glm::vec4(c, 1.0f);

            // Hull paint: rows run from the keel (top) to the gunwale (bottom), one strake each 40 rows.
            int strake = y / 40, inStrake = y % 40;
            glm::vec3 paint =
                y > 440 ? srgb(222, 214, 196) : (y > 424 ? srgb(150, 40, 32) : srgb(44, 92, 96));
            float wear = fbm2(x * 0.03f, y * 0.05f, 4, 0.55f, 709u + strake);
            glm::vec3 bare = wood(x * 1.5f, y, 60 + strake, light, dark);
            // Bare wood shows through where the wear noise rises past about 0.25 to 0.45.
            c = glm::mix(paint, bare, smoothstep01(0.25f, 0.45f, wear));
            c *= 0.9f + 0.1f * fbm2(x * 0.2f, y * 0.2f, 2, 0.5f, 711u);
            c *= 0.65f + 0.35f * std::min(1.0f, std::min(inStrake, 39 - inStrake) / 3.0f);
            // The hull surface's texture coordinate maps the keel to about row 8, inside this
            // band, and the gunwales to about row 504, in the last paint band.
            if (y < 16)
                c = srgb(40, 34, 30) * (0.9f + 0.2f * wear); // tarred keel
            hull.at(x, y) = glm::vec4(c, 1.0f);
        }
    planks.writePng(folder + "/planks.png", 3);
    hull.writePng(folder + "/hull.png", 3);
}

} // namespace

void writeCrate(const std::string& root) {
    const std::string folder = root + "/models/box";
    crateTextures(folder);
    MeshBuilder mesh;
    mesh.addMaterial({"crate", "crate.png", "crate_specular.png", glm::vec3(0.5f), 32.0f});
    // A 2 x 2 x 2 box standing on y = 0.
    addBox(mesh, glm::mat4(1.0f), glm::vec3(-1, 0, -1), glm::vec3(1, 2, 1), glm::vec2(0, 0), glm::vec2(1, 1));
    mesh.write(folder, "box");
}

void writeCoin(const std::string& root) {
    const std::string folder = root + "/models/coin";
    coinTextures(folder);
    MeshBuilder mesh;
    mesh.addMaterial({"gold", "coin.png", "coin_specular.png", glm::vec3(1.0f), 64.0f});
    // Face at z = ±0.95 and the raised rim at ±1.25. rimInner / radius = 0.864 lands just past the
    // texture's 0.86 rim threshold, so the raised geometry and the painted rim coincide.
    const float radius = 12.5f, rimInner = 10.8f, face = 0.95f, rim = 1.25f;
    // The coin's radius maps to the texture's 240 px face radius: u runs from 16/512 to 496/512.
    const float uvRadius = 240.0f / 512.0f;
    const int segments = 64;
    for (int side = 0; side < 2; ++side) {
        // s is +1 for the front, -1 for the back; the back mirrors z and the normals.
        float s = side == 0 ? 1.0f : -1.0f;
        // Texture coordinates read the face the same way round from both sides.
        auto uvOf = [&](float x, float y) {
            // Mirroring x by s keeps the back face's image from appearing reversed.
            return glm::vec2(0.5f + s * x / radius * uvRadius, 0.5f - y / radius * uvRadius);
        };
        auto ring = [&](float r, float z) {
            std::vector<std::uint32_t> ids;
            // segments + 1 vertices; the last repeats the first position at 2π, so i + 1 is valid
            // up to i = segments - 1 and the seam gets its own vertices.
            for (int i = 0; i <= segments; ++i) {
                float a = twoPi * i / segments;
                glm::vec3 p(r * std::cos(a), r * std::sin(a), s * z);
                ids.push_back(mesh.addVertex(p, glm::vec3(0, 0, s), uvOf(p.x, p.y)));
            }
            return ids;
        };
        std::uint32_t centre = mesh.addVertex(glm::vec3(0, 0, s * face), glm::vec3(0, 0, s), uvOf(0, 0));
        std::vector<std::uint32_t> field = ring(rimInner, face);
        for (int i = 0; i < segments; ++i)
            s > 0 ? mesh.addTriangle(centre, field[i], field[i + 1])
                  : mesh.addTriangle(centre, field[i + 1], field[i]);
        // The inner wall of the raised rim, facing the centre.
        std::vector<std::uint32_t> wallLow, wallHigh;
        for (int i = 0; i <= segments; ++i) {
            float a = twoPi * i / segments;
            glm::vec3 inward(-std::cos(a), -std::sin(a), 0.0f);
            glm::vec3 p(rimInner * std::cos(a), rimInner * std::sin(a), 0.0f);
            wallLow.push_back(
                mesh.addVertex(glm::vec3(p.x, p.y, s * face), inward + glm::vec3(0, 0, s), uvOf(p.x, p.y)));
            wallHigh.push_back(
                mesh.addVertex(glm::vec3(p.x, p.y, s * rim), inward + glm::vec3(0, 0, s), uvOf(p.x, p.y)));
        }
        // The flat top of the rim, between the inner wall and the outer edge.
        std::vector<std::uint32_t> rimIn = ring(rimInner, rim), rimOut = ring(radius, rim);
        for (int i = 0; i < segments; ++i) {
            if (s > 0) {
                mesh.addQuad(wallLow[i + 1], wallLow[i], wallHigh[i], wallHigh[i + 1]);
                mesh.addQuad(rimIn[i], rimOut[i], rimOut[i + 1], rimIn[i + 1]);
            } else {
                mesh.addQuad(wallLow[i], wallLow[i + 1], wallHigh[i + 1], wallHigh[i]);
                mesh.addQuad(rimIn[i + 1], rimOut[i + 1], rimOut[i], rimIn[i]);
            }
        }
    }
    // The reeded edge maps onto the band at the top of the texture.
    mesh.addSurface(
        segments, 1,
        [&](float u, float v) {
            float a = twoPi * u;
            return glm::vec3(radius * std::cos(a), radius * std::sin(a), rim - 2.0f * rim * v);
        },
        [](float u, float v) { return glm::vec2(u, (1.0f + 8.0f * v) / 512.0f); }, true);
    mesh.write(folder, "coin");
}

void writeBoat(const std::string& root) {
    const std::string folder = root + "/models/boat2";
    boatTextures(folder);
    MeshBuilder mesh;
    mesh.addMaterial({"hull", "hull.png", "", glm::vec3(0.15f), 16.0f});
    mesh.addMaterial({"wood", "planks.png", "", glm::vec3(0.1f), 8.0f});

    // Length along x (bow at +x), keel at y = 0. t runs from the stern (-1) to the bow (1).
    const float halfLength = 75.0f;
    // The bow half narrows to zero at t = 1. The stern keeps 58% of the beam at t = -1, where the
    // transom closes it.
    auto halfBeam = [](float t) {
        return t > 0.0f ? 26.0f * std::pow(std::max(0.0f, 1.0f - std::pow(t, 2.2f)), 0.75f)
                        : 26.0f * (1.0f - 0.42f * t * t);
    };
    auto keel = [](float t) {
        // The keel rises to 12 at the bow from t = 0.3 and to 5 at the stern from t = -0.6.
        return t > 0.3f ? 12.0f * std::pow((t - 0.3f) / 0.7f, 2.0f)
                        : (t < -0.6f ? 5.0f * ((-t - 0.6f) / 0.4f) : 0.0f);
    };
    // The sheer is 24 amidships, 32 at the bow and 30 at the stern.
    auto sheer = [](float t) { return 24.0f + 6.0f * t * t + (t > 0 ? 2.0f * t : 0.0f); };
    const float thickness = 1.6f;
    auto hullPoint = [&](float t, float s, float inset) {
        float phi = s * pi / 2.0f;
        float b = std::max(0.0f, halfBeam(t) - inset);
        float k = keel(t) + inset, top = sheer(t);
        // phi runs from -π/2 to π/2 across the hull: at s = 0 the point is on the keel, at s = ±1
        // at sheer height and ±b across. The inset narrows the beam and lifts the keel, giving the
        // inner skin.
        return glm::vec3(t * halfLength, k + (top - k) * (1.0f - std::cos(phi)), b * std::sin(phi));
    };
    // s runs across the hull from one gunwale (-1) over the keel (0) to the other (1).
    mesh.useMaterial("hull");
    mesh.addSurface(
        48, 24, [&](float u, float v) { return hullPoint(2.0f * u - 1.0f, 2.0f * v - 1.0f, 0.0f); },
        [](float u, float v) { return glm::vec2(u, std::fabs(2.0f * v - 1.0f) * 0.97f + 0.015f); });
    mesh.useMaterial("wood");
    mesh.addSurface(
        48, 24, [&](float u, float v) { return hullPoint(2.0f * u - 1.0f, 2.0f * v - 1.0f, thickness); },
        [](float u, float v) { return glm::vec2(u, v); }, true);
    // Gunwale caps joining the outer and inner skins, on both sides.
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? 1.0f : -1.0f;
        mesh.addSurface(
            48, 1, [&](float u, float v) { return hullPoint(2.0f * u - 1.0f, s, thickness * v); },
            [](float u, float v) { return glm::vec2(u, 0.5f + 0.03f * v); }, side == 1);
    }
    // Transom: the flat stern board, seen from outside and from inside.
    const int fan = 24;
    for (int face = 0; face < 2; ++face) {
        float inset = face == 0 ? 0.0f : thickness;
        // The inner face sits one plank thickness forward and faces +x; the outer faces -x.
        float x = -halfLength + (face == 0 ? 0.0f : thickness);
        glm::vec3 n(face == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        mesh.useMaterial(face == 0 ? "hull" : "wood");
        std::uint32_t middle =
            mesh.addVertex(glm::vec3(x, sheer(-1.0f) * 0.6f, 0.0f), n, glm::vec2(0.5f, 0.5f));
        std::vector<std::uint32_t> edge;
        for (int i = 0; i <= fan; ++i) {
            glm::vec3 p = hullPoint(-1.0f, -1.0f + 2.0f * i / fan, inset);
            edge.push_back(
                mesh.addVertex(glm::vec3(x, p.y, p.z), n, glm::vec2(0.5f + p.z / 60.0f, 0.9f - p.y / 40.0f)));
        }
        for (int i = 0; i < fan; ++i)
            face == 0 ? mesh.addTriangle(middle, edge[i], edge[i + 1])
                      : mesh.addTriangle(middle, edge[i + 1], edge[i]);
    }
    // Two thwarts to sit on and a pair of oars resting inside.
    mesh.useMaterial("wood");
    for (float t : {-0.35f, 0.25f}) {
        float y = 15.0f;
        // Solves 1 - cos(phi) = (y - keel) / (sheer - keel) for the phi where the inner skin
        // reaches seat height. At t = -0.35: 15 / 24.735 = 0.606, cos phi = 0.394, sin phi =
        // 0.919, width ≈ 23.06 × 0.919 ≈ 21.2. The clamp keeps acos in range.
        float phi = std::acos(std::clamp(1.0f - (y - keel(t)) / (sheer(t) - keel(t)), -1.0f, 1.0f));
        float width = (halfBeam(t) - thickness) * std::sin(phi);
        addBox(mesh, glm::mat4(1.0f), glm::vec3(t * halfLength - 5.0f, y, -width),
               glm::vec3(t * halfLength + 5.0f, y + 2.0f, width), glm::vec2(0.0f, 0.2f),
               glm::vec2(1.0f, 0.3f));
    }
    for (float z : {-9.0f, 9.0f}) {
        // Each oar ends 2.5 units nearer the centre line than it starts.
        float zEnd = z > 0.0f ? z - 2.5f : z + 2.5f;
        addTube(
            mesh,
            [&](float t) { return glm::vec3(-52.0f + 90.0f * t, 17.5f + 1.5f * t, glm::mix(z, zEnd, t)); },
            [](float) { return 1.1f; }, 8, 4, glm::vec2(0.1f, 1.0f), glm::vec2(0.0f, 0.6f));
        // The blade box spans x = 36 to 56, centred on the shaft's inner end.
        addBox(mesh, glm::mat4(1.0f), glm::vec3(36.0f, 18.4f, zEnd - 3.5f),
               glm::vec3(56.0f, 19.6f, zEnd + 3.5f), glm::vec2(0.0f, 0.7f), glm::vec2(0.5f, 0.8f));
    }
    mesh.write(folder, "boat");
}
