#pragma once

// The player's sound controls: M mutes and unmutes, - and + lower and raise the volume in
// tenths of the full volume (either also unmutes); the level then shows for two seconds. When
// the game has a settings file (game.settingsPath) the level is remembered in it.

// Gives the sound system the game state's level.
void applySoundLevel();

void toggleMute();
void changeVolume(int steps);

// The mixer's volume for a level, from 0 to the mixer's full volume at level 10.
int mixerVolume(int level, bool muted);
