#pragma once

#include "app/FrameProfile.hpp"

// Opens the window with its context and registers the input callbacks.
void initWindow();

// Creates every long-lived object of the game, in order, into the game state. When the player
// presses Escape or closes the window before it is done (app/StartupWatch.hpp), what was made
// is released and the program ends with status 0, as a quit from the game does.
void initialize();

// Runs the start-up steps (StartupStep, in that order) up to and including the last one
// named; shutdown releases what they made. False when the player asked to leave before they
// were done: what was made is still there for shutdown to release.
bool initializeThrough(StartupStep last);

// The global GL state every pass relies on: depth test, back faces culled, clip distance 0,
// alpha blending.
void setGlobalGlState();

// Releases everything while the GL context is current, then closes the window and GLFW.
void shutdown();
