#include "app/CommandLine.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Startup.hpp"

#include <iostream>

int main(int argc, char** argv) {
    const Launch launch = readCommandLine(argc, argv, game);
    switch (launch.action) {
    case LaunchAction::PrintUsage:
        std::cout << usageText();
        return 0;
    case LaunchAction::PrintVersion:
        std::cout << versionText();
        return 0;
    case LaunchAction::Refuse:
        std::cerr << launch.message << std::endl;
        return 2;
    case LaunchAction::Play:
        break;
    }
    initialize();
    runFrameLoop();
    shutdown();
    return 0;
}
