#pragma once

#include <cstdint>

// Deterministic pseudo-random numbers and noise. Every asset is a pure function of fixed
// seeds, so two runs of the generator write the same bytes.

std::uint32_t hashInts(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed);
// Uniform in [0, 1).
float hashToUnit(std::uint32_t h);

// A small sequential generator (splitmix64).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}
    std::uint32_t next();
    float uniform();                    // [0, 1)
    float range(float low, float high); // [low, high)
    int below(int n);                   // 0 .. n - 1

private:
    std::uint64_t state;
};

// Gradient noise in about [-1, 1]. With a period p > 0 the lattice wraps every p cells in
// that axis, which makes the noise tile over [0, p).
float gradientNoise2(float x, float y, int periodX, int periodY, std::uint32_t seed);
float gradientNoise3(float x, float y, float z, std::uint32_t seed);

// Fractal sums of octaves. The tileable variant takes texture coordinates u, v in [0, 1)
// and a base frequency in cells per tile; each octave doubles it, so every octave tiles.
float tileableFbm(float u, float v, int baseCells, int octaves, float gain, std::uint32_t seed);
float fbm2(float x, float y, int octaves, float gain, std::uint32_t seed);
float fbm3(float x, float y, float z, int octaves, float gain, std::uint32_t seed);

// Cellular noise over a tiling grid of cells with one jittered feature point each: f1 and
// f2 are the distances (in cells) to the nearest and second-nearest points, cellId a hash
// of the nearest cell.
struct CellSample {
    float f1;
    float f2;
    std::uint32_t cellId;
};
CellSample tileableCells(float u, float v, int cells, float jitter, std::uint32_t seed);
