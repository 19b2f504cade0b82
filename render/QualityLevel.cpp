#include "render/QualityLevel.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Level {
    const char* name;
    QualitySettings settings;
};

// Measured at 1280 x 720 on two cores in software (umbra-benchmark --levels; README): high
// gives up the sea's sharpness and the shadows' finest texels, medium draws the scene at half
// the window's size, low at 0.3 of it with the ground from every other vertex; each level below
// high keeps the coins, eyes and grass out of the sea's mirror images and the grass nearby only.
// Low gives up besides what costs most of its pixels' time: the shadow's soft taps, the ground's
// coarse reads, the sea's targets at every frame, and half the trees' and eyes' segments.
const std::array<Level, kQualityLevelCount> kLevels = {{
    {"full", {0.0f, 1.0f, 4096, 16, false, false, 0.0f, false, 0.0f, false, false, false, false, false}},
    {"high", {0.5f, 1.0f, 2048, 8, true, false, 0.0f, false, 16.0f, true, false, false, false, false}},
    {"medium", {0.25f, 0.5f, 2048, 8, true, false, 80.0f, true, 16.0f, true, false, false, false, false}},
    {"low", {0.125f, 0.3f, 1024, 4, true, true, 50.0f, true, 16.0f, true, true, true, true, true}},
}};

} // namespace

QualitySettings qualitySettings(QualityLevel level) {
    return kLevels[static_cast<size_t>(level)].settings;
}

float budgetScale(QualityLevel level, float scale, int windowWidth, int windowHeight) {
    if (level == QualityLevel::Full || level == QualityLevel::High || windowWidth <= 0 || windowHeight <= 0) {
        return scale;
    }
    const double budgetArea = static_cast<double>(kBudgetWindowWidth) * kBudgetWindowHeight;
    const double windowArea = static_cast<double>(windowWidth) * windowHeight;
    return static_cast<float>(std::min(1.0, scale * std::sqrt(std::min(1.0, budgetArea / windowArea))));
}

const char* qualityName(QualityLevel level) {
    return kLevels[static_cast<size_t>(level)].name;
}

bool qualityLevelNamed(const std::string& name, QualityLevel& level) {
    for (size_t i = 0; i < kLevels.size(); ++i) {
        if (name == kLevels[i].name) {
            level = static_cast<QualityLevel>(i);
            return true;
        }
    }
    return false;
}

QualityLevel lowerQuality(QualityLevel level) {
    const int next = static_cast<int>(level) + 1;
    return next < kQualityLevelCount ? static_cast<QualityLevel>(next) : level;
}

QualityLevel higherQuality(QualityLevel level) {
    const int next = static_cast<int>(level) - 1;
    return next >= 0 ? static_cast<QualityLevel>(next) : level;
}
