#pragma once

#include <string>

// A small map of the island drawn from the generated height and blend maps, with the
// game's places marked: x to the right, z upwards (the North Bay at the top).
void writeIslandMap(const std::string& runtimeRoot, const std::string& path, int size);
