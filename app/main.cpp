#include "app/CommandLine.hpp"
#include "app/Frame.hpp"
#include "app/GameState.hpp"
#include "app/Hints.hpp"
#include "app/Settings.hpp"
#include "app/SoundControls.hpp"
#include "app/Startup.hpp"

#include <iostream>

int main(int argc, char** argv) {
    // The game as a player starts it keeps its frame rate; the game library draws the full
    // picture unless asked.
    game.autoQuality = true;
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
        if (!launch.message.empty()) {
            std::cerr << launch.message << std::endl;
        }
        break;
    }
    // The game as a player starts it remembers the sound level; the game library by itself
    // (tests, tools) keeps the full volume.
    game.settingsPath = settingsFilePath();
    loadSoundSettings();
    loadHintMemory();
    initialize();
    runFrameLoop();
    shutdown();
    return 0;
}
