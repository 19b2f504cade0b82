#pragma once

#include "app/GameState.hpp"

#include <string>
#include <vector>

// What the game remembers between runs, in a small INI file of sections:
//
//   [game]      difficulty=normal|relaxed
//   [display]   quality=auto|full|high|medium|low, fullscreen=true|false, width=1280, height=720
//   [controls]  look_speed=1.25, invert=true|false, hiding=hold|toggle
//   [sound]     volume=0..10, muted=true|false
//
// It is outside input, read strictly but forgivingly: a line that is not one of these (a key
// it does not know, a value out of range, a key given twice) is reported with its line number
// and skipped, and the rest is kept. A section the game does not know is kept as it is and
// written back. A UTF-8 byte-order mark and CRLF line ends are read as any other text.
struct Settings {
    static constexpr int loudest = 10;
    static constexpr float slowestLook = 0.25f;
    static constexpr float fastestLook = 3.0f;
    static constexpr float lookStep = 0.25f;
    static constexpr int smallestWindowWidth = 160;
    static constexpr int smallestWindowHeight = 120;
    static constexpr int largestWindowSide = 32767;

    Difficulty difficulty = Difficulty::Normal;
    bool autoQuality = true;
    QualityLevel quality = QualityLevel::Full;
    bool fullscreen = true;
    int windowWidth = 0; // 0: no window size remembered
    int windowHeight = 0;
    float lookSpeed = 1.0f;
    bool invertLook = false;
    bool hideToggles = false;
    int volume = loudest;
    bool muted = false;
    // The hints the player has done, one bit each: the [hints] section (app/HintMemory), which
    // the reader leaves among the sections it does not know.
    unsigned hintsDone = 0;
};

// $XDG_CONFIG_HOME/umbra-crate/settings.ini, or ~/.config/umbra-crate/settings.ini without it;
// empty when neither names an absolute folder.
std::string settingsFilePath();

struct SettingsRead {
    Settings settings;                 // the defaults where the file said nothing usable
    bool found = false;                // the file is there (even if it could not be used)
    std::vector<std::string> problems; // "line 3: why" for a skipped line, or why the file was not used
    std::string otherSections;         // the sections the game does not know, as they were
};
// A file that is not there gives the defaults without a problem.
SettingsRead readSettings(const std::string& path);

// The file's text for these settings, followed by the sections the game does not know.
std::string settingsText(const Settings& settings, const std::string& otherSections = {});

// Writes the file atomically: a new file beside it, then renamed over it, so that a reader (or
// a crash) never sees half a file. A file that is a symbolic link stays one: its target is
// written. Makes the folder when it is missing. Returns why it could not, or an empty string.
std::string writeSettings(const std::string& path, const Settings& settings,
                          const std::string& otherSections = {});

// The files a save that was killed half-way left beside the settings file (or its link's
// target) are removed. Returns how many.
int removeStraySaves(const std::string& path);

// The look speed's steps, as the menu offers them: the next step up (+1) or down (-1) from a
// speed, kept within the slowest and the fastest.
float nextLookSpeed(float speed, int direction);
