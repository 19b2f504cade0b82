#pragma once

// How many lights of each kind the lit programs' uniform arrays hold: the moon, the two lamps at
// the start and one spot light per eye (eleven trees). The build reads these three lines to size
// the arrays of the shaders, so the shaders and the game cannot disagree; keep each on one line
// as it stands. A light made beyond its array's size is reported at start-up, since it would
// light nothing.
constexpr int directionalLightSlots = 1;
constexpr int pointLightSlots = 2;
constexpr int spotLightSlots = 11;

// The lit programs keep one bit per spot light in an int while they pick the cones that reach
// a fragment.
static_assert(spotLightSlots <= 31, "one bit per spot light in a GLSL int");
