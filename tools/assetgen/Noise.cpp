/*
 * Deterministic hashing, a sequential generator and gradient, fractal and cellular noise built on
 * them. Each noise value hashes integer lattice coordinates with hashInts, turns the hash into a
 * gradient or a jittered point, and blends or compares the results by the fractional position. The
 * tileable variants wrap lattice indices before hashing, so a cell one period away hashes the same
 * as its twin. Fractal sums call the single-octave functions with doubled frequency and a
 * per-octave seed.
 */
#include "assetgen/Noise.hpp"

#include <cmath>

namespace {

// Integer finaliser: alternating xor-shifts and multiplies let each input bit affect all output
// bits.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

int wrap(int i, int period) {
    if (period <= 0)
        return i;
    // C++ % keeps the sign of i, hence the correction: wrap(-1, 4) = 3, wrap(5, 4) = 1.
    int r = i % period;
    return r < 0 ? r + period : r;
}

float fade(float t) {
    // 6t^5 - 15t^4 + 10t^3: 0 at t=0, 1 at t=1, with zero first and second derivatives at both
    // ends, so adjacent cells join smoothly.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float gradient2(std::uint32_t h, float dx, float dy) {
    // A hashed direction on the unit circle, dotted with the offset from the corner.
    float angle = hashToUnit(h) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

float gradient3(std::uint32_t h, float dx, float dy, float dz) {
    // The twelve directions each have two nonzero components of ±1, pairing every two of the three
    // axes.
    switch (h % 12) {
    case 0:
        return dx + dy;
    case 1:
        return -dx + dy;
    case 2:
        return dx - dy;
    case 3:
        return -dx - dy;
    case 4:
        return dx + dz;
    case 5:
        return -dx + dz;
    case 6:
        return dx - dz;
    case 7:
        return -dx - dz;
    case 8:
        return dy + dz;
    case 9:
        return -dy + dz;
    case 10:
        return dy - dz;
    default:
        return -dy - dz;
    }
}

} // namespace

std::uint32_t hashInts(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
    // Each coordinate enters through its own mix round, with y and z scaled by different constants
    // first, so swapping coordinates changes the hash.
    std::uint32_t h = mix(seed ^ 0x9e3779b9U);
    h = mix(h ^ static_cast<std::uint32_t>(x));
    h = mix(h ^ static_cast<std::uint32_t>(y) * 0x85ebca6bU);
    h = mix(h ^ static_cast<std::uint32_t>(z) * 0xc2b2ae35U);
    return h;
}

float hashToUnit(std::uint32_t h) {
    // Keeps the top 24 bits, which a float holds exactly; the largest hash gives 16777215 /
    // 16777216, never 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

std::uint32_t Rng::next() {
    state += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z >> 32);
}

float Rng::uniform() {
    return hashToUnit(next());
}

float Rng::range(float low, float high) {
    return low + (high - low) * uniform();
}

int Rng::below(int n) {
    // Requires n > 0.
    return static_cast<int>(next() % static_cast<std::uint32_t>(n));
}

float gradientNoise2(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float dx = x - fx, dy = y - fy;
    // Offsets dx, dy come from the unwrapped position while only the hashed indices wrap: x = 3.25
    // with period 4 gives corners 3 and 0.
    int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    float n00 = gradient2(hashInts(x0, y0, 0, seed), dx, dy);
    float n10 = gradient2(hashInts(x1, y0, 0, seed), dx - 1.0f, dy);
    float n01 = gradient2(hashInts(x0, y1, 0, seed), dx, dy - 1.0f);
    float n11 = gradient2(hashInts(x1, y1, 0, seed), dx - 1.0f, dy - 1.0f);
    float u = fade(dx), v = fade(dy);
    // The 1.41 factor stretches the blended dot products to about [-1, 1].
    return 1.41f * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

float gradientNoise3(float x, float y, float z, std::uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    float dx = x - fx, dy = y - fy, dz = z - fz;
    float corners[8];
    for (int c = 0; c < 8; ++c) {
        // Bit 0 of c selects the x corner, bit 1 y, bit 2 z, matching the pairs lerped below.
        int ox = c & 1, oy = (c >> 1) & 1, oz = (c >> 2) & 1;
        corners[c] = gradient3(hashInts(ix + ox, iy + oy, iz + oz, seed), dx - ox, dy - oy, dz - oz);
    }
    float u = fade(dx), v = fade(dy), w = fade(dz);
    float a = lerp(lerp(corners[0], corners[1], u), lerp(corners[2], corners[3], u), v);
    float b = lerp(lerp(corners[4], corners[5], u), lerp(corners[6], corners[7], u), v);
    return lerp(a, b, w);
}

float tileableFbm(float u, float v, int baseCells, int octaves, float gain, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        // The period equals this octave's cell count, so each octave tiles over u, v in [0, 1).
        // With baseCells 4, three octaves and gain 0.5: cells 4, 8, 16, weights 1, 0.5, 0.25,
        // divided by 1.75.
        sum += amplitude * gradientNoise2(u * cells, v * cells, cells, cells, seed + 101u * o);
        norm += amplitude;
        amplitude *= gain;
        cells *= 2;
    }
    return sum / norm;
}

float fbm2(float x, float y, int octaves, float gain, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // Periods of 0 turn off wrapping.
        sum += amplitude * gradientNoise2(x * frequency, y * frequency, 0, 0, seed + 101u * o);
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
    }
    return sum / norm;
}

float fbm3(float x, float y, float z, int octaves, float gain, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * gradientNoise3(x * frequency, y * frequency, z * frequency, seed + 101u * o);
        norm += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
    }
    return sum / norm;
}

CellSample tileableCells(float u, float v, int cells, float jitter, std::uint32_t seed) {
    float x = u * cells, y = v * cells;
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    CellSample best{1e9f, 1e9f, 0};
    // Searches a 5 x 5 block of cells, since a jittered point may lie outside its own cell.
    for (int oy = -2; oy <= 2; ++oy) {
        for (int ox = -2; ox <= 2; ++ox) {
            int gx = cx + ox, gy = cy + oy;
            // Hashing wrapped indices while placing the point at unwrapped gx, gy copies edge
            // points across the border, so distances match on both sides.
            std::uint32_t h = hashInts(wrap(gx, cells), wrap(gy, cells), 7, seed);
            float px = gx + 0.5f + jitter * (hashToUnit(h) - 0.5f);
            float py = gy + 0.5f + jitter * (hashToUnit(mix(h)) - 0.5f);
            float d = std::hypot(px - x, py - y);
            // A new nearest point demotes the previous one to f2; the 1e9 sentinels are replaced
            // by the first points seen.
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.cellId = h;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    }
    return best;
}
