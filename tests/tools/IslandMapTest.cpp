// The island must serve the game: every place the game puts something is checked on the
// generated height map, read back the way the terrain reads it.
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <string>
#include <vector>

namespace {

// A named spot in world units on the ground plane; height is read from the height map wherever a
// test needs it.
struct Place {
    const char* name;
    float x;
    float z;
};

// Where the game places things (the world tables).
const Place playerStart{"player start", 0, -139};
// Seven coins lying on the ground; each must be dry land, reachable on foot from the start, and
// near a path on the blend map.
const std::vector<Place> groundCoins{{"coin 1", 180, 30},  {"coin 2", 187, 4},    {"coin 3", 115, -74},
                                     {"coin 4", 84, -165}, {"coin 5", -59, -159}, {"coin 6", -139, -14},
                                     {"coin 7", -180, 80}};
const std::vector<Place> trees{{"tree 1", 180, 40},    {"tree 2", 158, 9},     {"tree 3", 175, -40},
                               {"tree 4", 140, -80},   {"tree 5", 91, -160},   {"tree 6", 55, -125},
                               {"tree 7", -43, -132},  {"tree 8", -101, -175}, {"tree 9", -138, -93},
                               {"tree 10", -150, -14}, {"tree 11", -132, 42}};
const std::vector<Place> grass{
    {"grass 1", 0, -127},    {"grass 2", 156, 126},   {"grass 3", -151, 18},  {"grass 4", -173, -128},
    {"grass 5", -120, -138}, {"grass 6", -66, -162},  {"grass 7", 91, -98},   {"grass 8", 94, -144},
    {"grass 9", 148, 4},     {"grass 10", 126, -63},  {"grass 11", 184, -12}, {"grass 12", -206, 21},
    {"grass 13", 8, -158},   {"grass 14", 161, -120}, {"grass 15", 205, 54},  {"grass 16", -134, -52},
    {"grass 17", 189, -89},  {"grass 18", -134, -90}, {"grass 19", -202, 55}, {"grass 20", -206, 21}};
// Shares its z with the lift, so the far end of the slide and the lift lie on one line along x.
const Place slideFarEnd{"ground under the slide's far end", -104, -101.62f};
const Place boat{"boat", 8, -90};
const Place lift{"lift", -0.77f, -101.62f};
// The ferry runs along z = 132 between two disc centres; the landings tested further down lie disc
// radius plus 3 units, 6 in all, beyond each end.
const float ferryZ = 132.0f, ferryWestX = -127.1f, ferryEastX = 144.0f;
// Each mark lies 5 units beyond its stop's centre: the lift's at z -101.62 - 5 = -106.62, the west
// one at -127.1 - 5 = -132.1 and the east one at 144 + 5 = 149.
const std::vector<Place> waitingPlaces{{"lift shore's waiting place", -0.77f, -106.62f},
                                       {"west landing's waiting place", -132.1f, 132.0f},
                                       {"east landing's waiting place", 149.0f, 132.0f}};
const float waitingPlaceRadius = 2.0f;
// discY is the height a disc rides at; the ground under a disc must stay below it, and a shore
// counts as a step-off point when it reaches it.
const float discRadius = 3.0f, discY = -1.2f;
const float seaLevel = -2.0f;
constexpr float pi = 3.14159265f;

// The height map read as the terrain reads it: red channel, 600 units wide, barycentric
// interpolation over the two triangles of each cell.
class HeightMap {
public:
    // If the image cannot be loaded, n stays 0, so loaded() is false and the fixture's SetUp
    // fails. Only red is used: (red / 255 - 0.5) * 10 spans -5 to +5, so red 0 gives -5, red 255
    // gives +5, and red 128 gives about 0.02.
    HeightMap() {
        std::string path = std::string(UMBRA_RUNTIME_ROOT) + "/textures/terrain/heightmapNew.png";
        int w = 0, h = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, nullptr, 3);
        if (!data)
            return;
        // The image width is also the row stride that pixel() uses.
        n = w;
        heights.resize(static_cast<size_t>(w) * h);
        for (int i = 0; i < w * h; ++i)
            heights[i] = (data[i * 3] / 255.0f - 0.5f) * 10.0f;
        stbi_image_free(data);
    }

    bool loaded() const { return n > 0; }
    float pixel(int k, int j) const { return heights[static_cast<size_t>(j) * n + k]; }
    // Pixel 0 sits at -300 and pixel n-1 at +300, so 600 units are spread over n-1 gaps; a
    // 257-pixel map gives 2.34375 units per cell.
    float cell() const { return 600.0f / (n - 1); }

    // Shifts x and z into 0..600, finds the cell and the fractions fx, fz inside it, and returns 0
    // for points outside the grid.
    float at(float x, float z) const {
        float tx = x + 300.0f, tz = z + 300.0f, s = cell();
        int gx = static_cast<int>(std::floor(tx / s)), gz = static_cast<int>(std::floor(tz / s));
        if (gx < 0 || gz < 0 || gx >= n - 1 || gz >= n - 1)
            return 0.0f;
        float fx = (tx - gx * s) / s, fz = (tz - gz * s) / s;
        float h00 = pixel(gx, gz), h10 = pixel(gx + 1, gz), h01 = pixel(gx, gz + 1),
              h11 = pixel(gx + 1, gz + 1);
        // The cell is split along the diagonal from (1,0) to (0,1). On the near triangle, fx = fz
        // = 0.25 gives 0.5*h00 + 0.25*h10 + 0.25*h01. On the far triangle the weights also sum to
        // one, and at fx = fz = 1 the value is h11.
        if (fx <= 1.0f - fz)
            return h00 * (1 - fx - fz) + h10 * fx + h01 * fz;
        return h10 * (1 - fz) + h11 * (fx + fz - 1) + h01 * (1 - fx);
    }

    // Lowest and highest ground within a radius (sampled every half unit).
    void range(float x, float z, float radius, float& low, float& high) const {
        // These sentinels are replaced by the first sample; with radius 4 the grid has 17 steps on
        // each axis, and only points inside the circle are read.
        low = 1e9f;
        high = -1e9f;
        for (float dz = -radius; dz <= radius; dz += 0.5f)
            for (float dx = -radius; dx <= radius; dx += 0.5f)
                if (dx * dx + dz * dz <= radius * radius) {
                    float h = at(x + dx, z + dz);
                    low = std::min(low, h);
                    high = std::max(high, h);
                }
    }

    // Width of the loaded map; 0 means loading failed.
    int n = 0;
    std::vector<float> heights;
};

class IslandMapTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running on an empty map.
    void SetUp() override { ASSERT_TRUE(map.loaded()) << "the height map is missing"; }
    HeightMap map;
};

// The ground 0 to 4 units beyond a disc's rim, outwards from its centre along a direction.
void shoreBeyondRim(const HeightMap& map, float cx, float cz, float dirX, float dirZ, float& low,
                    float& high) {
    // Samples along one ray from the rim (3 units out) to 7 units from the centre, every 0.1 unit,
    // recording the lowest and highest ground met.
    low = 1e9f;
    high = -1e9f;
    for (float t = 0.0f; t <= 4.0f; t += 0.1f) {
        float h = map.at(cx + dirX * (discRadius + t), cz + dirZ * (discRadius + t));
        low = std::min(low, h);
        high = std::max(high, h);
    }
}

// The highest ground anywhere under the disc's circle; a disc clears the ground only if this is
// below discY.
float highestUnderDisc(const HeightMap& map, float cx, float cz) {
    float low, high;
    map.range(cx, cz, discRadius, low, high);
    return high;
}

} // namespace

// The whole circle of radius 4 around each place must be at least -1, a full unit above sea level.
TEST_F(IslandMapTest, EveryPlaceOnTheGroundIsDryLand) {
    std::vector<Place> places{playerStart, slideFarEnd};
    places.insert(places.end(), groundCoins.begin(), groundCoins.end());
    places.insert(places.end(), trees.begin(), trees.end());
    places.insert(places.end(), grass.begin(), grass.end());
    for (const Place& p : places) {
        float low, high;
        map.range(p.x, p.z, 4.0f, low, high);
        EXPECT_GE(low, -1.0f) << p.name << " at (" << p.x << ", " << p.z << ")";
    }
}

// A crate waits for a disc on its mark on dry ground beside the stop, no lower than the disc
// comes.
TEST_F(IslandMapTest, EveryWaitingPlaceLiesOnDryGroundBesideItsStop) {
    // The mark's lowest ground must lie above -1.6, and its centre must not lie below -1.2, the
    // disc's height.
    for (const Place& w : waitingPlaces) {
        float low, high;
        map.range(w.x, w.z, waitingPlaceRadius, low, high);
        EXPECT_GT(low, seaLevel + 0.4f) << w.name << ": all of the mark lies above the sea";
        EXPECT_GE(map.at(w.x, w.z), discY) << w.name << ": the crate waits no lower than the disc comes";
    }
}

// The boat's ground must lie between -1.8 and 0. The sea search tries rings of radius 1 to 20,
// each in 72 directions 5 degrees apart, and stops at the end of the first ring where any sample
// is below sea level.
TEST_F(IslandMapTest, TheBoatLiesOnABeachBesideTheSea) {
    float h = map.at(boat.x, boat.z);
    EXPECT_GE(h, -1.8f);
    EXPECT_LE(h, 0.0f);
    bool seaNearby = false;
    for (float r = 1.0f; r <= 20.0f && !seaNearby; r += 1.0f)
        for (int a = 0; a < 72; ++a)
            seaNearby = seaNearby || map.at(boat.x + r * std::cos(a * pi / 36),
                                            boat.z + r * std::sin(a * pi / 36)) < seaLevel;
    EXPECT_TRUE(seaNearby) << "no sea within 20 units of the boat";
}

// A breadth-first fill over height-map pixels from the start, through the four side neighbours,
// counting any pixel above -3.5 as walkable, so shallows below sea level still join the land.
TEST_F(IslandMapTest, OneWalkableRegionJoinsEveryPlaceThePlayerMustReach) {
    const int n = map.n;
    auto index = [&](float x, float z) {
        // Rounds to the nearest pixel, since pixel k sits at -300 + k * cell, and clamps off-map
        // points to the edge.
        int k = std::clamp(static_cast<int>(std::lround((x + 300.0f) / map.cell())), 0, n - 1);
        int j = std::clamp(static_cast<int>(std::lround((z + 300.0f) / map.cell())), 0, n - 1);
        return j * n + k;
    };
    std::vector<char> reached(static_cast<size_t>(n) * n, 0);
    std::queue<int> open;
    int first = index(playerStart.x, playerStart.z);
    // The fill only makes sense if it begins on walkable ground.
    ASSERT_GT(map.heights[first], -3.5f);
    reached[first] = 1;
    open.push(first);
    while (!open.empty()) {
        int i = open.front();
        open.pop();
        int k = i % n, j = i / n;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            int nk = k + s[0], nj = j + s[1];
            if (nk < 0 || nj < 0 || nk >= n || nj >= n)
                continue;
            int ni = nj * n + nk;
            if (!reached[ni] && map.heights[ni] > -3.5f) {
                reached[ni] = 1;
                open.push(ni);
            }
        }
    }
    std::vector<Place> goals(groundCoins);
    goals.push_back(boat);
    // The stops themselves stand in water, so the goals are the shores 6 units out: the lift's at
    // z -107.62, the landings at x -133.1 and 150.
    goals.push_back({"lift shore", lift.x, lift.z - discRadius - 3.0f});
    goals.push_back({"west ferry landing", ferryWestX - discRadius - 3.0f, ferryZ});
    goals.push_back({"east ferry landing", ferryEastX + discRadius + 3.0f, ferryZ});
    for (const Place& p : goals)
        EXPECT_TRUE(reached[index(p.x, p.z)]) << p.name << " cannot be reached on foot from the start";
}

// About 272 samples are taken 1 unit apart from x -127.1 to 144, so more than 204 of them must be
// deeper than -4.5.
TEST_F(IslandMapTest, TheFerryCrossesDeepSeaBetweenTwoShores) {
    int deep = 0, samples = 0;
    for (float x = ferryWestX; x <= ferryEastX; x += 1.0f, ++samples)
        deep += map.at(x, ferryZ) < -4.5f;
    EXPECT_GT(deep, samples * 3 / 4) << "the sea under the ferry's route is shallow";

    // Every step of the route, both end centres included, must leave the whole disc clear of the
    // ground.
    for (float x = ferryWestX; x <= ferryEastX; x += 1.0f)
        ASSERT_LT(highestUnderDisc(map, x, ferryZ), discY)
            << "the ground reaches the ferry's disc at x = " << x;

    struct Landing {
        const char* name;
        float centreX;
        float outwards;
    };
    // outwards is -1 for the west end and +1 for the east. For five lines across the disc, dz -2
    // to 2, the highest shore within 4 units past the rim must lie between the disc's height and
    // 0.6 above it.
    for (const Landing& landing : {Landing{"west", ferryWestX, -1.0f}, Landing{"east", ferryEastX, 1.0f}}) {
        // Across the whole width of the disc the shore rises to the step-off height.
        for (float dz = -2.0f; dz <= 2.0f; dz += 1.0f) {
            float low, high;
            shoreBeyondRim(map, landing.centreX, ferryZ + dz, landing.outwards, 0.0f, low, high);
            EXPECT_GE(high, -1.2f) << landing.name << " landing, dz " << dz;
            EXPECT_LE(high, -0.6f) << landing.name << " landing, dz " << dz;
        }
    }
}

// Checks 36 directions, 10 degrees apart, around the lift; at least 3 of them must meet a shore in
// the same step-off band as the ferry landings.
TEST_F(IslandMapTest, TheLiftStandsInShallowWaterBesideAShore) {
    EXPECT_LT(highestUnderDisc(map, lift.x, lift.z), discY);
    int shores = 0;
    for (int a = 0; a < 36; ++a) {
        float low, high;
        shoreBeyondRim(map, lift.x, lift.z, std::cos(a * pi / 18), std::sin(a * pi / 18), low, high);
        shores += high >= -1.2f && high <= -0.6f;
    }
    EXPECT_GE(shores, 3) << "no shore to step onto the lift from";
}

// Reads the pixels directly rather than interpolating. A pixel at x = -285 lies 15 units from the
// edge, so it falls in the 30-unit border and must be deeper than -4.5.
TEST_F(IslandMapTest, DeepSeaSurroundsTheIsland) {
    for (int j = 0; j < map.n; ++j)
        for (int k = 0; k < map.n; ++k) {
            float x = -300.0f + k * map.cell(), z = -300.0f + j * map.cell();
            if (std::min(300.0f - std::fabs(x), 300.0f - std::fabs(z)) <= 30.0f) {
                ASSERT_LT(map.pixel(k, j), -4.5f) << "at (" << x << ", " << z << ")";
            }
        }
}

// Each eye hangs 20 units above its tree's base and 9 units towards -x and looks 50 degrees
// down; whichever way it turns, its cone's axis must meet open ground at about the distance
// it would on flat land, not a hillside close by nor the sea.
TEST_F(IslandMapTest, TheEyesLookOntoOpenGroundAllAround) {
    // On flat ground the eye, 20 units up, meets the ground at 20 / tan 50° ≈ 16.8 units out,
    // inside the allowed 12 to 24. The ray advances 0.1 unit at a time; if it hits nothing within
    // 100, reach becomes about 64 and the check fails.
    const float tilt = 50.0f * pi / 180.0f;
    for (const Place& tree : trees) {
        glm::vec3 eye(tree.x - 9.0f, map.at(tree.x, tree.z) + 20.0f, tree.z);
        for (int a = 0; a < 24; ++a) {
            // 24 headings, 15 degrees apart, hence the a * 15 in the messages.
            float yaw = a * pi / 12.0f;
            glm::vec3 dir(std::cos(tilt) * std::sin(yaw), -std::sin(tilt), std::cos(tilt) * std::cos(yaw));
            float t = 0.0f;
            while (t < 100.0f && eye.y + t * dir.y > map.at(eye.x + t * dir.x, eye.z + t * dir.z))
                t += 0.1f;
            float reach = t * std::cos(tilt);
            glm::vec3 hit = eye + t * dir;
            EXPECT_GT(reach, 12.0f) << tree.name << " heading " << a * 15;
            EXPECT_LT(reach, 24.0f) << tree.name << " heading " << a * 15;
            EXPECT_GT(map.at(hit.x, hit.z), seaLevel)
                << tree.name << " looks onto the sea at heading " << a * 15;
        }
    }
}

// Only pixels above sea level count. The largest height step to the next pixel along x or z,
// divided by the cell size, gives the slope; a 0.6 rise over a 2.5-unit cell is 0.24, which
// passes.
TEST_F(IslandMapTest, HillsAreGentle) {
    float steepest = 0.0f;
    for (int j = 0; j + 1 < map.n; ++j)
        for (int k = 0; k + 1 < map.n; ++k)
            if (map.pixel(k, j) > seaLevel)
                steepest = std::max({steepest, std::fabs(map.pixel(k + 1, j) - map.pixel(k, j)),
                                     std::fabs(map.pixel(k, j + 1) - map.pixel(k, j))});
    EXPECT_LT(steepest / map.cell(), 0.3f) << "steepest slope on land";
}

namespace {

// The blend map: red path, green dirt, blue grass, the rest sand; 512 pixels over 600 units.
struct BlendMap {
    // The same n receives both image sizes, and n * n RGB bytes are copied. pixels stays empty if
    // loading fails, which both blend tests assert against.
    BlendMap() {
        std::string path = std::string(UMBRA_RUNTIME_ROOT) + "/textures/terrain/blendmapNew.png";
        unsigned char* data = stbi_load(path.c_str(), &n, &n, nullptr, 3);
        if (data) {
            pixels.assign(data, data + static_cast<size_t>(n) * n * 3);
            stbi_image_free(data);
        }
    }
    // Unlike the height map, 600 units are spread over n whole pixels and truncated; with n = 512,
    // x = 0 gives 256, x = -300 gives 0, and x = 300 gives 512, clamped to 511.
    int pixelOf(float world) const {
        return std::clamp(static_cast<int>((world + 300.0f) / 600.0f * n), 0, n - 1);
    }
    // Returns one channel of pixel (k, j) as a weight from 0 to 1.
    float channel(int k, int j, int c) const {
        return pixels[(static_cast<size_t>(j) * n + k) * 3 + c] / 255.0f;
    }

    int n = 0;
    std::vector<unsigned char> pixels;
};

} // namespace

// A fill over pixels whose red weight is at least 0.5, through all eight neighbours, so diagonal
// path pixels connect.
TEST(IslandBlendMapTest, PathsLeadFromTheStartToEveryCoinShoreAndLanding) {
    BlendMap blend;
    ASSERT_FALSE(blend.pixels.empty());
    const int n = blend.n;
    auto onPath = [&](int k, int j) { return blend.channel(k, j, 0) >= 0.5f; };
    std::vector<char> reached(static_cast<size_t>(n) * n, 0);
    std::queue<std::pair<int, int>> open;
    int sk = blend.pixelOf(playerStart.x), sj = blend.pixelOf(playerStart.z);
    ASSERT_TRUE(onPath(sk, sj)) << "no path at the start";
    reached[sj * n + sk] = 1;
    open.push({sk, sj});
    while (!open.empty()) {
        auto [k, j] = open.front();
        open.pop();
        for (int dj = -1; dj <= 1; ++dj)
            for (int dk = -1; dk <= 1; ++dk) {
                int nk = k + dk, nj = j + dj;
                if (nk >= 0 && nj >= 0 && nk < n && nj < n && !reached[nj * n + nk] && onPath(nk, nj)) {
                    reached[nj * n + nk] = 1;
                    open.push({nk, nj});
                }
            }
    }
    std::vector<Place> goals(groundCoins);
    goals.push_back({"boat's beach", boat.x, boat.z});
    goals.push_back({"lift shore", lift.x, lift.z - discRadius - 3.0f});
    goals.push_back({"west ferry landing", ferryWestX - discRadius - 3.0f, ferryZ});
    goals.push_back({"east ferry landing", ferryEastX + discRadius + 3.0f, ferryZ});
    goals.push_back(slideFarEnd);
    for (const Place& goal : goals) {
        bool near = false;
        // A goal counts as reached if any filled pixel lies in the square 6 units around it;
        // pixelOf's clamping keeps the square inside the image.
        for (int j = blend.pixelOf(goal.z - 6.0f); j <= blend.pixelOf(goal.z + 6.0f); ++j)
            for (int k = blend.pixelOf(goal.x - 6.0f); k <= blend.pixelOf(goal.x + 6.0f); ++k)
                near = near || reached[j * n + k];
        EXPECT_TRUE(near) << "no path from the start leads to the " << goal.name;
    }
}

TEST(IslandBlendMapTest, BeachesAreSandAndInlandIsGrassOrDirt) {
    BlendMap blend;
    HeightMap heights;
    ASSERT_FALSE(blend.pixels.empty());
    ASSERT_TRUE(heights.loaded());
    int k = blend.pixelOf(boat.x), j = blend.pixelOf(boat.z);
    // Sand has no channel of its own; it takes whatever weight red, green and blue leave.
    float sand = 1.0f - blend.channel(k, j, 0) - blend.channel(k, j, 1) - blend.channel(k, j, 2);
    EXPECT_GT(sand, 0.5f) << "the boat does not lie on sand";

    int beach = 0, beachSand = 0, inland = 0, inlandGreen = 0;
    for (int j = 0; j < blend.n; j += 2)
        for (int k = 0; k < blend.n; k += 2) {
            // Every second pixel on each axis is sampled at its centre, and the height there is
            // read from the other map.
            float x = -300.0f + (k + 0.5f) * 600.0f / blend.n, z = -300.0f + (j + 0.5f) * 600.0f / blend.n;
            float h = heights.at(x, z);
            float r = blend.channel(k, j, 0), g = blend.channel(k, j, 1), b = blend.channel(k, j, 2);
            // The 0.02 margin allows for rounding in the stored bytes.
            ASSERT_LE(r + g + b, 1.02f) << "blend weights above one at (" << x << ", " << z << ")";
            // Ground between -2 and -1 counts as beach and must be mostly sand; ground above 0.5
            // counts as inland and must be mostly grass or dirt. Heights in between are not
            // checked.
            if (h > -2.0f && h < -1.0f) {
                ++beach;
                beachSand += r + g + b < 0.5f;
            } else if (h > 0.5f) {
                ++inland;
                inlandGreen += g + b > 0.5f;
            }
        }
    // Integer division, so 95 beach samples require at least 77 sandy ones.
    EXPECT_GT(beachSand, beach * 8 / 10);
    EXPECT_GT(inlandGreen, inland * 8 / 10);
}
