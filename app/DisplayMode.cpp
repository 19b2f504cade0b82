/*
 * Switches the game window between full-screen and windowed, follows window and framebuffer
 * resizes, and sets the window icon. toggleFullScreen only flips the flag, saves the choice and
 * marks a switch. applyFullScreen compares the flag with whether the window has a monitor, and
 * moves the window only when they differ. applyWindowSize passes a new framebuffer size to the
 * viewport, text projection, water buffers, camera projection and quality targets, skipping those
 * not yet created. The size callbacks only record: the framebuffer one marks a size switch, and
 * the window one remembers a windowed size for the settings and for F11's way back. The icon is a
 * square picture plus three scaled-down copies.
 */
#include "app/DisplayMode.hpp"

#include "app/Camera.hpp"
#include "app/DisplaySwitches.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Pause.hpp"
#include "app/QualityChoice.hpp"
#include "app/SettingsSaver.hpp"
#include "app/Window.hpp"
#include "render/ImageFile.hpp"
#include "render/Text2D.hpp"
#include "render/WaterFrameBuffers.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr glm::ivec2 kDefaultWindow{1280, 720};
// The icon file is the generator's 256 x 256 picture; anything larger is not it.
constexpr int kLargestIcon = 1024;

// A quarter, an eighth and a sixteenth of the picture beside it: task bars show small icons,
// and a scaled-down average looks better than the desktop's own sampling of the large one.
// The colours are averaged weighted by their coverage, so the see-through corners do not
// darken the edges.
std::vector<unsigned char> reduced(const unsigned char* pixels, int size, int factor) {
    // With a 256-pixel icon, factors 4, 8 and 16 give sides of 64, 32 and 16.
    const int smaller = size / factor;
    std::vector<unsigned char> out(static_cast<size_t>(smaller * smaller * 4));
    for (int y = 0; y < smaller; ++y) {
        for (int x = 0; x < smaller; ++x) {
            double sum[4] = {};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const unsigned char* p = pixels + ((y * factor + dy) * size + (x * factor + dx)) * 4;
                    // Each colour is weighted by its alpha, and sum[3] gathers the block's total
                    // coverage.
                    const double alpha = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += p[c] * alpha;
                    }
                    sum[3] += alpha;
                }
            }
            unsigned char* q = out.data() + (y * smaller + x) * 4;
            for (int c = 0; c < 3; ++c) {
                // Dividing by coverage undoes the weighting. A fully transparent block has no
                // coverage and gets black. Take a 4 x 4 block, half opaque red and half
                // transparent black. Red comes out 255 and alpha 128, not a darkened red.
                q[c] =
                    static_cast<unsigned char>(sum[3] > 0.0 ? std::min(255.0, sum[c] / sum[3] + 0.5) : 0.0);
            }
            // Alpha is the mean coverage of the block, rounded.
            q[3] = static_cast<unsigned char>(sum[3] * 255.0 / (factor * factor) + 0.5);
        }
    }
    return out;
}

} // namespace

// Returns the requested size when the monitor lists that mode, and otherwise the monitor's current
// mode. A request of 0 x 0 matches no mode, so it gives the desktop's resolution. The request
// itself is returned only when no current mode is known.
glm::ivec2 fullScreenSize(GLFWmonitor* monitor, int requestedWidth, int requestedHeight) {
    int count = 0;
    const GLFWvidmode* modes = glfwGetVideoModes(monitor, &count);
    for (int i = 0; i < count; ++i) {
        if (modes[i].width == requestedWidth && modes[i].height == requestedHeight) {
            return {requestedWidth, requestedHeight};
        }
    }
    if (const GLFWvidmode* current = glfwGetVideoMode(monitor)) {
        return {current->width, current->height};
    }
    return {requestedWidth, requestedHeight};
}

// Without a requested size: 1280 x 720, capped at three quarters of the monitor. A 1366 x 768
// monitor gives 1024 x 576.
glm::ivec2 windowedSize(GLFWmonitor* monitor, int requestedWidth, int requestedHeight) {
    if (requestedWidth > 0 && requestedHeight > 0) {
        return {requestedWidth, requestedHeight};
    }
    const GLFWvidmode* current = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!current) {
        return kDefaultWindow;
    }
    return {std::min(kDefaultWindow.x, current->width * 3 / 4),
            std::min(kDefaultWindow.y, current->height * 3 / 4)};
}

void toggleFullScreen() {
    if (!game.window || !glfwGetPrimaryMonitor()) {
        return;
    }
    game.fullscreen = !game.fullscreen;
    game.settingsOverridden &= ~SettingsSaver::DisplayGiven; // the player's choice is kept
    settingsChanged();
    markDisplaySwitch(kFullScreenSwitch);
    repaintWhilePaused();
}

void applyFullScreen() {
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    if (!game.window || !primary) {
        return;
    }
    GLFWwindow* window = game.window->handle;
    // The window already matches the flag, so nothing moves.
    if ((glfwGetWindowMonitor(window) != nullptr) == game.fullscreen) {
        return;
    }
    if (game.fullscreen) {
        const glm::ivec2 size = fullScreenSize(primary, game.startWidth, game.startHeight);
        // game.fps is the refresh rate asked of the monitor.
        glfwSetWindowMonitor(window, primary, 0, 0, size.x, size.y, game.fps);
    } else {
        const glm::ivec2 size = windowedSize(primary, game.startWidth, game.startHeight);
        const GLFWvidmode* current = glfwGetVideoMode(primary);
        // The window is centred and clamped at 0, so one larger than the monitor starts at its
        // corner. 1280 x 720 on 1920 x 1080 goes to (320, 180).
        const glm::ivec2 corner =
            current ? glm::max(glm::ivec2(0), (glm::ivec2(current->width, current->height) - size) / 2)
                    : glm::ivec2(0);
        glfwSetWindowMonitor(window, nullptr, corner.x, corner.y, size.x, size.y, GLFW_DONT_CARE);
    }
    int width = 0;
    int height = 0;
    // The framebuffer size can differ from the window size, and the rendering follows the
    // framebuffer.
    glfwGetFramebufferSize(window, &width, &height);
    applyWindowSize(width, height);
}

void applyWindowSize(int width, int height) {
    // A minimised window may report no size at all.
    if (width < 1 || height < 1) {
        return;
    }
    game.screenWidth = width;
    game.screenHeight = height;
    glViewport(0, 0, width, height);
    if (game.shaderText) {
        setTextProjection(*game.shaderText, width, height);
    }
    if (game.waterFrameBuffers) {
        game.waterFrameBuffers->setWindowSize(width, height);
    }
    if (game.frustum) {
        // game.frustum exists only after initCamera, and updateProjection writes through it.
        updateProjection();
    }
    // Quality targets are resized only once quality has been applied.
    if (game.qualityApplied) {
        applyQuality(game.quality); // the targets that follow the window's size
    }
}

void framebufferSizeCallback(GLFWwindow* /*window*/, int width, int height) {
    // A minimised window may report no size at all.
    if (width < 1 || height < 1 || (width == game.screenWidth && height == game.screenHeight)) {
        return;
    }
    // Only records the size and marks the switch; no GL state is touched here.
    game.screenWidth = width;
    game.screenHeight = height;
    markDisplaySwitch(kWindowSizeSwitch);
    repaintWhilePaused();
}

void windowSizeCallback(GLFWwindow* window, int width, int height) {
    // Only a window's own size is remembered, for the next run and for F11's way back.
    if (glfwGetWindowMonitor(window) || width < 1 || height < 1 ||
        (width == game.startWidth && height == game.startHeight)) {
        return;
    }
    // Only windowed sizes reach here, since a window on a monitor returns above.
    game.startWidth = width;
    game.startHeight = height;
    game.settingsOverridden &= ~SettingsSaver::DisplayGiven;
    settingsChanged();
}

// The icon's pixels as RGBA; an icon without alpha is opaque.
std::vector<unsigned char> rgbaPixels(const ImageFile& picture) {
    // Widened before multiplying, so a large width times height does not overflow an int.
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    if (picture.channels == 4) {
        return std::vector<unsigned char>(picture.pixels, picture.pixels + count * 4);
    }
    // Starts every byte at 255, so copying three channels per pixel leaves alpha opaque.
    std::vector<unsigned char> rgba(count * 4, 255);
    for (size_t i = 0; i < count; ++i) {
        std::copy_n(picture.pixels + i * 3, 3, rgba.data() + i * 4);
    }
    return rgba;
}

void setWindowIcon(GLFWwindow* window, const char* path) {
    const ImageFile picture(path, ImageFile::Channels::RgbOrRgbaWithAlpha, kLargestIcon);
    // Square and a multiple of 16, so the reductions by 4, 8 and 16 divide the side exactly.
    if (!picture.loaded() || picture.width != picture.height || picture.width % 16 != 0) {
        return;
    }
    const int size = picture.width;
    std::vector<unsigned char> pixels = rgbaPixels(picture);
    std::vector<std::vector<unsigned char>> smaller;
    // images points into pixels and into smaller's vectors, which must live until
    // glfwSetWindowIcon returns.
    std::vector<GLFWimage> images = {{size, size, pixels.data()}};
    for (int factor : {4, 8, 16}) {
        smaller.push_back(reduced(pixels.data(), size, factor));
    }
    // Pointers into smaller are taken only after all three reductions exist.
    for (size_t i = 0; i < smaller.size(); ++i) {
        // (4 << i) gives 4, 8 and 16, matching the factors in order.
        const int side = size / (4 << i);
        images.push_back({side, side, smaller[i].data()});
    }
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}
