#pragma once

// The fixed places of the island's objects on the ground plane (world x and z). The game puts
// its objects here and the asset generator shapes the island around them, so both read this
// one table.

struct GroundPoint {
    float x;
    float z;
};

inline constexpr GroundPoint kPlayerStart{0.0f, -139.0f};
inline constexpr GroundPoint kBoatPlace{8.0f, -90.0f};

// Every tree has an eye hanging from it.
inline constexpr GroundPoint kTreePlaces[] = {
    {180, 40},   {158, 9},     {175, -40},  {140, -80},  {91, -160}, {55, -125},
    {-43, -132}, {-101, -175}, {-138, -93}, {-150, -14}, {-132, 42},
};

// Patches 12 and 20 stand on the same spot.
inline constexpr GroundPoint kGrassPlaces[] = {
    {0, -127},  {156, 126},  {-151, 18}, {-173, -128}, {-120, -138}, {-66, -162}, {91, -98},
    {94, -144}, {148, 4},    {126, -63}, {184, -12},   {-206, 21},   {8, -158},   {161, -120},
    {205, 54},  {-134, -52}, {189, -89}, {-134, -90},  {-202, 55},   {-206, 21},
};

// Coins 1 to 7 hover one unit above the ground; coins 8 to 10 are up on the lift and the slide,
// out of jumping reach: the lift's upper end and the slide's track.
inline constexpr GroundPoint kGroundCoinPlaces[] = {
    {180, 30}, {187, 4}, {115, -74}, {84, -165}, {-59, -159}, {-139, -14}, {-180, 80},
};
struct RaisedPlace {
    float x, y, z;
};
inline constexpr RaisedPlace kRaisedCoinPlaces[] = {
    {-0.77f, 20.0f, -101.0f}, {-104.0f, 18.0f, -101.0f}, {-50.0f, 18.0f, -101.0f}};

// A game is won with all of them.
inline constexpr int kCoinsNeeded = 10;

// A disc that travels back and forth along one world axis, from its start towards its far end
// and back, and waits a while at each end.
struct PlatformRun {
    float x, y, z;        // the disc's centre at the start
    int axis;             // 0 = x, 1 = y, 2 = z
    float farEnd;         // the other end, as a coordinate on the axis
    double speed;         // units per second
    float spin;           // degrees per second about the vertical
    double pauseAtFarEnd; // seconds the disc waits at each end before it turns back
    double pauseAtStart;
};

inline constexpr float kPlatformRadius = 3.0f;

// The ferry crosses the North Bay at water level between the two landings, and waits at each
// long enough for a crate to walk aboard or off.
inline constexpr PlatformRun kFerryRun{144.0f, -1.2f, 132.0f, 0, -127.1f, 3.0, 45.0f, 4.0, 4.0};
// The lift rises from the water beside Boat Point to height 20; it waits at the shore and at the
// top.
inline constexpr PlatformRun kLiftRun{-0.77f, 20.0f, -101.62f, 1, -1.2f, 2.5, 0.0f, 3.0, 3.0};

// The slide runs at height 18 from beside the top of the lift to x = -104. It goes out and back
// exactly once while the lift goes up and down twice, so the two meet at every second top of
// the lift however long the program runs: its speed comes from the lift's round trip. Both wait
// as long at that meeting, so a crate can step across for most of it.
inline constexpr double kLiftRoundTrip =
    2.0 * (static_cast<double>(kLiftRun.y) - kLiftRun.farEnd) / kLiftRun.speed + kLiftRun.pauseAtFarEnd +
    kLiftRun.pauseAtStart;
inline constexpr float kSlideStartX = -6.77f;
inline constexpr float kSlideFarEndX = -104.0f;
inline constexpr double kSlidePause = kLiftRun.pauseAtStart;
inline constexpr PlatformRun kSlideRun{kSlideStartX,
                                       18.0f,
                                       -101.62f,
                                       0,
                                       kSlideFarEndX,
                                       2.0 * (static_cast<double>(kSlideStartX) - kSlideFarEndX) /
                                           (2.0 * kLiftRoundTrip - 2.0 * kSlidePause),
                                       1.0f,
                                       kSlidePause,
                                       kSlidePause};

// A crate waits for a disc on a marked round place on the shore beside the disc's lower stop,
// this far from the disc's centre there towards the land. While the disc waits at that stop it
// takes aboard a crate that stands anywhere on the mark.
inline constexpr float kWaitingPlaceDistance = 5.0f;
inline constexpr float kWaitingPlaceRadius = 2.0f;
inline constexpr GroundPoint kLiftWaitingPlace{kLiftRun.x, kLiftRun.z - kWaitingPlaceDistance};
inline constexpr GroundPoint kEastLandingWaitingPlace{kFerryRun.x + kWaitingPlaceDistance, kFerryRun.z};
inline constexpr GroundPoint kWestLandingWaitingPlace{kFerryRun.farEnd - kWaitingPlaceDistance, kFerryRun.z};
