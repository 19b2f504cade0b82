#pragma once

#include <string>

// One PNG showing every generated texture (tileable ones repeated 2 x 2 so that seams
// show), the height and blend maps, the sky unfolded as a cross, and a lit view of every
// model.
void writeContactSheet(const std::string& runtimeRoot, const std::string& path);
