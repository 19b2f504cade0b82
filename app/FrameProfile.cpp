/*
 * Accumulates timings of the frame's passes and the start-up steps into the global frameProfile,
 * only while it is enabled. Each begin/end pair shares one start time held in this file, so calls
 * must alternate and cannot nest.
 */
#include "app/FrameProfile.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <ctime>

FrameProfile frameProfile;

namespace {

std::chrono::steady_clock::time_point passStart;
double passCpuStart = 0.0;
std::chrono::steady_clock::time_point stepStart;

// Before the window exists there is no context to wait for.
void finishGl() {
    if (glfwGetCurrentContext() != nullptr) {
        glFinish();
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

} // namespace

double processCpuSeconds() {
    timespec now{};
    // Example: 2 s and 500000000 ns give 2.5 CPU seconds.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void beginPassTiming() {
    if (!frameProfile.enabled) {
        return;
    }
    // Queued GL work from earlier is finished first, so it is not charged to this pass.
    glFinish();
    passStart = std::chrono::steady_clock::now();
    passCpuStart = processCpuSeconds();
}

void endPassTiming(FramePass pass) {
    if (!frameProfile.enabled) {
        return;
    }
    glFinish();
    const auto index = static_cast<size_t>(pass);
    frameProfile.seconds[index] += secondsSince(passStart);
    frameProfile.cpuSeconds[index] += processCpuSeconds() - passCpuStart;
    ++frameProfile.runs[index];
}

void beginStartupTiming() {
    if (!frameProfile.enabled) {
        return;
    }
    finishGl();
    stepStart = std::chrono::steady_clock::now();
}

void endStartupTiming(StartupStep step) {
    if (!frameProfile.enabled) {
        return;
    }
    finishGl();
    // Start-up steps record wall-clock seconds only, with no CPU time or run count.
    frameProfile.startupSeconds[static_cast<size_t>(step)] += secondsSince(stepStart);
}
