#include "app/CommandLine.hpp"

#include "app/GameState.hpp"

#include <sstream>

namespace {

template <typename T> T readOr(const char* text, T fallback) {
    std::istringstream stream(text);
    T value{};
    if (stream >> value) {
        return value;
    }
    return fallback;
}

} // namespace

void readCommandLine(int argc, const char* const* argv, GameState& state) {
    if (argc < 6) {
        return;
    }
    state.screenWidth = readOr(argv[1], 0);
    state.screenHeight = readOr(argv[2], 0);
    state.fps = readOr(argv[4], 60);
    state.fullscreen = readOr(argv[5], true);
    state.windowTitle = argv[3];
}
