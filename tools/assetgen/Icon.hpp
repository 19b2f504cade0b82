#pragma once

#include <string>

// The application icon for desktop menus, "icons/umbra-crate.png" (256 x 256 RGBA): the crate
// caught in an eye's cone of light on a night hill, on a rounded tile.
void writeIcon(const std::string& root);
