#pragma once

struct GLFWwindow;

// GLFW input callbacks, registered on the game window by initWindow().
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void cursorPosCallback(GLFWwindow* window, double x, double y);
void mouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);

// Turns the held movement keys into player moves, once per frame after polling events.
void processInput();
