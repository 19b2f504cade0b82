#pragma once

// Reads the clock into currentFrame, deltaTime and frameTime; in frame-dependent mode
// every frame advances by exactly one second's worth.
void updateFrameTiming();

// One whole frame: timing, input, simulation, the passes and the buffer swap.
void runFrame();

// Runs frames until the window is asked to close.
void runFrameLoop();
