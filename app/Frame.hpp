#pragma once

#include "app/GameFlow.hpp"

// The longest step a frame advances the game by, in seconds: as much as one frame of
// frame-dependent mode. A longer frame still shows its real length in frameTime.
constexpr float longestFrameStep = 1.0f;

// Reads the clock into currentFrame, deltaTime and frameTime; in frame-dependent mode
// every frame advances by exactly one second's worth.
void updateFrameTiming();

// Everything a frame does to the game, in the frame's order, without drawing and without a GL
// call: timing, the eyes' look at the crate with the cones as the last picture showed them,
// events and the held keys, the player, the platforms, the camera, coins (collected, then
// turned), the sea's ripples, eyes, the eye sweep and the end-of-game rules. The real frame and
// every headless run (tests, tools, the scripted player) call this one function, so they cannot
// drift apart, and a drawn frame leaves the game as an update-only one does. Returns the end
// messages the frame shows.
EndOfGameMessages updateGame();

// One whole frame: updateGame, then the picture: the display switches, the quality level and
// the lights' changes put into effect, the passes (render/FramePasses), the texts and the
// buffer swap.
void runFrame();
// The latest frame drawn again without a step of the game: the paused picture. Drawing changes
// nothing in the game, so nothing moves.
void redrawFrame();

// Runs frames until the window is asked to close; while the game is paused it waits for
// events instead, and draws the paused picture again whenever the pause has marked it stale.
void runFrameLoop();
