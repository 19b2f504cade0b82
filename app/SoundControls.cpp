#include "app/SoundControls.hpp"

#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/Settings.hpp"
#include "audio/SoundSystem.hpp"

#include <algorithm>
#include <iostream>

namespace {

void report(const std::string& line) {
    std::cout << line << std::endl;
}

// Each change is written at once: the game may be ended any moment.
void saveSoundSettings() {
    if (game.settingsPath.empty()) {
        return;
    }
    const std::string problem = writeSettings(game.settingsPath, {game.volumeLevel, game.muted});
    // Said once: a folder that cannot be written will not become writable on the next key.
    if (!problem.empty() && !game.settingsSaveReported) {
        report("Settings not saved to " + game.settingsPath + ": " + problem);
        game.settingsSaveReported = true;
    }
}

void levelChanged() {
    game.volumeShownAt = clockNow();
    applySoundLevel();
    saveSoundSettings();
}

} // namespace

int mixerVolume(int level, bool muted) {
    if (muted) {
        return 0;
    }
    // Rounded to the nearest mixer step; level 10 is exactly the full volume.
    return (std::clamp(level, 0, SoundSettings::loudest) * SoundSystem::fullVolume +
            SoundSettings::loudest / 2) /
           SoundSettings::loudest;
}

void loadSoundSettings() {
    if (game.settingsPath.empty()) {
        return;
    }
    const SettingsRead read = readSettings(game.settingsPath);
    if (!read.problem.empty()) {
        report("Settings ignored, " + game.settingsPath + ": " + read.problem);
    }
    game.volumeLevel = read.settings.volume;
    game.muted = read.settings.muted;
}

void applySoundLevel() {
    if (game.soundSystem) {
        game.soundSystem->setVolume(mixerVolume(game.volumeLevel, game.muted));
    }
}

void toggleMute() {
    game.muted = !game.muted;
    levelChanged();
}

void changeVolume(int steps) {
    game.volumeLevel = std::clamp(game.volumeLevel + steps, 0, SoundSettings::loudest);
    game.muted = false;
    levelChanged();
}
