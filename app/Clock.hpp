#pragma once

// The time the game runs on, in seconds: GLFW's clock, which runs on by itself. A driver that
// steps the game on a set clock pins it instead, so that every reading within a frame gives the
// time it set and the same scenario always plays the same way.
double clockNow();

// From now on clockNow() returns exactly this, until it is pinned again or released. GLFW's own
// clock is set to it too, so a release carries on from there.
void pinClock(double seconds);
void releaseClock();
bool clockPinned();

// The game's own time, in seconds: the clock less the time spent paused. Standing still
// while paused, it is the clock itself in a game that was never paused. Everything that
// moves, turns or counts in the game reads this.
double gameTime();
