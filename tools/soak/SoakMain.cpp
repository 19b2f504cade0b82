// Plays thousands of games in a row in the real game (drowning, an eye, a win, and round
// again), each through its restart, and prints the heap in use and the resident set as they go:
//   cd build/bin && ./umbra-soak [restarts]
#include "app/GameState.hpp"
#include "app/Startup.hpp"
#include "app/Window.hpp"
#include "tools/driver/GameDriver.hpp"
#include "tools/driver/WindowedGame.hpp"
#include "tools/soak/RestartSoak.hpp"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Reports at restarts 1 and 10, then at each multiple of the largest power of ten not above the
// restart, and at every thousandth. For 250 the step grows from 10 to 100, and 250 % 100 is 50, so
// nothing is printed. For 300 a row is printed.
bool reportAt(int restart) {
    if (restart <= 10) {
        return restart == 1 || restart == 10;
    }
    int step = 10;
    while (step * 10 <= restart) {
        step *= 10;
    }
    return restart % step == 0 || restart % 1000 == 0;
}

double kibibytes(std::size_t bytes) {
    return static_cast<double>(bytes) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    // The soak defaults to 5000 games. std::atoi gives 0 for text that is not a number, and the
    // check below turns that into the usage message and exit code 2.
    const int restarts = argc > 1 ? std::atoi(argv[1]) : 5000;
    if (restarts <= 0) {
        std::fprintf(stderr, "usage: umbra-soak [restarts]\n");
        return 2;
    }
    startWindowedGame(320, 240);
    // Removing the cursor callback keeps the host's mouse movements over the window from reaching
    // the game during the soak.
    glfwSetCursorPosCallback(game.window->handle, nullptr);
    GameDriver driver(1.0);
    driver.stepHeadless();

    std::printf("%9s %16s %16s %10s\n", "restarts", "heap in use", "resident", "seconds");
    // A baseline row for restart 0, taken before any game is played.
    std::printf("%9d %12.0f KiB %12.0f KiB %10.1f\n", 0, kibibytes(heapInUse()), kibibytes(residentBytes()),
                0.0);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (int n = 0; n < restarts; ++n) {
        const std::string fault = playToRestart(driver, nthEnd(n));
        // Entity constructors and the destructor keep objectsTotal equal to the live entities.
        // After each restart it must be back at 56, with 10 coins, or the restart lost or leaked
        // objects. The first failure ends the soak with status 1.
        if (!fault.empty() || game.statistics.objectsTotal != 56 || game.coins.size() != 10) {
            std::fprintf(stderr, "restart %d: %s (objects %d, coins %zu)\n", n + 1,
                         fault.empty() ? "wrong counts" : fault.c_str(), game.statistics.objectsTotal,
                         game.coins.size());
            status = 1;
            break;
        }
        if (reportAt(n + 1)) {
            // Time is measured from the loop's start, so window startup is not counted.
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            std::printf("%9d %12.0f KiB %12.0f KiB %10.1f\n", n + 1, kibibytes(heapInUse()),
                        kibibytes(residentBytes()), elapsed.count());
            // Flushing makes each row appear at once, even when the output goes to a pipe or a
            // file.
            std::fflush(stdout);
        }
    }
    shutdown();
    return status;
}
