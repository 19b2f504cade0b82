/*
 * Builds the island's ground from the island design and writes it as a greyscale height map and a
 * colour blend map. A height starts from a signed distance to the coastline polygon, which noise
 * makes ragged except near calm shores. That distance runs through a shore profile, gains seabed
 * noise far offshore and hills plus rolling noise inland, is reshaped around the platform stops,
 * and is clamped. The blend map samples the same distance at texel centres to place grass, dirt
 * patches, clearings and smoothed paths. writeTerrainMaps builds one terrain and writes both maps
 * under the runtime root.
 */
#include "assetgen/TerrainMaps.hpp"

#include "assetgen/Image.hpp"
#include "assetgen/IslandLayout.hpp"
#include "assetgen/Noise.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int heightMapSize = 256;
constexpr int blendMapSize = 512;
// Both maps span world x and z from -300 to 300.
constexpr float terrainHalfSize = 300.0f;

constexpr float waterline = -2.0f;
constexpr float seaFloor = -5.0f;
// For example, at 10 units offshore the ground lies at -2 - 1.6 = -3.6, and it meets the sea floor
// of -5 at 18.75 units out.
constexpr float shelfSlope = 0.16f;  // height per unit below the waterline
constexpr float wetSandSlope = 0.1f; // the first 8 units of beach rise to -1.2: landings and lift lie here
constexpr float wetSandWidth = 8.0f;
// From -1.2 at the end of the wet sand, 8 more units at 0.15 reach exactly 0, so the grass begins
// at 16 units, which is beachWidth.
constexpr float drySandSlope = 0.15f; // then up to 0 where the grass begins
constexpr float beachWidth = 16.0f;
// Scales the noise added to the coast distance; calm shores fade it out.
constexpr float coastNoiseAmplitude = 7.0f;

// Projects p onto segment ab, clamping the parameter to 0..1 so points past either end measure to
// the nearer endpoint. The 1e-6 floor keeps a zero-length segment from dividing by zero: t becomes
// 0 and the distance is to a.
float segmentDistance(GroundPoint p, GroundPoint a, GroundPoint b) {
    float abx = b.x - a.x, abz = b.z - a.z;
    float t = ((p.x - a.x) * abx + (p.z - a.z) * abz) / std::max(abx * abx + abz * abz, 1e-6f);
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * abx), p.z - (a.z + t * abz));
}

// Even-odd ray cast towards +x: the state flips at each edge that crosses p's row to the right of
// p. An edge counts only when its ends lie on opposite sides of p.z, so horizontal edges never
// divide by zero.
bool insidePolygon(GroundPoint p, const std::vector<GroundPoint>& polygon) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const GroundPoint& a = polygon[i];
        const GroundPoint& b = polygon[j];
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
            inside = !inside;
    }
    return inside;
}

// Height of the ground over its distance from the waterline.
float shoreProfile(float d) {
    // Below the waterline the ground falls along the shelf and is held at the sea floor.
    if (d < 0.0f)
        return std::max(seaFloor, waterline + shelfSlope * d);
    if (d < wetSandWidth)
        return waterline + wetSandSlope * d;
    float top = waterline + wetSandSlope * wetSandWidth;
    // The beach never rises above 0; inland height is added on top in height().
    return std::min(0.0f, top + drySandSlope * (d - wetSandWidth));
}

// Each calm shore gives 1 within 60% of its radius, easing to 0 at its radius. For radius 20 that
// is full calm within 12 and none past 20. The strongest shore wins, and with no calm shores the
// result is 0.
float calmness(float x, float z) {
    float calm = 0.0f;
    for (const CalmShore& shore : islandDesign().calmShores) {
        float d = std::hypot(x - shore.centre.x, z - shore.centre.z);
        calm = std::max(calm, 1.0f - smoothstep01(shore.radius * 0.6f, shore.radius, d));
    }
    return calm;
}

// Where a disc stops at the shore, the ground is a plane rising gently towards the land whose
// line at the disc's lowest height just touches the rim from outside. A plane stays a plane
// through the height map's triangles, so nothing under the disc rises above it, yet a crate
// whose corner reaches over the rim stands higher than the disc: the disc takes it on as it
// walks over. The plane is levelled off inland and, beyond the vertices whose triangles can
// reach under the disc, blends back into the beach.
constexpr float stopSlope = 0.27f;      // the island's hills stay below 0.3
constexpr float stopBelowDisc = 0.025f; // the height map's rounding stays under the disc
constexpr float stopLevelTop = -0.65f;
constexpr float stopPlaneRadius = 6.5f; // more than the radius plus a cell's diagonal
constexpr float stopBlendRadius = 11.0f;

// Applies the stops in order, each blending from the height left by the ones before it. along
// measures the point's offset in the landward direction. At along equal to platformRadius the
// plane sits stopBelowDisc under the disc's lowest height and rises 0.27 per unit inland; it is
// capped at stopLevelTop. Within 6.5 units the shaped height replaces the ground. From 6.5 to 11
// it eases back: at 8.75 the smoothstep gives 0.5, so the result lies halfway between the plane
// and the natural height.
float platformStopShape(float x, float z, float natural) {
    const GamePlaces& places = gamePlaces();
    float h = natural;
    for (const PlatformStop& stop : islandDesign().platformStops) {
        const float dx = x - stop.centre.x;
        const float dz = z - stop.centre.z;
        const float r = std::hypot(dx, dz);
        if (r >= stopBlendRadius)
            continue;
        const float along = dx * stop.landward.x + dz * stop.landward.z;
        const float plane = places.platformLowY - stopBelowDisc + stopSlope * (along - places.platformRadius);
        const float shaped = std::min(plane, stopLevelTop);
        h = r <= stopPlaneRadius ? shaped
                                 : shaped + (h - shaped) * smoothstep01(stopPlaneRadius, stopBlendRadius, r);
    }
    return h;
}

// Sum of Gaussian bumps; at a hill's radius each one gives height times e^-1, about 0.37 of its
// peak.
float hillsAt(float x, float z) {
    float sum = 0.0f;
    for (const Hill& hill : islandDesign().hills) {
        float d2 = (x - hill.centre.x) * (x - hill.centre.x) + (z - hill.centre.z) * (z - hill.centre.z);
        sum += hill.height * std::exp(-d2 / (hill.radius * hill.radius));
    }
    return sum;
}

// Catmull-Rom curves through each route's waypoints, 8 samples per segment from t = 0. The first
// and last waypoints stand in for the missing neighbours at the ends. Since t = 1 is never
// sampled, the final waypoint is appended after the loop; a single waypoint yields just itself.
std::vector<std::vector<GroundPoint>> smoothedPaths() {
    std::vector<std::vector<GroundPoint>> result;
    for (const Route& route : islandDesign().paths) {
        const std::vector<GroundPoint>& w = route.waypoints;
        std::vector<GroundPoint> line;
        for (size_t i = 0; i + 1 < w.size(); ++i) {
            GroundPoint p0 = w[i == 0 ? 0 : i - 1], p1 = w[i], p2 = w[i + 1],
                        p3 = w[std::min(i + 2, w.size() - 1)];
            for (int s = 0; s < 8; ++s) {
                float t = s / 8.0f, t2 = t * t, t3 = t2 * t;
                // Uniform Catmull-Rom weights: at t = 0 this returns b, the segment's start.
                auto spline = [&](float a, float b, float c, float d) {
                    return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                                   (-a + 3 * b - 3 * c + d) * t3);
                };
                line.push_back({spline(p0.x, p1.x, p2.x, p3.x), spline(p0.z, p1.z, p2.z, p3.z)});
            }
        }
        line.push_back(w.back());
        result.push_back(line);
    }
    return result;
}

// Segments whose bounding box, grown by 8, misses p are skipped. Any distance of 8 or less is
// therefore still exact, while farther points may report more, up to the 1e9 start. The blend map
// only needs distances near 3.2.
float pathDistance(GroundPoint p, const std::vector<std::vector<GroundPoint>>& paths) {
    float best = 1e9f;
    for (const std::vector<GroundPoint>& line : paths)
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const GroundPoint& a = line[i];
            const GroundPoint& b = line[i + 1];
            if (p.x < std::min(a.x, b.x) - 8 || p.x > std::max(a.x, b.x) + 8 ||
                p.z < std::min(a.z, b.z) - 8 || p.z > std::max(a.z, b.z) + 8)
                continue;
            best = std::min(best, segmentDistance(p, a, b));
        }
    return best;
}

} // namespace

IslandTerrain::IslandTerrain() = default;

// The coastline is built once, on first call, and kept in a function-local static. The distance is
// to the nearest edge and is negated outside the polygon; the fixed noise seed makes every run the
// same.
float IslandTerrain::inlandDistance(float x, float z) const {
    static const std::vector<GroundPoint> polygon = coastline();
    GroundPoint p{x, z};
    float d = 1e9f;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        d = std::min(d, segmentDistance(p, polygon[j], polygon[i]));
    if (!insidePolygon(p, polygon))
        d = -d;
    float ragged = fbm2(x / 70.0f, z / 70.0f, 3, 0.5f, 11u);
    return d + coastNoiseAmplitude * ragged * (1.0f - calmness(x, z));
}

float IslandTerrain::height(float x, float z) const {
    float d = inlandDistance(x, z);
    float h = shoreProfile(d);
    // Only beyond 20 units out: up to 0.3 of seabed noise, weighted by the smoothstep over 20 to
    // 30 units offshore.
    if (d < -20.0f)
        h +=
            0.3f * (0.5f + 0.5f * fbm2(x / 25.0f, z / 25.0f, 2, 0.5f, 23u)) * smoothstep01(-20.0f, -30.0f, d);
    // Past the beach the shore profile is 0, and the inland terms ramp in over 30 units. At 31
    // units inland the smoothstep is 0.5, which adds half of 0.5 plus hills plus rolling noise.
    if (d > beachWidth) {
        float inland = smoothstep01(beachWidth, beachWidth + 30.0f, d);
        float rolling = 0.8f * fbm2(x / 45.0f, z / 45.0f, 4, 0.5f, 31u);
        h += inland * (0.5f + hillsAt(x, z) + rolling);
    }
    // The height map stores (h / 10 + 0.5) x 255, so -5 maps to 0; capping at 4.9 keeps the top
    // level at 252.45 before rounding.
    return std::clamp(platformStopShape(x, z, h), -5.0f, 4.9f);
}

void IslandTerrain::writeHeightMap(const std::string& path) const {
    Image image(heightMapSize, heightMapSize);
    // 600 / 255, about 2.353, so column 0 samples x = -300 and column 255 samples exactly +300:
    // grid corners, not texel centres.
    const float step = 2.0f * terrainHalfSize / (heightMapSize - 1);
    for (int j = 0; j < heightMapSize; ++j)
        for (int k = 0; k < heightMapSize; ++k) {
            float h = height(-terrainHalfSize + k * step, -terrainHalfSize + j * step);
            // Quantised to one of 256 levels, so a height of -2 becomes (-0.2 + 0.5) x 255 = 76.5,
            // rounded to 77, then divided by 255.
            float r = std::round((h / 10.0f + 0.5f) * 255.0f) / 255.0f;
            image.at(k, j) = glm::vec4(r, r, r, 1.0f);
        }
    image.writePng(path, 3);
}

void IslandTerrain::writeBlendMap(const std::string& path) const {
    const std::vector<std::vector<GroundPoint>> paths = smoothedPaths();
    const std::vector<GroundPoint>& clearings = islandDesign().dirtClearings;
    Image image(blendMapSize, blendMapSize);
    for (int j = 0; j < blendMapSize; ++j)
        for (int k = 0; k < blendMapSize; ++k) {
            // Texel centres, unlike the height map's corner samples: 600 / 512 per texel, offset
            // by half a texel.
            float x = -terrainHalfSize + (k + 0.5f) * 2.0f * terrainHalfSize / blendMapSize;
            float z = -terrainHalfSize + (j + 0.5f) * 2.0f * terrainHalfSize / blendMapSize;
            float d = inlandDistance(x, z);
            float edgeNoise = fbm2(x / 9.0f, z / 9.0f, 3, 0.5f, 41u);

            // Grass ramps in between 12 and 17 units inland, its edge jittered by up to 4 units of
            // noise; below that is sand.
            float grass = smoothstep01(12.0f, 17.0f, d + 4.0f * edgeNoise);
            float dirt =
                smoothstep01(0.18f, 0.32f, fbm2(x / 38.0f, z / 38.0f, 4, 0.55f, 43u) + 0.15f * edgeNoise);
            // Each clearing is full dirt within 5 units and fades out by 8, with a noisy rim.
            for (const GroundPoint& c : clearings) {
                float r = std::hypot(x - c.x, z - c.z) + 2.0f * edgeNoise;
                dirt = std::max(dirt, 1.0f - smoothstep01(5.0f, 8.0f, r));
            }
            // Dirt only replaces grass, so sand never turns to dirt and grass plus dirt never
            // exceeds the grass alone.
            dirt *= grass;
            grass -= dirt;

            float wobble = 0.8f * fbm2(x / 6.0f, z / 6.0f, 2, 0.5f, 47u);
            float path = 1.0f - smoothstep01(1.8f, 3.2f, pathDistance({x, z}, paths) + wobble);
            float rest = 1.0f - path;
            // The path overrides both layers. For example, grass 1 and dirt 0.4 become dirt 0.4
            // and grass 0.6; a path of 0.5 then gives (0.5, 0.2, 0.3), and black is what is left
            // for sand.
            image.at(k, j) = glm::vec4(path, dirt * rest, grass * rest, 1.0f);
        }
    image.writePng(path, 3);
}

void writeTerrainMaps(const std::string& root) {
    IslandTerrain terrain;
    terrain.writeHeightMap(root + "/textures/terrain/heightmapNew.png");
    terrain.writeBlendMap(root + "/textures/terrain/blendmapNew.png");
}
