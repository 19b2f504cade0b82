#pragma once

#include <array>
#include <type_traits>

// Optional timing of the start-up steps and of the frame's passes, for the benchmark tool. Off
// in the game: a step or a pass then runs exactly as it would without it.
enum class FramePass { Reflection, Refraction, Shadow, Screen, Hud };
constexpr int framePassCount = 5;

enum class StartupStep {
    Window,
    Shaders,
    Targets,
    Lights,
    Models,
    World,
    Player,
    Camera,
    Sky,
    Sound,
    ShadowMap,
    Text,
    GlState
};
constexpr int startupStepCount = 13;

struct FrameProfile {
    bool enabled = false;
    // Summed until the caller clears them: wall-clock seconds per pass, the CPU seconds of
    // the whole process (every thread, the driver's included) and how often each ran.
    std::array<double, framePassCount> seconds{};
    std::array<double, framePassCount> cpuSeconds{};
    std::array<int, framePassCount> runs{};
    unsigned int triangles = 0; // of the latest frame
    std::array<double, startupStepCount> startupSeconds{};
};

extern FrameProfile frameProfile;

// CPU seconds used so far by every thread of the process.
double processCpuSeconds();

// While profiling, the GL finishes its work before and after a pass, so that the time
// measured is the pass's own.
void beginPassTiming();
void endPassTiming(FramePass pass);
void beginStartupTiming();
void endStartupTiming(StartupStep step);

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

template <typename Step> void measureStartupStep(StartupStep step, Step run) {
    beginStartupTiming();
    run();
    endStartupTiming(step);
}
