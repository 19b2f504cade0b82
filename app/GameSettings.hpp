#pragma once

#include "app/Settings.hpp"

#include <string>
#include <vector>

// The settings file and the game: what the file says is put into the game state at start-up,
// every change the player makes (menu, sound keys, full-screen, the window's size) is saved
// once it has settled, and at the end of the run. Nothing is read or written without
// game.settingsPath (the game library, tests and tools).

// A second after the latest change, the settings are saved (off the frame).
constexpr double kSettingsSettleSeconds = 1.0;

struct SettingsLoad {
    bool found = false;               // a settings file is there: not the first run
    std::vector<std::string> reports; // one line each: the file, the line and why it was skipped
};
// Removes what a killed save left beside the file, reads it and puts it into the game state.
SettingsLoad loadGameSettings();

// The game state's settings as the file keeps them.
Settings settingsOfGame();

// The player changed a setting: it is saved once no other change followed for a second.
void settingsChanged();
// Hands the settings to the saving thread once they have settled; called between frames and
// while paused. Reports a save that failed (once per run).
void saveSettingsWhenSettled();
// Seconds until the settled settings are due to be saved; 0 when nothing waits.
double secondsUntilSettingsSave();
// Saves what has changed at once and waits until the file is written: the end of the run.
void saveSettingsNow();

// The settings in effect, one key=value line each, after a line naming the file they came
// from; what the command line gives for this run is said in a last line.
std::string settingsInEffect();
