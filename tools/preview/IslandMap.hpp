#pragma once

#include "preview/Picture.hpp"

#include <string>
#include <vector>

// A small map of the island drawn from the generated height and blend maps, with the
// game's places marked: x to the right, z upwards (the North Bay at the top).
Picture drawIslandMap(const std::string& runtimeRoot, int size);
// The map written for the README: drawn as above, with the places named that the text names.
void writeIslandMap(const std::string& runtimeRoot, const std::string& path, int size);

// Where a point of the ground (world x, z) lies on a map of `size` pixels.
glm::vec2 islandMapPixel(float x, float z, int size);

// A place marked on the map with a dot of its colour.
struct MapMark {
    glm::vec2 centre;
    float radius;
    glm::vec3 colour;
};
std::vector<MapMark> islandMapMarks(int size);
