#pragma once

struct GLFWwindow;

// A hidden window with an OpenGL 3.3 core context made current, for tests that need GL
// without the game's window. Terminates GLFW when it goes.
class GlContext {
public:
    GlContext(int width = 320, int height = 240);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GLFWwindow* window = nullptr;
};
