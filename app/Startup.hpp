#pragma once

#include "app/FrameProfile.hpp"

// Opens the window with its context and registers the input callbacks.
void initWindow();

// Creates every long-lived object of the game, in order, into the game state.
void initialize();

// Runs the start-up steps (StartupStep, in that order) up to and including the last one
// named; shutdown releases what they made.
void initializeThrough(StartupStep last);

// The global GL state every pass relies on: depth test, back faces culled, clip distance 0,
// alpha blending.
void setGlobalGlState();

// Releases everything while the GL context is current, then closes the window and GLFW.
void shutdown();
