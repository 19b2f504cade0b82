#pragma once

#include <array>
#include <type_traits>

// Optional timing of the frame's passes, for the benchmark tool. Off in the game: a pass then
// runs exactly as it would without it.
enum class FramePass { Reflection, Refraction, Shadow, Screen, Hud };
constexpr int framePassCount = 5;

struct FrameProfile {
    bool enabled = false;
    // Summed until the caller clears them: seconds per pass and how often each ran.
    std::array<double, framePassCount> seconds{};
    std::array<int, framePassCount> runs{};
    unsigned int triangles = 0; // of the latest frame
};

extern FrameProfile frameProfile;

// While profiling, the GL finishes its work before and after a pass, so that the time
// measured is the pass's own.
void beginPassTiming();
void endPassTiming(FramePass pass);

template <typename Pass> auto measurePass(FramePass pass, Pass draw) {
    beginPassTiming();
    if constexpr (std::is_void_v<decltype(draw())>) {
        draw();
        endPassTiming(pass);
    } else {
        auto result = draw();
        endPassTiming(pass);
        return result;
    }
}
