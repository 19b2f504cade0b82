#pragma once

#include <string>

struct GLFWwindow;

// GLFW input callbacks, registered on the game window by initWindow().
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void cursorPosCallback(GLFWwindow* window, double x, double y);
void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);

// Reads the events waiting for the window, once per frame in place of glfwPollEvents. They
// happened at some moment of the frame's step, so the keys they press and release count from
// its start: a key pressed then moves the crate for the whole step.
void pollInputEvents();

// Turns the gamepad's state (app/Gamepad.hpp) and the movement keys into player moves, once per
// frame after polling events. A key's move lasts as long as the key was held within the frame's
// step, and a press since the last frame counts even when the key is up again: every tap of
// SPACE jumps if the crate stands.
void processInput();

// A new game's crate takes the controls as they are held: it hides while the right button is
// down and walks at cheat speed while cheat mode is on.
void takeHeldControls();

// Hiding and looking around follow the right mouse button and the pad's hiding controls: the
// crate hides while either asks for it.
void followHidingControls();

// Turns the view as a cursor motion of dx, dy pixels does (dy upwards): the camera tilts by 0.1
// degree a pixel, and the crate turns by 0.001 radian a pixel, or while it hides the camera
// orbits it instead.
void look(float dx, float dy);

// The help shows or goes (F1, and the pad's Back button); any status message goes at once.
void toggleHelp();

// A one-line message over the game for two seconds; it takes the help's place.
void showStatus(const std::string& message);
