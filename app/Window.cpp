#include "app/Window.hpp"

#include "app/Console.hpp"
#include "app/DisplayMode.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>
#include <string>

namespace {

// X11 window coordinates are signed 16-bit: a larger side is refused by the server, or worse,
// wraps around to some other size.
constexpr int kLargestWindowSide = 32767;
// When the driver renders in software, the window's whole image (4 bytes a pixel) goes to the
// X server in one write, and the X library ends the program with an assertion on a write
// that comes within about 8.5 MB of 4 GiB. Windows stay 16 MB clear of it.
// A window made smaller by hand keeps room for the texts.
constexpr int kSmallestWindowWidth = 160;
constexpr int kSmallestWindowHeight = 120;
constexpr long long kLargestWindowPixels = ((1LL << 32) - (1LL << 24)) / 4;

// GLFW's own words on what went wrong; they follow our message on a start-up failure.
std::string glfwReason;

bool sizeFitsWindowSystem(int width, int height) {
    return width >= 1 && height >= 1 && width <= kLargestWindowSide && height <= kLargestWindowSide &&
           static_cast<long long>(width) * height <= kLargestWindowPixels;
}

void rememberGlfwError(int, const char* description) {
    glfwReason = description ? description : "";
}

[[noreturn]] void failStartup(const char* message, bool terminateGlfw) {
    if (terminateGlfw) {
        glfwTerminate();
    }
    exitAfterKeyPress(std::cout, glfwReason.empty() ? message : message + ("\n" + glfwReason));
}

} // namespace

Window::Window(int& width, int& height, int fps, bool fullscreen, const std::string& title) {
    glfwReason.clear();
    glfwSetErrorCallback(rememberGlfwError);
    if (!glfwInit()) {
        failStartup("ERROR: Could not initialise GLFW!", false);
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // The player may give the window any size; everything drawn follows it.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // Task bars match the window to the desktop entry (its StartupWMClass) by this class.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, kWindowClass);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, kWindowClass);

    GLFWmonitor* monitor = nullptr;
    if (fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        glfwWindowHint(GLFW_REFRESH_RATE, fps);
        if (monitor) {
            const glm::ivec2 size = fullScreenSize(monitor, width, height);
            width = size.x;
            height = size.y;
        }
    }

    if (!sizeFitsWindowSystem(width, height)) {
        glfwReason = "Invalid window size " + std::to_string(width) + "x" + std::to_string(height);
        failStartup("ERROR: Could not open GLFWwindow!", true);
    }
    handle = glfwCreateWindow(width, height, title.c_str(), monitor, nullptr);
    if (!handle) {
        failStartup("ERROR: Could not open GLFWwindow!", true);
    }

    glfwSetWindowSizeLimits(handle, kSmallestWindowWidth, kSmallestWindowHeight, GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
    glfwSetInputMode(handle, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glfwMakeContextCurrent(handle);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        failStartup("ERROR: Could not initialise GLEW!", true);
    }
    // GLEW's experimental loader leaves a harmless GL_INVALID_ENUM behind on core contexts.
    glGetError();

    // The window system may give a window that OpenGL cannot draw all of.
    GLint largestViewport[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
    if (width > largestViewport[0] || height > largestViewport[1]) {
        glfwReason = "Window size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is larger than OpenGL's largest viewport, " + std::to_string(largestViewport[0]) +
                     "x" + std::to_string(largestViewport[1]);
        failStartup("ERROR: Could not open GLFWwindow!", true);
    }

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
