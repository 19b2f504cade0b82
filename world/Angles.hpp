#pragma once

// Rotations are given in degrees and kept in radians.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;
