#include "app/Window.hpp"

#include "app/Console.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

namespace {

[[noreturn]] void failStartup(const char* message, bool terminateGlfw) {
    std::cout << message << std::endl;
    if (terminateGlfw) {
        glfwTerminate();
    }
    waitForKeyPress();
    std::exit(1);
}

} // namespace

Window::Window(int& width, int& height, int fps, bool fullscreen, const std::string& title) {
    if (!glfwInit()) {
        failStartup("ERROR: Could not initialise GLFW!", false);
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);

    GLFWmonitor* monitor = nullptr;
    if (fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        glfwWindowHint(GLFW_REFRESH_RATE, fps);
        if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
            width = mode->width;
            height = mode->height;
        }
    }

    handle = glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
    if (!handle) {
        failStartup("ERROR: Could not open GLFWwindow!", true);
    }

    glfwSetInputMode(handle, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glfwMakeContextCurrent(handle);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        failStartup("ERROR: Could not initialise GLEW!", true);
    }
    // GLEW's experimental loader leaves a harmless GL_INVALID_ENUM behind on core contexts.
    glGetError();

    glViewport(0, 0, width, height);
}

Window::~Window() {
    if (handle) {
        glfwDestroyWindow(handle);
    }
}

void Window::swapBuffers() {
    glfwSwapBuffers(handle);
}
