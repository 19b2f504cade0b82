/*
 * Draws a top-down map of the island. Each pixel's world point is sampled from the height map.
 * Water below -2 is shaded by depth, and land is coloured from the blend map and lit by slope. The
 * ferry and slide routes are then dashed in and every place mark is drawn as a disc. The world
 * square from -300 to 300 on x and z maps onto size by size pixels, with +z at the top.
 * writeIslandMap adds the labels from islandMapLabels and saves the file.
 */
#include "preview/IslandMap.hpp"

#include "assetgen/IslandLayout.hpp"
#include "preview/MapLabels.hpp"
#include "preview/Picture.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

glm::vec3 rgb(int r, int g, int b) {
    return glm::vec3(r, g, b) / 255.0f;
}

// Bilinear sample over the 600-unit square, where the red channel 0 to 1 becomes height -5 to 5; x
// = 0 on a 257-wide map gives k = 128. The clamps keep all four texels inside the map, so points
// off it take the edge values.
float sampleHeight(const Picture& heights, float x, float z) {
    float k = (x + 300.0f) / 600.0f * (heights.width - 1);
    float j = (z + 300.0f) / 600.0f * (heights.height - 1);
    int k0 = std::clamp(static_cast<int>(k), 0, heights.width - 2);
    int j0 = std::clamp(static_cast<int>(j), 0, heights.height - 2);
    float fk = std::clamp(k - k0, 0.0f, 1.0f), fj = std::clamp(j - j0, 0.0f, 1.0f);
    auto h = [&](int a, int b) { return (heights.at(a, b).r - 0.5f) * 10.0f; };
    float top = h(k0, j0) * (1 - fk) + h(k0 + 1, j0) * fk;
    float bottom = h(k0, j0 + 1) * (1 - fk) + h(k0 + 1, j0 + 1) * fk;
    return top * (1 - fj) + bottom * fj;
}

} // namespace

glm::vec2 islandMapPixel(float x, float z, int size) {
    const float scale = 600.0f / size;
    // Rows grow southward, so z = 300 is row 0. With size 600, the point x 0, z 0 lands on pixel
    // (300, 300).
    return glm::vec2((x + 300.0f) / scale, (300.0f - z) / scale);
}

std::vector<MapMark> islandMapMarks(int size) {
    const GamePlaces& places = gamePlaces();
    // Marks grow with the map but never fall below 1.5 pixels: size 1024 gives 8.
    const float r = std::max(1.5f, size / 128.0f);
    auto at = [size](GroundPoint p) { return islandMapPixel(p.x, p.z, size); };
    std::vector<MapMark> marks;
    for (const GroundPoint& t : places.trees)
        marks.push_back({at(t), r * 1.6f, rgb(20, 60, 25)});
    for (const GroundPoint& c : places.groundCoins)
        marks.push_back({at(c), r * 1.2f, rgb(255, 210, 40)});
    marks.push_back({at(places.lift), r * 1.3f, rgb(80, 230, 255)});
    // Coins 8 to 10: the first on the lift's top, a small dot within the lift's, the others on the
    // slide's track.
    const float raisedCoinRadius[] = {r * 0.7f, r * 1.2f, r * 1.2f};
    // raisedCoinRadius has three entries, so this loop needs kRaisedCoinPlaces to hold no more
    // than three.
    for (size_t i = 0; i < std::size(kRaisedCoinPlaces); ++i)
        marks.push_back({islandMapPixel(kRaisedCoinPlaces[i].x, kRaisedCoinPlaces[i].z, size),
                         raisedCoinRadius[i], rgb(255, 210, 40)});
    marks.push_back({at(places.slideFarEnd), r, rgb(255, 140, 40)});
    marks.push_back({at(places.boat), r * 1.3f, rgb(150, 60, 30)});
    marks.push_back({at(places.playerStart), r * 1.4f, rgb(255, 60, 60)});
    marks.push_back({islandMapPixel(places.ferryWestCentreX, places.ferryZ, size), r, glm::vec3(0.95f)});
    marks.push_back({islandMapPixel(places.ferryEastCentreX, places.ferryZ, size), r, glm::vec3(0.95f)});
    // The waiting places: a yellow ring round a dark middle, as they are painted on the ground.
    for (const GroundPoint& w : places.waitingPlaces) {
        // The larger yellow disc goes first, so the dark one drawn after it lies on top and forms
        // the ring's middle.
        marks.push_back({at(w), r * 2.0f, rgb(255, 222, 40)});
        marks.push_back({at(w), r * 1.0f, rgb(36, 30, 26)});
    }
    return marks;
}

Picture drawIslandMap(const std::string& runtimeRoot, int size) {
    Picture heights = Picture::load(runtimeRoot + "/textures/terrain/heightmapNew.png");
    Picture blend = Picture::load(runtimeRoot + "/textures/terrain/blendmapNew.png");
    Picture map(size, size);
    const float scale = 600.0f / size;

    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Adding 0.5 samples pixel centres: the first column reads x = -300 + scale/2.
            float x = -300.0f + (px + 0.5f) * scale, z = 300.0f - (py + 0.5f) * scale;
            float h = sampleHeight(heights, x, z);
            glm::vec3 colour;
            if (h < -2.0f) {
                // Depth runs from 0 at h = -2 to 1 at h = -5. The square root darkens the shallows
                // quickly: h = -2.75 gives depth 0.25 and a mix of 0.5.
                float depth = std::clamp((-2.0f - h) / 3.0f, 0.0f, 1.0f);
                colour = glm::mix(rgb(70, 140, 160), rgb(18, 36, 78), std::sqrt(depth));
            } else {
                glm::vec4 b = blend.sample((x + 300.0f) / 600.0f, (z + 300.0f) / 600.0f);
                // The three channels weight three ground colours, and whatever weight they leave
                // goes to sand, never below zero.
                float sand = std::max(0.0f, 1.0f - b.r - b.g - b.b);
                colour = sand * rgb(214, 196, 150) + b.r * rgb(176, 150, 118) + b.g * rgb(120, 88, 60) +
                         b.b * rgb(92, 140, 70);
                float gx = sampleHeight(heights, x + 2, z) - sampleHeight(heights, x - 2, z);
                float gz = sampleHeight(heights, x, z + 2) - sampleHeight(heights, x, z - 2);
                // The height differences are taken 4 units apart. Ground rising toward +z or
                // falling toward +x comes out brighter, clamped to 0.6 to 1.3. Height then scales
                // the colour too: h = 3 gives 1.0 and h = -2 gives 0.75.
                float shade = std::clamp(1.0f + 0.35f * (gz - gx), 0.6f, 1.3f);
                colour *= shade * (0.85f + 0.05f * h);
            }
            map.at(px, py) = glm::vec4(colour, 1.0f);
        }

    const GamePlaces& places = gamePlaces();
    const float r = std::max(1.5f, size / 128.0f);
    // The routes are drawn before the marks, so the discs cover the line ends.
    map.dashedLine(islandMapPixel(places.ferryWestCentreX, places.ferryZ, size),
                   islandMapPixel(places.ferryEastCentreX, places.ferryZ, size), glm::vec3(0.95f), r * 0.5f);
    map.dashedLine(islandMapPixel(places.lift.x, places.lift.z, size),
                   islandMapPixel(places.slideFarEnd.x, places.slideFarEnd.z, size), rgb(255, 140, 40),
                   r * 0.5f);
    for (const MapMark& mark : islandMapMarks(size))
        map.disc(mark.centre, mark.radius, mark.colour);
    return map;
}

void writeIslandMap(const std::string& runtimeRoot, const std::string& path, int size) {
    Picture map = drawIslandMap(runtimeRoot, size);
    drawMapLabels(map, islandMapLabels(size));
    map.save(path);
}
