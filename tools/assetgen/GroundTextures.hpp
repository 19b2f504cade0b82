#pragma once

#include <string>

// The four tileable ground textures of the terrain (512 x 512 RGB JPEG): sand, path (also
// the moving platforms' texture), dirt and grass.
void writeGroundTextures(const std::string& root);
