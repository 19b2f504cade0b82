#pragma once

#include "tools/autoplay/AutoPlayer.hpp"

#include <string>

// The island map with a run drawn over it: the crate's path, each coin with the time it was
// taken, and the ring of ground each eye's cone can sweep.
void writeRouteMap(const PlayResult& run, const std::string& runtimeRoot, const std::string& path, int size);
