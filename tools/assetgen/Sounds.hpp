#pragma once

#include <string>
#include <vector>

constexpr int soundRate = 44100;
constexpr int musicLoopSeconds = 48;
constexpr double sirenSeconds = 3.0;
constexpr double pickupSeconds = 0.4;

// Calm, mysterious night music: a slow pad of six chords, a low drone, a sparse bell melody
// with echoes, wind, all in a room reverb. Everything wraps around the loop's end (notes
// that ring past it sound at its start, oscillators run whole cycles per loop), so the
// loop repeats without a click. Returns left and right.
std::vector<std::vector<float>> synthesiseMusic();
// A wailing alarm siren with short fades at both ends (mono).
std::vector<float> synthesiseSiren();
// The chime of a coin taken: two short rising bell notes, gone within the sound (mono).
std::vector<float> synthesisePickup();
void writeSounds(const std::string& root);
