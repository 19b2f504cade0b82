#pragma once

#include <string>

// The player's crate, the coin and the rowing boat, each an OBJ with MTL and textures in
// its own folder under models/.
void writeCrate(const std::string& root);
void writeCoin(const std::string& root);
void writeBoat(const std::string& root);
