/*
 * Opens a hidden GLFW window with an OpenGL 3.3 core context, makes that context current and loads
 * GL through GLEW; destruction terminates GLFW.
 */
#include "tests/support/GlContext.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <stdexcept>

GlContext::GlContext(int width, int height) {
    if (!glfwInit()) {
        throw std::runtime_error("GLFW could not be initialised (no display?)");
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(width, height, "test", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        throw std::runtime_error("no OpenGL 3.3 core context");
    }
    glfwMakeContextCurrent(window);
    // With a core profile, GLEW needs this set to load the modern entry points.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        throw std::runtime_error("GLEW could not load the GL functions");
    }
    // Clears any error glewInit leaves behind, so a test's first glGetError sees only its own.
    glGetError();
}

GlContext::~GlContext() {
    glfwDestroyWindow(window);
    glfwTerminate();
}
