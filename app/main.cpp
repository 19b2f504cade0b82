#include "app/CommandLine.hpp"
#include "app/DesktopStartup.hpp"
#include "app/Frame.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Hints.hpp"
#include "app/Menu.hpp"
#include "app/Pause.hpp"
#include "app/SoundControls.hpp"
#include "app/Startup.hpp"
#include "app/StartupWatch.hpp"
#include "app/Window.hpp"

#include <iostream>

int main(int argc, char** argv) {
    // What the command line asks for decides first; the settings are read only for a game
    // (or to print them).
    GameState asked;
    const Launch launch = readCommandLine(argc, argv, asked);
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
    case LaunchAction::PrintSettings:
    case LaunchAction::Play:
        break;
    }
    // The game as a player starts it keeps its frame rate and remembers its settings; the game
    // library by itself (tests, tools) draws the full picture, keeps the full volume and reads
    // and writes nothing.
    game.autoQuality = true;
    game.settingsPath = settingsFilePath();
    const SettingsLoad settings = loadGameSettings();
    loadHintMemory();
    // The command line overrides the file for this run.
    readCommandLine(argc, argv, game);
    if (launch.action == LaunchAction::PrintSettings) {
        for (const std::string& report : settings.reports) {
            std::cout << "# " << report << "\n";
        }
        std::cout << settingsInEffect();
        return 0;
    }
    if (!launch.message.empty()) {
        std::cerr << launch.message << std::endl;
    }
    for (const std::string& report : settings.reports) {
        std::cout << report << std::endl;
    }
    initialize();
    announceStartupDone(game.window->handle);
    if (!settings.found && !game.settingsPath.empty()) {
        // The first run: one frame to show the island behind the choice, then the choice.
        runFrame();
        openFirstRunChoice();
    }
    // The player went to another window while the game was loading.
    if (focusGoneDuringStartup()) {
        pauseGame();
    }
    runFrameLoop();
    shutdown();
    return 0;
}
