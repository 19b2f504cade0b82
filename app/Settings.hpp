#pragma once

#include <string>

// What the game remembers between runs: the sound level. A small INI file:
//
//   [sound]
//   volume=7      (0 to 10, tenths of full volume)
//   muted=false   (true or false)
//
// It is outside input, read strictly: a bounded size, one section, only these keys, each at
// most once, values in range. Anything else makes the whole file unusable, and the game goes
// on with its defaults. The hints' own [hints] section (app/HintMemory) is left to its reader,
// and writing the sound level keeps it.
struct SoundSettings {
    static constexpr int loudest = 10;
    int volume = loudest;
    bool muted = false;
};

// $XDG_CONFIG_HOME/umbra-crate/settings.ini, or ~/.config/umbra-crate/settings.ini without it;
// empty when neither names an absolute folder.
std::string settingsFilePath();

struct SettingsRead {
    SoundSettings settings; // the defaults unless the file was read
    std::string problem;    // why an existing file was not used; empty otherwise
};
// A file that is not there gives the defaults without a problem.
SettingsRead readSettings(const std::string& path);

// Writes the file atomically: a new file beside it, then renamed over it, so that a reader (or
// a crash) never sees half a file. Makes the folder when it is missing. Returns why it could
// not, or an empty string.
std::string writeSettings(const std::string& path, const SoundSettings& settings);
