#include "app/CommandLine.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Startup.hpp"

int main(int argc, char** argv) {
    readCommandLine(argc, argv, game);
    initialize();
    runFrameLoop();
    shutdown();
    return 0;
}
