#pragma once

struct Mix_Chunk;

// A sound decoded whole into the open mixer's format, from a file read through the game's one
// opening path: a WAV file through SDL, MPEG audio (MP3) through mpg123. Decoding stops, and
// the sound is refused, as soon as it would play longer than the bound on decoded sound, so a
// small file cannot make gigabytes of samples; during start-up, also as soon as it would take
// more than is left of the start-up budget on decoded sound, which then refuses to start. A refused file (not
// a regular file, larger than its bound, or too long) is named in one line on standard output; a missing or
// undecodable one is not. Null for every failure; otherwise the chunk is the caller's, and
// Mix_FreeChunk frees it with its samples.
Mix_Chunk* loadSound(const char* path);
