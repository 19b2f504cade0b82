#pragma once

#include <glm/glm.hpp>

struct GLFWwindow;
struct GLFWmonitor;

// Full-screen mode and the window the game was started with, which F11 switches between, and
// the window's place on the desktop: its icon.

// The full-screen size for the size asked for: that size when the monitor offers a mode of it,
// otherwise the monitor's current mode (also when nothing was asked for).
glm::ivec2 fullScreenSize(GLFWmonitor* monitor, int requestedWidth, int requestedHeight);

// The window F11 returns to: the size the command line asked for; after a full-screen start
// without a usable size, 1280 x 720 or less, to fit the monitor.
glm::ivec2 windowedSize(GLFWmonitor* monitor, int requestedWidth, int requestedHeight);

// F11 and the menu's Display item: the switch between full-screen on the primary monitor and
// the window flips; the drawing puts it into effect (applyFullScreen).
void toggleFullScreen();
// Makes the window full-screen or windowed as the switch says, when it is not already.
void applyFullScreen();

// Everything that follows the window's size: the viewport, the camera's and the texts'
// projections, the view frustum and the viewport the sea's targets return to. The drawing calls
// it; the window's own size events only record the size for it.
void applyWindowSize(int width, int height);
void framebufferSizeCallback(GLFWwindow* window, int width, int height);
// The player resized the window: its size is remembered (not a full-screen one).
void windowSizeCallback(GLFWwindow* window, int width, int height);

// The window's icon in task bars and window lists, from the generator's picture. Without the
// file (or with a damaged one) the window simply has none.
constexpr const char* kWindowIconPath = "../icons/umbra-crate.png";
void setWindowIcon(GLFWwindow* window, const char* path = kWindowIconPath);
