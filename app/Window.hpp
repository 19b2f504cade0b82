#pragma once

#include <string>

struct GLFWwindow;

// Owns the GLFW window and its OpenGL 3.3 core context. In full-screen mode the monitor's
// current video mode replaces the requested width and height.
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
