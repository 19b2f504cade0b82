#pragma once

#include <string>

// The cartoon glove beside the crate and the watching eyeball that hangs from the trees.
void writeHand(const std::string& root);
void writeEyeball(const std::string& root);
