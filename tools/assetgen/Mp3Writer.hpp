#pragma once

#include <string>
#include <vector>

// Encodes 44.1 kHz audio (one or two channels, samples in [-1, 1]) with libmp3lame and
// writes the LAME/Info tag back into the first frame, so that decoders can trim the
// encoder's delay and padding and a loop plays without a gap. No ID3 tag is written.
void writeMp3(const std::string& path, const std::vector<std::vector<float>>& channels, int kbps);
