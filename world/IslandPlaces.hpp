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
// and back.
struct PlatformRun {
    float x, y, z; // the disc's centre at the start
    int axis;      // 0 = x, 1 = y, 2 = z
    float farEnd;  // the other end, as a coordinate on the axis
    double speed;  // units per second
    float spin;    // degrees per second about the vertical
};

inline constexpr float kPlatformRadius = 3.0f;

// The ferry crosses the North Bay at water level between the two landings.
inline constexpr PlatformRun kFerryRun{144.0f, -1.2f, 132.0f, 0, -127.1f, 3.0, 45.0f};
// The lift rises from the water beside Boat Point to height 20.
inline constexpr PlatformRun kLiftRun{-0.77f, 20.0f, -101.62f, 1, -1.2f, 2.5, 0.0f};

// The slide runs at height 18 from beside the top of the lift to x = -104. It goes out and back
// exactly once while the lift goes up and down twice, so the two meet at every second top of
// the lift however long the program runs: its speed comes from the lift's round trip.
inline constexpr double kLiftRoundTrip =
    2.0 * (static_cast<double>(kLiftRun.y) - kLiftRun.farEnd) / kLiftRun.speed;
inline constexpr float kSlideStartX = -6.77f;
inline constexpr float kSlideFarEndX = -104.0f;
inline constexpr PlatformRun kSlideRun{
    kSlideStartX,  18.0f,
    -101.62f,      0,
    kSlideFarEndX, (static_cast<double>(kSlideStartX) - kSlideFarEndX) / kLiftRoundTrip,
    1.0f};
