#pragma once

// Opens the window with its context and registers the input callbacks.
void initWindow();

// Creates every long-lived object of the game, in order, into the game state.
void initialize();

// Releases everything while the GL context is current, then closes the window and GLFW.
void shutdown();
