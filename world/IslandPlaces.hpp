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

// Coins 1 to 7 hover one unit above the ground; coins 8 to 10 are up on the lift and the slide.
inline constexpr GroundPoint kGroundCoinPlaces[] = {
    {180, 30}, {187, 4}, {115, -74}, {84, -165}, {-59, -159}, {-139, -14}, {-180, 80},
};
