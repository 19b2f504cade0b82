/*
 * Builds the island's layout data from the shared constants in world/IslandPlaces plus hand-placed
 * coast, calm shores, hills, roads, clearings and platform stops. gamePlaces and islandDesign each
 * build a function-local static on first call and return a reference to it, and coastline flattens
 * the design's coast stretches into one polygon.
 */
#include "assetgen/IslandLayout.hpp"

#include "world/IslandPlaces.hpp"

#include <cstddef>

namespace {

// Copies a fixed-size array into a vector, with its length N deduced from the array.
template <std::size_t N> std::vector<GroundPoint> points(const GroundPoint (&places)[N]) {
    return std::vector<GroundPoint>(places, places + N);
}

// Bare ground around the camp and every tree's roots.
std::vector<GroundPoint> dirtClearings() {
    // The camp clearing comes first, then one clearing at each tree's position.
    std::vector<GroundPoint> clearings = {{0, -136}};
    for (const GroundPoint& tree : kTreePlaces) {
        clearings.push_back(tree);
    }
    return clearings;
}

} // namespace

const GamePlaces& gamePlaces() {
    // Aggregate initialisation follows the field order of GamePlaces, so slideFarEnd is
    // {kSlideRun.farEnd, kSlideRun.z}, ferryWestCentreX is kFerryRun.farEnd, ferryEastCentreX is
    // kFerryRun.x and platformLowY is kLiftRun.farEnd; reordering the struct silently moves these
    // values.
    static const GamePlaces places{
        kPlayerStart,
        points(kGroundCoinPlaces),
        points(kTreePlaces),
        points(kGrassPlaces),
        kBoatPlace,
        {kLiftRun.x, kLiftRun.z},
        {kSlideRun.farEnd, kSlideRun.z},
        kFerryRun.z,
        kFerryRun.farEnd,
        kFerryRun.x,
        kPlatformRadius,
        kLiftRun.farEnd,
        {kLiftWaitingPlace, kWestLandingWaitingPlace, kEastLandingWaitingPlace},
    };
    return places;
}

// The island is a horseshoe open to the north: a southern body where the player starts, two
// arms reaching north, and the wide North Bay between them that the ferry crosses. The shore
// of each ferry landing runs straight north-south, six units beyond the disc's outer rim,
// and the lift stands in the corner between the bay's south shore and Boat Point.
const IslandDesign& islandDesign() {
    // The coast stretches must stay in order around the island, since coastline joins them end to
    // end. The two landing shores are straight lines at x = -124.1 and x = 141, 6 units inside the
    // calm shore centres at -130.1 and 147; the bay corner ends at z = -98.62, the same z as the
    // lift shore point, so that run is straight east to west. Every road starts at (0, -139),
    // close to the camp clearing at (0, -136), and the platform stops face south, west and east
    // towards the land.
    static const IslandDesign design{
        {
            {"west landing shore", {{-124.1f, 150}, {-124.1f, 114}}},
            {"west arm, bay side", {{-118, 90}, {-112, 60}, {-110, 20}, {-112, -20}, {-110, -55}}},
            {"south-west corner of the bay", {{-100, -80}, {-80, -92}, {-40, -97}, {-15, -98.62f}}},
            {"lift shore", {{4.0f, -98.62f}}},
            {"Boat Point", {{4, -80}, {10, -73}, {22, -74}}},
            {"bay's south-east shore", {{50, -72}, {80, -62}, {105, -45}, {122, -20}}},
            {"east arm, bay side", {{126, 20}, {130, 60}, {136, 95}}},
            {"east landing shore", {{141, 114}, {141, 150}}},
            {"north cape of the east arm", {{150, 172}, {175, 182}, {205, 174}}},
            {"east coast", {{228, 140}, {236, 90}, {234, 30}, {238, -30}, {232, -90}, {225, -140}}},
            {"south coast",
             {{200, -180},
              {150, -198},
              {90, -205},
              {20, -200},
              {-40, -205},
              {-100, -212},
              {-160, -200},
              {-205, -175}}},
            {"west coast", {{-228, -130}, {-236, -70}, {-234, 0}, {-238, 60}, {-232, 120}}},
            {"north cape of the west arm", {{-215, 160}, {-190, 178}, {-155, 176}}},
        },
        {
            {"west ferry landing", {-130.1f, 132}, 34},
            {"east ferry landing", {147, 132}, 34},
            {"lift shore and Boat Point", {2, -95}, 30},
        },
        {
            {"Lookout Hill", {-165, -150}, 38, 3.6f},
            {"Beacon Rise", {30, -172}, 30, 2.4f},
            {"East Ridge", {200, -110}, 34, 3.8f},
            {"Windy Knoll", {205, 100}, 26, 3.0f},
            {"Old Mound", {-195, 110}, 28, 3.2f},
            {"Fern Hollow Rise", {-195, -40}, 30, 2.6f},
            {"Twin Hill", {200, -10}, 22, 2.0f},
        },
        {
            {"camp to the lift", {{0, -139}, {-3, -125}, {-1, -112}, {-0.77f, -107}}},
            {"camp to Boat Point", {{0, -139}, {9, -122}, {11, -104}, {9, -94}}},
            {"eastern road",
             {{0, -139},
              {35, -148},
              {62, -160},
              {84, -165},
              {108, -142},
              {116, -110},
              {115, -74},
              {140, -52},
              {168, -28},
              {187, 4},
              {180, 30},
              {172, 68},
              {160, 104},
              {151, 132}}},
            {"western road",
             {{0, -139},
              {-30, -152},
              {-59, -159},
              {-85, -140},
              {-104, -112},
              {-104, -101.62f},
              {-122, -70},
              {-139, -14},
              {-162, 30},
              {-180, 80},
              {-162, 114},
              {-134, 132}}},
        },
        dirtClearings(),
        {
            {"lift shore", {kLiftRun.x, kLiftRun.z}, {0, -1}},
            {"west ferry landing", {kFerryRun.farEnd, kFerryRun.z}, {-1, 0}},
            {"east ferry landing", {kFerryRun.x, kFerryRun.z}, {1, 0}},
        },
    };
    return design;
}

// Stretches are concatenated in order and the last point is assumed to join the first; points
// shared between stretches are not removed.
std::vector<GroundPoint> coastline() {
    std::vector<GroundPoint> polygon;
    for (const CoastStretch& stretch : islandDesign().coast)
        polygon.insert(polygon.end(), stretch.points.begin(), stretch.points.end());
    return polygon;
}
