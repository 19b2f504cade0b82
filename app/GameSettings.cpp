/*
 * Links the settings file with the global game state. loadGameSettings copies the file's values
 * into game at start-up, and settingsOfGame builds a Settings back from game. settingsChanged
 * stamps a clock time, and saveSettingsWhenSettled waits for kSettingsSettleSeconds after that
 * time before handing a snapshot to the one function-local SettingsSaver. saveSettingsNow hands
 * over any pending change at once and reports what the saver's finish returns. Every entry point
 * does nothing while game.settingsPath is empty.
 */
#include "app/GameSettings.hpp"

#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/SettingsSaver.hpp"

#include <iostream>
#include <sstream>

namespace {

// Created on first use and kept until the program ends, so every hand-over and both problem
// queries reach the same saver.
SettingsSaver& saver() {
    static SettingsSaver theSaver;
    return theSaver;
}

// An empty string means there is nothing to report.
void reportSaveProblem(const std::string& problem) {
    // Said once: a folder that cannot be written will not become writable on the next change.
    if (!problem.empty() && !game.saving.settingsSaveReported) {
        std::cout << "Settings not saved to " << game.settingsPath << ": " << problem << std::endl;
        game.saving.settingsSaveReported = true;
    }
}

void handOver() {
    // A negative time marks nothing pending, so saveSettingsWhenSettled and
    // secondsUntilSettingsSave stay idle until settingsChanged stamps a new time.
    game.saving.settingsChangedAt = -1.0;
    // The snapshot is taken at hand-over, so it holds every change made while the settings
    // settled.
    saver().save(game.settingsPath, settingsOfGame(), game.settingsOverridden);
}

} // namespace

SettingsLoad loadGameSettings() {
    SettingsLoad load;
    if (game.settingsPath.empty()) {
        return load;
    }
    removeStraySaves(game.settingsPath);
    const SettingsRead read = readSettings(game.settingsPath);
    load.found = read.found;
    for (const std::string& problem : read.problems) {
        const bool lineSkipped = problem.rfind("line ", 0) == 0;
        load.reports.push_back(game.settingsPath + ": " + problem +
                               (lineSkipped ? " (the line is skipped)" : " (the settings are not used)"));
    }
    // The values are copied whether or not a file was found or problems were reported, so whatever
    // read.settings holds is applied.
    const Settings& s = read.settings;
    game.difficulty = s.difficulty;
    // The menu's waiting choice starts equal to the difficulty in play, so nothing is pending.
    game.menu.nextDifficulty = s.difficulty;
    game.autoQuality = s.autoQuality;
    game.quality = s.quality;
    game.fullscreen = s.fullscreen;
    game.startWidth = s.windowWidth;
    game.startHeight = s.windowHeight;
    // Full-screen at the desktop's resolution; the window keeps its remembered size.
    game.screenWidth = s.fullscreen ? 0 : s.windowWidth;
    game.screenHeight = s.fullscreen ? 0 : s.windowHeight;
    game.lookSpeed = s.lookSpeed;
    game.invertLook = s.invertLook;
    game.hideToggles = s.hideToggles;
    game.sound.volumeLevel = s.volume;
    game.sound.muted = s.muted;
    return load;
}

Settings settingsOfGame() {
    Settings s;
    s.hintsDone = game.hints.done;
    // A difficulty chosen in the menu but still waiting for the next game is the one saved, so it
    // survives a run that ends first.
    s.difficulty = game.menu.difficultyChangePending ? game.menu.nextDifficulty : game.difficulty;
    s.autoQuality = game.autoQuality;
    s.quality = game.quality;
    s.fullscreen = game.fullscreen;
    // startWidth and startHeight are saved rather than screenWidth and screenHeight, which loading
    // sets to 0 in full-screen mode.
    s.windowWidth = game.startWidth;
    s.windowHeight = game.startHeight;
    s.lookSpeed = game.lookSpeed;
    s.invertLook = game.invertLook;
    s.hideToggles = game.hideToggles;
    s.volume = game.sound.volumeLevel;
    s.muted = game.sound.muted;
    return s;
}

void settingsChanged() {
    if (!game.settingsPath.empty()) {
        // Each change restarts the wait: three changes 0.3 s apart lead to one save, a second
        // after the last of them.
        game.saving.settingsChangedAt = clockNow();
    }
}

void saveSettingsWhenSettled() {
    if (game.settingsPath.empty()) {
        return;
    }
    // Example: a change at 10.0 is still 0.4 s short at 10.6 and is handed over at 11.0.
    if (game.saving.settingsChangedAt >= 0.0 &&
        clockNow() - game.saving.settingsChangedAt >= kSettingsSettleSeconds) {
        handOver();
    }
    // Asked on every call, even without a hand-over, so a problem from an earlier save still comes
    // out.
    reportSaveProblem(saver().takeProblem());
}

double secondsUntilSettingsSave() {
    if (game.settingsPath.empty() || game.saving.settingsChangedAt < 0.0) {
        return 0.0;
    }
    // Example: a change at 5.0, read at 5.25, gives 0.75. Once the save is overdue the floor keeps
    // the result positive, so 0 means only that nothing waits.
    return std::max(1e-3, kSettingsSettleSeconds - (clockNow() - game.saving.settingsChangedAt));
}

void saveSettingsNow() {
    if (game.settingsPath.empty()) {
        return;
    }
    // Only a pending change is handed over; finish is asked in either case.
    if (game.saving.settingsChangedAt >= 0.0) {
        handOver();
    }
    reportSaveProblem(saver().finish());
}

std::string settingsInEffect() {
    std::ostringstream out;
    if (game.settingsPath.empty()) {
        out << "# settings in effect: the game's defaults (no folder for a settings file)\n";
    } else if (readSettings(game.settingsPath).found) {
        out << "# settings in effect, from " << game.settingsPath << "\n";
    } else {
        out << "# settings in effect: the game's defaults (" << game.settingsPath << " is not there yet)\n";
    }
    const Settings s = settingsOfGame();
    // The window's size in effect: the command line's, or the remembered one.
    const int width = game.screenWidth > 0 ? game.screenWidth : s.windowWidth;
    const int height = game.screenHeight > 0 ? game.screenHeight : s.windowHeight;
    std::string text = settingsText(s);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Blank lines, comment lines, section lines and the remembered size are dropped. The size
        // in effect is written back right after the fullscreen= line.
        if (line.empty() || line[0] == '#' || line[0] == '[' || line.rfind("width=", 0) == 0 ||
            line.rfind("height=", 0) == 0) {
            continue;
        }
        out << line << "\n";
        if (line.rfind("fullscreen=", 0) == 0) {
            out << "width=" << width << "\nheight=" << height << "\n";
        }
    }
    std::string given;
    // Joins the names with ", ": difficulty and quality both given read "difficulty, quality".
    const auto add = [&given](const char* names) {
        given += (given.empty() ? "" : ", ") + std::string(names);
    };
    if (game.settingsOverridden & SettingsSaver::DifficultyGiven) {
        add("difficulty");
    }
    if (game.settingsOverridden & SettingsSaver::QualityGiven) {
        add("quality");
    }
    if (game.settingsOverridden & SettingsSaver::DisplayGiven) {
        add("fullscreen, width, height");
    }
    if (!given.empty()) {
        out << "# from the command line, for this run only: " << given << "\n";
    }
    return out.str();
}
