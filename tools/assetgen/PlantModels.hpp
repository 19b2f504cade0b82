#pragma once

#include <string>

// The eye tree and the grass patch.
void writeTree(const std::string& root);
void writeGrass(const std::string& root);
