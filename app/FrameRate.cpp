#include "app/FrameRate.hpp"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kWindowSeconds = 1.0;

} // namespace

void FrameRate::frameEnded(double time) {
    if (count == kCapacity) {
        oldest = (oldest + 1) % kCapacity;
        --count;
        spannedASecond = true; // so many frames are more than a second's worth of frames shown
    }
    ends[(oldest + count) % kCapacity] = time;
    ++count;
    // Keep one frame end at or before the window's start: the first frame in the window counts
    // from it.
    while (count > 2 && at(1) <= time - kWindowSeconds) {
        oldest = (oldest + 1) % kCapacity;
        --count;
    }
    if (count >= 2 && time - at(0) >= kWindowSeconds) {
        spannedASecond = true;
    }
}

bool FrameRate::known() const {
    return spannedASecond && count >= 2 && at(count - 1) > at(0);
}

double FrameRate::perSecond() const {
    if (!known()) {
        return 0.0;
    }
    return static_cast<double>(count - 1) / (at(count - 1) - at(0));
}

void FrameRate::format(double perSecond, char* text, std::size_t size) {
    if (perSecond < 9.95) {
        std::snprintf(text, size, "%.1f", perSecond);
    } else {
        std::snprintf(text, size, "%.0f", std::round(perSecond));
    }
}
