#pragma once

#include <string>

struct GLFWwindow;

// Owns the GLFW window and its OpenGL 3.3 core context. In full-screen mode the requested width
// and height are kept when the monitor offers a mode of that size; otherwise the monitor's
// current mode replaces them.
// The window's class on the desktop, as the desktop entry's StartupWMClass names it.
constexpr const char* kWindowClass = "umbra-crate";

class Window {
public:
    // Opens the window or ends the program with status 1 after its error message.
    Window(int& width, int& height, int fps, bool fullscreen, const std::string& title);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void swapBuffers();

    GLFWwindow* handle = nullptr;
};
