#pragma once

#include "preview/Picture.hpp"

#include <string>

// A small map of the island drawn from the generated height and blend maps, with the
// game's places marked: x to the right, z upwards (the North Bay at the top).
Picture drawIslandMap(const std::string& runtimeRoot, int size);
void writeIslandMap(const std::string& runtimeRoot, const std::string& path, int size);
