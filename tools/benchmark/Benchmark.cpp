// Developer tool: starts the game in a window, runs frames at the start with a set clock, and
// prints how long start-up and each pass of a frame take, and the triangles a frame draws.
//
//   umbra-benchmark [width height [frames]]
//
// Defaults: 1280 x 720, 10 measured frames after 3 warm-up frames. Every pass is timed with
// glFinish before and after it. Run it from bin/, where the game's asset paths resolve.

#include "app/Frame.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameState.hpp"
#include "app/Startup.hpp"
#include "tools/driver/GameDriver.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int warmUpFrames = 3;
constexpr const char* passNames[framePassCount] = {"reflection", "refraction", "shadow", "screen", "HUD"};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double sum = 0.0;
    double low = 1e300;
    double high = 0.0;
    int count = 0;

    void add(double value) {
        sum += value;
        low = std::min(low, value);
        high = std::max(high, value);
        ++count;
    }
    void print(const char* name) const {
        std::printf("  %-12s %9.2f %9.2f %9.2f\n", name, sum / count, low, high);
    }
};

// One frame a thirtieth of a second after the last, finished before the clock stops.
double timedFrame(GameDriver& driver) {
    frameProfile.seconds = {};
    frameProfile.runs = {};
    const Clock::time_point start = Clock::now();
    driver.step();
    glFinish();
    return millisecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    game.screenWidth = argc > 2 ? std::atoi(argv[1]) : 1280;
    game.screenHeight = argc > 2 ? std::atoi(argv[2]) : 720;
    const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    game.fullscreen = false;

    const Clock::time_point startUp = Clock::now();
    initialize();
    glFinish();
    const double startUpMilliseconds = millisecondsSince(startUp);

    GameDriver driver(1.0);
    frameProfile.enabled = true;
    for (int i = 0; i < warmUpFrames; ++i) {
        timedFrame(driver);
    }
    std::vector<Figures> passes(framePassCount);
    Figures wholeFrame;
    for (int i = 0; i < frames; ++i) {
        wholeFrame.add(timedFrame(driver));
        for (int pass = 0; pass < framePassCount; ++pass) {
            if (frameProfile.runs[pass] > 0) {
                passes[pass].add(frameProfile.seconds[pass] * 1000.0);
            }
        }
    }

    std::printf("Umbra Crate benchmark: %d x %d, %d frames after %d warm-up frames\n", game.screenWidth,
                game.screenHeight, frames, warmUpFrames);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("start-up: %.1f ms\n", startUpMilliseconds);
    std::printf("per frame, ms:   mean       min       max\n");
    for (int pass = 0; pass < framePassCount; ++pass) {
        if (passes[pass].count > 0) {
            passes[pass].print(passNames[pass]);
        } else {
            std::printf("  %-12s not drawn in this build\n", passNames[pass]);
        }
    }
    wholeFrame.print("whole frame");
    std::printf("triangles per frame: %u\n", frameProfile.triangles);

    shutdown();
    return 0;
}
