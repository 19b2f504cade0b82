/*
 * Draws the island map from drawIslandMap, then paints a run over it and saves it to path. Around
 * each tree's eye it draws two dashed circles, the nearest and farthest ground the cone reaches on
 * level ground. It then draws the crate's path as dashed segments, marks each coin with a disc
 * labelled by its order and the time it was taken, and writes the result, its time and its hides
 * as a title.
 */
#include "tools/autoplay/RouteMap.hpp"

#include "preview/IslandMap.hpp"
#include "world/IslandPlaces.hpp"

#include <cmath>
#include <cstdio>

namespace {

// An eye hangs 20 above its tree and looks 50 degrees down with a cone of 22 degrees: on level
// ground its cone reaches from 20 / tan 72 to 20 / tan 28 units from the eye.
constexpr float kEyeHeight = 20.0f;
// The eye's ground point lies 9 units towards -x from its tree.
constexpr float kEyeOffsetX = -9.0f;
constexpr float kNearestDepression = 72.0f;
constexpr float kFarthestDepression = 28.0f;

} // namespace

void writeRouteMap(const PlayResult& run, const std::string& runtimeRoot, const std::string& path, int size) {
    Picture map = drawIslandMap(runtimeRoot, size);
    // The map shows 600 world units across size pixels, from -300 to 300 on each axis, with z
    // growing upwards. With size 768, scale is 0.78125, so x = 0 maps to pixel 384 and z = 300
    // maps to row 0.
    const float scale = 600.0f / size;
    auto toPixel = [&](float x, float z) { return glm::vec2((x + 300.0f) / scale, (300.0f - z) / scale); };
    const float degrees = 3.14159265f / 180.0f;
    // Level ground gives about 20 / 3.08 = 6.5 units for the near reach and 20 / 0.53 = 37.6 units
    // for the far reach.
    const float nearReach = kEyeHeight / std::tan(kNearestDepression * degrees);
    const float farReach = kEyeHeight / std::tan(kFarthestDepression * degrees);
    const glm::vec3 cone(1.0f, 0.35f, 0.3f);
    for (const GroundPoint& tree : kTreePlaces) {
        const glm::vec2 eye(tree.x + kEyeOffsetX, tree.z);
        for (float reach : {nearReach, farReach}) {
            // Ninety chords of 4 degrees each close the circle; angle 0 points along +z.
            for (int a = 0; a < 90; ++a) {
                const float t0 = a * 4.0f * degrees;
                const float t1 = (a + 1) * 4.0f * degrees;
                map.dashedLine(toPixel(eye.x + reach * std::sin(t0), eye.y + reach * std::cos(t0)),
                               toPixel(eye.x + reach * std::sin(t1), eye.y + reach * std::cos(t1)), cone,
                               0.6f);
            }
        }
    }
    const glm::vec3 trail(0.1f, 0.1f, 0.9f);
    for (size_t i = 1; i < run.path.size(); ++i) {
        map.dashedLine(toPixel(run.path[i - 1].x, run.path[i - 1].z), toPixel(run.path[i].x, run.path[i].z),
                       trail, 1.0f);
    }
    for (size_t i = 0; i < run.coins.size(); ++i) {
        const glm::vec2 at = toPixel(run.coins[i].place.x, run.coins[i].place.z);
        map.disc(at, 4.0f, glm::vec3(1.0f, 0.85f, 0.1f));
        char label[32];
        // Coins are numbered from 1 in the order taken, with the time rounded to whole seconds,
        // e.g. "3: 142s".
        std::snprintf(label, sizeof label, "%zu: %.0fs", i + 1, run.coins[i].time);
        map.text(static_cast<int>(at.x) + 6, static_cast<int>(at.y) - 4, label, glm::vec3(1.0f), 1);
    }
    char title[96];
    std::snprintf(title, sizeof title, "%s in %.0f s, %d hides", run.won ? "won" : "lost", run.gameTime,
                  run.hides);
    map.text(8, 8, title, glm::vec3(1.0f), 2);
    map.save(path);
}
