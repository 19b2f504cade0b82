/*
 * Keeps the volume level and mute switch in the game state and passes them to the sound system.
 * Every control change stamps when the level was shown, applies it and reports the settings as
 * changed.
 */
#include "app/SoundControls.hpp"

#include "app/Clock.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "audio/SoundSystem.hpp"

#include <algorithm>

namespace {

void levelChanged() {
    game.sound.volumeShownAt = clockNow();
    applySoundLevel();
    settingsChanged();
}

} // namespace

// Adding half of loudest before dividing rounds to the nearest step; out-of-range levels are
// clamped first.
int mixerVolume(int level, bool muted) {
    if (muted) {
        return 0;
    }
    // Rounded to the nearest mixer step; level 10 is exactly the full volume.
    return (std::clamp(level, 0, Settings::loudest) * SoundSystem::fullVolume + Settings::loudest / 2) /
           Settings::loudest;
}

void applySoundLevel() {
    if (game.soundSystem) {
        game.soundSystem->setVolume(mixerVolume(game.sound.volumeLevel, game.sound.muted));
    }
}

void toggleMute() {
    game.sound.muted = !game.sound.muted;
    levelChanged();
}

void changeVolume(int steps) {
    game.sound.volumeLevel = std::clamp(game.sound.volumeLevel + steps, 0, Settings::loudest);
    // Any volume step unmutes, even one clamped at 0 or at the loudest level.
    game.sound.muted = false;
    levelChanged();
}
