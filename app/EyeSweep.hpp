#pragma once

// How the eyes turn during one whole second of the clock; all eyes share it.
enum class SweepChoice { TurnLeft = 0, Swing = 1, TurnRight = 2, Drift = 3, Still = 4 };

// The choice for the whole second that contains the given clock time (seconds, not negative).
SweepChoice sweepChoiceAt(double seconds);

// Turns every eye about the vertical for this frame's deltaTime, as the current second's
// choice says; every eye's light follows, and the drawing sends its new direction.
void sweepEyes();
