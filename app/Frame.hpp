#pragma once

#include "app/GameFlow.hpp"

#include <glm/glm.hpp>

class Camera;

// The longest step a frame advances the game by, in seconds: as much as one frame of
// frame-dependent mode. A longer frame still shows its real length in frameTime.
constexpr float longestFrameStep = 1.0f;

// Reads the clock into currentFrame, deltaTime and frameTime; in frame-dependent mode
// every frame advances by exactly one second's worth.
void updateFrameTiming();

// Everything a frame does to the game, in the frame's order, without drawing: timing, the
// eyes' look at the crate with the cones as the last picture showed them, events and the held
// keys, the player, the platforms, the camera and its view upload, coins, eyes,
// the eye sweep and the end-of-game rules. The real frame and every headless run (tests,
// tools, the scripted player) call this one function, so they cannot drift apart. Returns the
// end messages the frame shows.
EndOfGameMessages updateGame();

// One whole frame: updateGame, then the passes, the texts and the buffer swap.
void runFrame();
// The latest frame drawn again without a step of the game: the paused picture.
void redrawFrame();

// Runs frames until the window is asked to close; while the game is paused it waits for
// events instead, and draws the paused picture again whenever the pause has marked it stale.
void runFrameLoop();

// The passes of a frame, in the order runFrame calls them. The reflection pass draws the
// scene above the sea, seen by the camera mirrored in it, into the reflection target, and
// leaves the camera exactly as it found it; the refraction pass draws the scene below the
// sea into the refraction target. Both change the scene programs' "waterClipPlane", which
// releaseWaterClipPlane opens again for the screen. The screen pass draws the scene and the
// sea on the window and returns the frame's triangle count.
void renderReflectionPass();
void renderRefractionPass();
void releaseWaterClipPlane();
unsigned int drawScreenPass();

// The reflection pass's camera: pitch negated and the height mirrored at the water height
// (2h - y). Returns the position to give back to restoreCamera, which undoes the mirror.
glm::vec3 mirrorCamera(Camera& camera, float waterHeight);
void restoreCamera(Camera& camera, const glm::vec3& savedPosition);
