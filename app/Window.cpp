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

// What a window costs per pixel before the game draws a thing: two colour buffers and a depth
// buffer, the image the software driver hands to the X server, the sea's reflection and
// refraction targets (colour and depth each) and the scaled screen target (colour and depth).
constexpr long long kWindowBytesPerPixel = 40;
// The most the window's buffers may take: an 8K screen (7680 x 4320) takes 1.3 GB of it.
constexpr long long kLargestWindowBytes = 2LL << 30;
// Every driver for OpenGL 3.3 hardware draws this much in each direction; only a window larger
// than this needs the driver asked.
constexpr int kSurelyDrawnSide = 4096;

// GLFW's own words on what went wrong; they follow our message on a start-up failure.
std::string glfwReason;

bool sizeFitsWindowSystem(int width, int height) {
    return width >= 1 && height >= 1 && width <= kLargestWindowSide && height <= kLargestWindowSide &&
           static_cast<long long>(width) * height <= kLargestWindowPixels;
}

bool buffersFitMemory(int width, int height) {
    return static_cast<long long>(width) * height * kWindowBytesPerPixel <= kLargestWindowBytes;
}

// The driver's largest viewport, from a small hidden context of the same kind, made and let go
// before the real window is; {0, 0} when no such context can be made (the real window's
// creation then says why).
glm::ivec2 largestViewport() {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* probe = glfwCreateWindow(16, 16, "", nullptr, nullptr);
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    if (!probe) {
        return {0, 0};
    }
    glm::ivec2 largest(0);
    glfwMakeContextCurrent(probe);
    // glGetIntegerv is a core GL 1.0 function, reachable before GLEW is set up.
    GLint dims[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    largest = {dims[0], dims[1]};
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(probe);
    glfwReason.clear(); // a failure here is the real window's to report
    return largest;
}

[[noreturn]] void failStartup(const char* message, bool terminateGlfw);

void refuseBeyondViewport(int width, int height, glm::ivec2 largest) {
    if (largest.x > 0 && (width > largest.x || height > largest.y)) {
        glfwReason = "Window size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is larger than OpenGL's largest viewport, " + std::to_string(largest.x) + "x" +
                     std::to_string(largest.y);
        failStartup("ERROR: Could not open GLFWwindow!", true);
    }
}

void rememberGlfwError(int, const char* description) {
    glfwReason = description ? description : "";
}

void failStartup(const char* message, bool terminateGlfw) {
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
    // Refused before the window and its context take memory: a context the driver cannot draw
    // all of, or buffers that cannot fit, would take gigabytes and then fail, or end the program
    // inside the driver.
    if (width > kSurelyDrawnSide || height > kSurelyDrawnSide) {
        refuseBeyondViewport(width, height, largestViewport());
    }
    if (!buffersFitMemory(width, height)) {
        const long long needed = static_cast<long long>(width) * height * kWindowBytesPerPixel;
        glfwReason = "Invalid window size " + std::to_string(width) + "x" + std::to_string(height) +
                     ": its buffers take " + std::to_string(needed) +
                     " bytes, more than the largest allowed, " + std::to_string(kLargestWindowBytes) +
                     " bytes";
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

    // A driver that draws less than every GL 3.3 driver should is still caught here.
    GLint viewport[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    refuseBeyondViewport(width, height, {viewport[0], viewport[1]});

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
