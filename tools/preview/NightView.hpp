#pragma once

#include "preview/Picture.hpp"

#include <string>

// The island as the player first sees it, lit the way the game lights it at night (a dim
// bluish moonlight from (1, -1, 0), the two camp lights), ray-marched over the height map
// with the blended ground textures, the sea at y = -2 reflecting the sky.
Picture renderNightView(const std::string& runtimeRoot, int width, int height, float yawDegrees);
