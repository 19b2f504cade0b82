#include "app/FrameProfile.hpp"

#include <GL/glew.h>

#include <chrono>

FrameProfile frameProfile;

namespace {

std::chrono::steady_clock::time_point passStart;

} // namespace

void beginPassTiming() {
    if (!frameProfile.enabled) {
        return;
    }
    glFinish();
    passStart = std::chrono::steady_clock::now();
}

void endPassTiming(FramePass pass) {
    if (!frameProfile.enabled) {
        return;
    }
    glFinish();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - passStart;
    const auto index = static_cast<size_t>(pass);
    frameProfile.seconds[index] += elapsed.count();
    ++frameProfile.runs[index];
}
