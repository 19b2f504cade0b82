/*
 * Synthesises the music loop and two short effects into sample buffers and writes them as MP3
 * files under sounds. The music is built in a Stereo pair of loop-length buffers whose add wraps
 * indices, so the pad, drone, bells and wind can run past the loop end and fall back into its
 * start. A reverb then runs over each channel, the dry and wet signals are mixed, and the mix is
 * scaled to a fixed peak. The siren and pickup are single-channel buffers generated sample by
 * sample and normalised the same way. Every oscillator reads sin from one interpolated table
 * through sine.
 */
#include "assetgen/Sounds.hpp"

#include "assetgen/Mp3Writer.hpp"
#include "assetgen/Noise.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr int loopSamples = musicLoopSeconds * soundRate;

// sin(2 pi x) from a table, x in cycles.
float sine(double cycles) {
    // 8193 entries so that table[i + 1] exists for i up to 8191, the largest index that a phase
    // below 1 can give.
    static const std::vector<float> table = [] {
        std::vector<float> t(8193);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(twoPi * i / 8192.0));
        return t;
    }();
    // Only the fractional part of cycles is used, so callers can pass an unbounded running phase
    // such as f * t.
    double x = (cycles - std::floor(cycles)) * 8192.0;
    size_t i = static_cast<size_t>(x);
    float f = static_cast<float>(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

double midiFrequency(int note) {
    // Equal-tempered pitch with note 69 at 440 Hz; for example, note 38 gives 440 · 2^(-31/12) ≈
    // 73.4 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The nearest frequency that runs a whole number of cycles in the loop.
double wholeCyclesPerLoop(double frequency) {
    // Rounding the cycle count makes a sine at this frequency end the loop at the phase it started
    // with, so the loop repeats without a click.
    return std::round(frequency * musicLoopSeconds) / musicLoopSeconds;
}

struct Stereo {
    std::vector<float> left = std::vector<float>(loopSamples, 0.0f);
    std::vector<float> right = std::vector<float>(loopSamples, 0.0f);

    void add(long sample, float value, float pan) {
        // Wraps any index, including a negative one, into the loop, so a sound that runs past the
        // end continues from the start.
        long i = ((sample % loopSamples) + loopSamples) % loopSamples;
        // Equal-power panning: pan -1 sends everything left, pan 1 everything right, and pan 0
        // gives each side sqrt(0.5) ≈ 0.71 of the value.
        left[i] += value * std::sqrt(0.5f * (1.0f - pan));
        right[i] += value * std::sqrt(0.5f * (1.0f + pan));
    }
};

// One cycle of a soft pad tone: a few harmonics falling off quickly.
std::array<float, 4096> padTable() {
    std::array<float, 4096> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        double phase = twoPi * i / table.size();
        double v = 0.0;
        for (int h = 1; h <= 7; ++h)
            v += std::sin(h * phase) / std::pow(h, 1.7) * (h % 2 ? 1.0 : 0.6);
        table[i] = static_cast<float>(v * 0.6);
    }
    return table;
}

struct Chord {
    double start; // seconds
    std::vector<int> notes;
};

const std::vector<Chord>& chords() {
    static const std::vector<Chord> list{
        {0, {50, 57, 60, 64, 65}},  // D minor 9
        {8, {46, 53, 57, 62}},      // B-flat major 7
        {16, {43, 50, 53, 57, 58}}, // G minor 9
        {24, {41, 48, 52, 57, 59}}, // F major 7 with a sharp 11
        {32, {51, 55, 58, 62}},     // E-flat major 7
        {40, {45, 52, 55, 62}},     // A 7 suspended
    };
    return list;
}

void addPad(Stereo& out) {
    static const std::array<float, 4096> table = padTable();
    // Each chord sounds for 8 seconds, the spacing between chord starts, and then rings through a
    // 3.5 second release that overlaps the next chord.
    const double length = 8.0, attack = 2.5, release = 3.5;
    for (const Chord& chord : chords()) {
        for (size_t v = 0; v < chord.notes.size(); ++v) {
            double f = midiFrequency(chord.notes[v]);
            for (int copy = 0; copy < 3; ++copy) {
                // Each note is played as three copies, detuned by -0.22 percent, 0 and +0.22
                // percent and panned left, centre and right, with alternate notes shifted a
                // further 0.15 to one side.
                double detune = 1.0 + (copy - 1) * 0.0022;
                double phase = 0.25 * copy + 0.1 * v;
                float pan = static_cast<float>((copy - 1) * 0.5 + (v % 2 ? 0.15 : -0.15));
                long first = static_cast<long>(chord.start * soundRate);
                long count = static_cast<long>((length + release) * soundRate);
                for (long i = 0; i < count; ++i) {
                    double t = static_cast<double>(i) / soundRate;
                    double env = std::min(1.0, t / attack);
                    if (t > length)
                        env *= std::exp(-(t - length) / (release * 0.35));
                    // A slow ±15 percent wobble, offset in phase from voice to voice, keeps the
                    // pad moving.
                    env *= 0.85 + 0.15 * sine(0.11 * t + 0.16 * v);
                    env *= std::min(1.0, (length + release - t) / 0.5); // no step where the note ends
                    phase += f * detune / soundRate;
                    phase -= std::floor(phase);
                    // The table size is a power of two, so the mask wraps the index into range.
                    float sample = table[static_cast<size_t>(phase * table.size()) & (table.size() - 1)];
                    // Tails that run past the loop end wrap through add into the loop start.
                    out.add(first + i, static_cast<float>(0.05 * env) * sample, pan);
                }
            }
        }
    }
}

void addDrone(Stereo& out) {
    const double root = wholeCyclesPerLoop(midiFrequency(38)); // D2
    const double fifth = wholeCyclesPerLoop(midiFrequency(45));
    // Three swells per loop, so the level also matches at both ends of the loop.
    const double swell = 3.0 / musicLoopSeconds;
    for (long i = 0; i < loopSamples; ++i) {
        double t = static_cast<double>(i) / soundRate;
        double level = 0.06 + 0.03 * std::sin(twoPi * swell * t);
        // The root, its octave and the fifth all run whole cycles per loop, so the drone joins
        // without a seam.
        double v = sine(root * t) + 0.35 * sine(2 * root * t) + 0.25 * sine(fifth * t);
        out.add(i, static_cast<float>(level * v), 0.0f);
    }
}

struct Bell {
    double time;
    int note;
};

// A glassy FM bell with a ping-pong echo.
void addBells(Stereo& out) {
    static const std::vector<Bell> melody{
        {1.0, 74},  {2.0, 77},  {3.5, 76},  {5.0, 72},  {6.0, 69},  {9.0, 74},  {10.0, 77}, {11.5, 81},
        {13.0, 79}, {14.5, 77}, {17.0, 74}, {18.0, 72}, {19.5, 70}, {21.0, 74}, {22.5, 69}, {25.0, 72},
        {26.0, 76}, {27.5, 79}, {29.0, 81}, {30.5, 76}, {33.0, 79}, {34.0, 74}, {35.5, 75}, {37.0, 70},
        {38.5, 74}, {41.0, 76}, {42.0, 73}, {43.5, 69}, {45.0, 67}, {46.5, 69},
    };
    const double echoDelay = 0.75, ringTime = 4.5;
    for (const Bell& bell : melody) {
        double f = midiFrequency(bell.note);
        for (int echo = 0; echo < 4; ++echo) {
            // Each echo is 0.42 times the one before: gains of 0.24, 0.10, 0.042 and 0.018, each
            // delayed another 0.75 seconds and panned centre, left, right, then left.
            double gain = 0.24 * std::pow(0.42, echo);
            float pan = echo == 0 ? 0.0f : (echo % 2 ? -0.6f : 0.6f);
            long first = static_cast<long>((bell.time + echo * echoDelay) * soundRate);
            long count = static_cast<long>(ringTime * soundRate);
            // Per-sample factors: the amplitude decays with a 1.4 second time constant and the
            // modulation index with a 0.5 second one, so the bell starts bright and mellows
            // towards a purer tone.
            const double ring = std::exp(-1.0 / (1.4 * soundRate)), fall = std::exp(-1.0 / (0.5 * soundRate));
            double env = 1.0, index = 2.2;
            for (long i = 0; i < count; ++i) {
                double t = static_cast<double>(i) / soundRate;
                double v =
                    sine(f * t + index / twoPi * sine(3.5 * f * t)) + 0.3 * sine(2.0 * f * t) * index / 2.2;
                // A 4 ms ramp in and a 0.3 second fade before the 4.5 second cut-off avoid clicks.
                double edges = std::min({1.0, t / 0.004, (ringTime - t) / 0.3});
                out.add(first + i, static_cast<float>(gain * env * edges * v), pan);
                env *= ring;
                index *= fall;
            }
        }
    }
}

// Wind: noise through a gentle low-pass, run twice around the loop so that the filter has
// settled into the loop's own repeating state.
void addWind(Stereo& out) {
    Rng rng(1001u);
    std::vector<float> noise(loopSamples);
    for (float& n : noise)
        n = rng.range(-1.0f, 1.0f);
    // Two gusts per loop, a whole number, so the gust level matches across the loop seam.
    const double gust = 2.0 / musicLoopSeconds;
    for (int side = 0; side < 2; ++side) {
        double a = 0.0, b = 0.0;
        for (int pass = 0; pass < 2; ++pass)
            for (long i = 0; i < loopSamples; ++i) {
                // The right channel reads the same noise half a loop later, so the two sides
                // differ without a second noise buffer.
                long k = side ? (i + loopSamples / 2) % loopSamples : i;
                // Two cascaded one-pole low-pass stages, each moving 1.2 percent of the way
                // towards its input per sample.
                a += 0.012 * (noise[k] - a);
                b += 0.012 * (a - b);
                // Only the second pass writes, after the filters have carried their state once
                // around the loop.
                if (pass == 1) {
                    double t = static_cast<double>(i) / soundRate;
                    // The right side's gust is offset by one radian of phase.
                    double level = 0.5 + 0.5 * std::sin(twoPi * gust * t + side);
                    (side ? out.right : out.left)[i] += static_cast<float>(0.9 * b * (0.3 + 0.7 * level));
                }
            }
    }
}

// A small room reverb (parallel combs into all-passes), run over the loop twice so that
// its tail wraps into the start.
std::vector<float> reverb(const std::vector<float>& dry, int offset) {
    // The right channel's offset of 23 lengthens each comb by 23 samples and each all-pass by 11
    // (integer division), so its reverb differs from the left channel's.
    const int combs[4] = {1557 + offset, 1617 + offset, 1491 + offset, 1422 + offset};
    const int allpasses[2] = {225 + offset / 2, 556 + offset / 2};
    std::vector<std::vector<float>> combLines, allLines;
    for (int c : combs)
        combLines.emplace_back(c, 0.0f);
    for (int a : allpasses)
        allLines.emplace_back(a, 0.0f);
    std::vector<size_t> combAt(4, 0), allAt(2, 0);
    std::vector<float> damp(4, 0.0f);
    std::vector<float> wet(dry.size());
    // Delay lines keep their contents from pass to pass, and wet is overwritten on every pass, so
    // only the last pass's output remains, and it already holds the tail from the loop's end.
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < dry.size(); ++i) {
            float in = dry[i] * 0.2f, sum = 0.0f;
            for (int c = 0; c < 4; ++c) {
                float y = combLines[c][combAt[c]];
                // One-pole damping in each comb's feedback (0.6 new, 0.4 old) dulls high
                // frequencies, and the feedback gain of 0.86 sets how long the reverb rings.
                damp[c] = y * 0.6f + damp[c] * 0.4f;
                combLines[c][combAt[c]] = in + damp[c] * 0.86f;
                combAt[c] = (combAt[c] + 1) % combLines[c].size();
                sum += y;
            }
            for (int a = 0; a < 2; ++a) {
                float buffered = allLines[a][allAt[a]];
                allLines[a][allAt[a]] = sum + buffered * 0.5f;
                allAt[a] = (allAt[a] + 1) % allLines[a].size();
                // All-pass stage with gain 0.5: the output is the delayed value minus the input,
                // while the line stores the input plus half the delayed value.
                sum = buffered - sum;
            }
            wet[i] = sum;
        }
    return wet;
}

void normalise(std::vector<std::vector<float>>& channels, float peak) {
    // Starting at 1e-9 keeps the division finite for silent input.
    float highest = 1e-9f;
    for (const std::vector<float>& c : channels)
        for (float v : c)
            highest = std::max(highest, std::fabs(v));
    // All channels share one factor, so the stereo balance is kept: with a highest value of 1.4
    // and a peak of 0.7, every sample is halved.
    for (std::vector<float>& c : channels)
        for (float& v : c)
            v *= peak / highest;
}

} // namespace

std::vector<std::vector<float>> synthesiseMusic() {
    Stereo dry;
    addPad(dry);
    addDrone(dry);
    addBells(dry);
    addWind(dry);
    std::vector<float> wetLeft = reverb(dry.left, 0), wetRight = reverb(dry.right, 23);
    std::vector<std::vector<float>> mix(2, std::vector<float>(loopSamples));
    for (long i = 0; i < loopSamples; ++i) {
        mix[0][i] = dry.left[i] + 0.5f * wetLeft[i];
        mix[1][i] = dry.right[i] + 0.5f * wetRight[i];
    }
    normalise(mix, 0.7f);
    return mix;
}

std::vector<float> synthesiseSiren() {
    const long count = static_cast<long>(sirenSeconds * soundRate);
    const double wail = 1.0; // rises and falls once a second: three whole cycles
    std::vector<float> out(count);
    double phaseLow = 0.0, phaseHigh = 0.0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / soundRate;
        // sweep rises from 0 to 1 and back once per second, so the frequency moves between 620 and
        // 1100 Hz.
        double sweep = 0.5 - 0.5 * std::cos(twoPi * wail * t);
        double f = 620.0 + 480.0 * sweep;
        // Phases are accumulated sample by sample because the frequency keeps changing;
        // multiplying the current frequency by t would not follow the sweep.
        phaseLow += f / soundRate;
        // The second tone is 1.26 times the first, about a major third higher.
        phaseHigh += 1.26 * f / soundRate;
        double v = 0.0;
        for (int h = 1; h <= 9; h += 2) // a rounded square wave
            v += sine(h * phaseLow) / h + 0.5 * sine(h * phaseHigh) / h;
        // A 20 ms fade in and a 150 ms fade out.
        double fade = std::min({1.0, t / 0.02, (sirenSeconds - t) / 0.15});
        // A 12 Hz tremolo of ±15 percent.
        double tremolo = 0.85 + 0.15 * sine(12.0 * t);
        out[i] = static_cast<float>(v * fade * tremolo);
    }
    std::vector<std::vector<float>> one{out};
    normalise(one, 0.8f);
    return one[0];
}

std::vector<float> synthesisePickup() {
    const long count = static_cast<long>(pickupSeconds * soundRate);
    // Two bell-like notes a fourth apart (B5, then E6 a little later), each with a bright
    // attack and a decay that is gone by the end.
    const double notes[2][2] = {{midiFrequency(83), 0.0}, {midiFrequency(88), 0.07}};
    std::vector<float> out(count, 0.0f);
    for (const auto& [frequency, start] : notes) {
        for (long i = 0; i < count; ++i) {
            // Time is measured from each note's own start, and samples before that start are
            // skipped.
            const double t = static_cast<double>(i) / soundRate - start;
            if (t < 0.0)
                continue;
            const double attack = std::min(1.0, t / 0.004);
            // The linear factor reaches zero exactly at the end of the buffer; for the second note
            // it spans the pickupSeconds - 0.07 that remain after its start.
            const double decay = std::exp(-t * 9.0) * std::max(0.0, 1.0 - t / (pickupSeconds - start));
            const double cycles = frequency * t;
            const double v = sine(cycles) + 0.35 * sine(2.0 * cycles) + 0.12 * sine(3.0 * cycles);
            out[i] += static_cast<float>(v * attack * decay);
        }
    }
    std::vector<std::vector<float>> one{out};
    normalise(one, 0.6f);
    return one[0];
}

void writeSounds(const std::string& root) {
    // The music is passed as both of its channels, and each effect as a one-element list holding
    // its single channel.
    writeMp3(root + "/sounds/mysteryMusic2.mp3", synthesiseMusic(), 128);
    writeMp3(root + "/sounds/siren3.mp3", {synthesiseSiren()}, 96);
    writeMp3(root + "/sounds/coin.mp3", {synthesisePickup()}, 96);
}
