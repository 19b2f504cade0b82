#pragma once

#include <string>
#include <vector>

struct GameState;

// What the program does after reading its command line.
enum class LaunchAction {
    Play,          // start the game
    PrintUsage,    // --help: print usageText() and end with status 0
    PrintVersion,  // --version: print versionText() and end with status 0
    PrintSettings, // --settings: print the settings in effect and end with status 0, no window
    Refuse,        // an option it does not know, or one without its value: print the message, status 2
};

struct Launch {
    LaunchAction action = LaunchAction::Play;
    // One line: why it refuses, or, playing, a word on the arguments it could not use.
    std::string message;
};

// Options ("--name" or "--name value", and -h and -v) may stand before the five arguments:
// width, height, title, fps and the full-screen flag. What they set overrides the settings
// file for this run only (state.settingsOverridden says which). With fewer than five arguments all are
// ignored (and the launch says so); an unreadable number takes its fallback value.
Launch readCommandLine(int argc, const char* const* argv, GameState& state);

// An option as the help texts name it: value is empty for one that takes none; summary is a
// few words for the F1 page, help the whole story for --help and the manual page.
struct CommandLineOption {
    std::string name;
    std::string value;
    std::string summary;
    std::string help;
};
std::vector<CommandLineOption> commandLineOptions();

// The usage, the options, then the keys and how to play (app/HelpSource), at most 80 columns.
std::string usageText();
std::string versionText();
