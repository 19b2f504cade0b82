/*
 * Checks the switch between windowed and full-screen and what the window shows the desktop. The
 * fixture's F11 tap only flips game.fullscreen; applyDisplaySwitches then moves the window, and
 * expectEverythingFits checks that the framebuffer, the game's stored size, the text and camera
 * projections and a frame's viewport all agree on the new size. fullScreenSize and windowedSize
 * are checked against the monitor's modes. The icon test reads _NET_WM_ICON and WM_CLASS from the
 * X server and compares them with the icon file and the packaged desktop entry.
 */
#include "app/DisplayMode.hpp"

#include "app/DisplaySwitches.hpp"
#include "app/GameState.hpp"
#include "app/Window.hpp"
#include "render/Shader.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"
#include "tests/support/XWindows.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

class DisplayModeTest : public GameFixture {
protected:
    // What the window is now: its size and the size everything drawn into it was made for.
    void expectEverythingFits(int width, int height) {
        // Framebuffer pixels, compared with the expected size and with the size the game keeps.
        int windowWidth = 0;
        int windowHeight = 0;
        glfwGetFramebufferSize(game.window->handle, &windowWidth, &windowHeight);
        EXPECT_EQ(windowWidth, width);
        EXPECT_EQ(windowHeight, height);
        EXPECT_EQ(game.screenWidth, width);
        EXPECT_EQ(game.screenHeight, height);
        const glm::mat4 text =
            glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
        EXPECT_EQ(uniformMatrix(*game.shaderText, "projection"), text)
            << "the texts' pixels are the window's";
        const glm::mat4 camera = uniformMatrix(*game.shaderModel, "projection");
        // In a perspective matrix [0][0] is f / aspect and [1][1] is f, so the ratio of the two is
        // the aspect: 320 x 240 gives 1.3333.
        EXPECT_NEAR(camera[1][1] / camera[0][0], static_cast<float>(width) / static_cast<float>(height),
                    1e-4f)
            << "the camera's aspect is the window's";
        // One frame is run, so the viewport read below is the one a frame leaves behind.
        driver->step();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], width) << "a frame ends on the window's viewport";
        EXPECT_EQ(viewport[3], height);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

// The images of _NET_WM_ICON: width, height, then the pixels as ARGB words, one after another.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
};

// Each image takes two header words plus width * height pixels, so a 16 x 16 image uses 258 words.
// A truncated last image is dropped, and any complete ones before it are kept.
std::vector<IconImage> iconImages(const std::vector<unsigned long>& words) {
    std::vector<IconImage> images;
    for (size_t at = 0; at + 2 <= words.size();) {
        IconImage image;
        image.width = static_cast<int>(words[at]);
        image.height = static_cast<int>(words[at + 1]);
        at += 2;
        // Worked out in size_t so that a large width times height cannot overflow int.
        const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        if (at + count > words.size()) {
            break;
        }
        // Each word holds 32 bits in a long, sign-extended by some writers.
        for (size_t i = at; i < at + count; ++i) {
            image.pixels.push_back(words[i] & 0xffffffffUL);
        }
        at += count;
        images.push_back(image);
    }
    return images;
}

// Returns the text after "key=" on the first line that starts with it, or "" when the key is
// absent or the file cannot be read.
std::string desktopEntryValue(const std::string& key) {
    std::ifstream entry(UMBRA_SOURCE_ROOT "/packaging/umbra-crate.desktop");
    std::string line;
    while (std::getline(entry, line)) {
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

} // namespace

TEST_F(DisplayModeTest, F11SwitchesToFullScreenAndBackToTheWindowItStartedWith) {
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    ASSERT_NE(primary, nullptr);
    const GLFWvidmode* mode = glfwGetVideoMode(primary);
    // fullScreenSize keeps the asked size only when the monitor offers it; otherwise it falls back
    // to the current mode.
    const glm::ivec2 full = fullScreenSize(primary, 320, 240);

    driver->tap(GLFW_KEY_F11);
    EXPECT_TRUE(game.fullscreen);
    EXPECT_EQ(glfwGetWindowMonitor(game.window->handle), nullptr) << "the key only flips the switch";
    applyDisplaySwitches(); // the next picture's first step
    EXPECT_EQ(glfwGetWindowMonitor(game.window->handle), primary);
    EXPECT_EQ(full, glm::ivec2(mode->width, mode->height)) << "the monitor offers no 320 x 240 mode here";
    expectEverythingFits(full.x, full.y);

    driver->tap(GLFW_KEY_F11);
    applyDisplaySwitches();
    EXPECT_EQ(glfwGetWindowMonitor(game.window->handle), nullptr);
    // The window returns to the 320 x 240 that the fixture opened.
    expectEverythingFits(320, 240);
}

TEST(DisplayMode, FullScreenTakesTheAskedSizeWhenTheMonitorOffersIt) {
    StartedGame started(StartupStep::Window);
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const GLFWvidmode* current = glfwGetVideoMode(primary);
    int count = 0;
    const GLFWvidmode* modes = glfwGetVideoModes(primary, &count);
    ASSERT_GE(count, 1);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(fullScreenSize(primary, modes[i].width, modes[i].height),
                  glm::ivec2(modes[i].width, modes[i].height));
    }
    EXPECT_EQ(fullScreenSize(primary, 1001, 333), glm::ivec2(current->width, current->height));
    EXPECT_EQ(fullScreenSize(primary, 0, 0), glm::ivec2(current->width, current->height));

    EXPECT_EQ(windowedSize(primary, 800, 600), glm::ivec2(800, 600));
    // Without a size, three quarters of the current mode is used, capped at 1280 x 720: for 1920 x
    // 1080, min(1280, 1440) and min(720, 810) give 1280 x 720.
    EXPECT_EQ(windowedSize(primary, 0, 0),
              glm::ivec2(std::min(1280, current->width * 3 / 4), std::min(720, current->height * 3 / 4)))
        << "after a full-screen start without a size";
}

TEST(DisplayMode, TheWindowShowsTheCrateIconAndTheDesktopEntrysClass) {
    StartedGame started(StartupStep::Window);
    XWindows x;
    ASSERT_TRUE(x.connected());
    const XWindows::Window window = x11WindowOf(game.window->handle);
    const auto [name, windowClass] = x.windowClass(window);
    EXPECT_EQ(windowClass, desktopEntryValue("StartupWMClass"));
    EXPECT_EQ(name, "umbra-crate");

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument, 4, makes stbi_load return RGBA bytes whatever the file holds.
    unsigned char* png = stbi_load(kWindowIconPath, &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    const std::vector<IconImage> icons = iconImages(x.cardinals(window, "_NET_WM_ICON"));
    ASSERT_EQ(icons.size(), 4u);
    ASSERT_EQ(icons[0].width, width);
    ASSERT_EQ(icons[0].height, height);
    size_t differing = 0;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = png + i * 4;
        // RGBA bytes are reordered into an ARGB word: alpha on top, then red, green and blue.
        const unsigned long argb =
            (static_cast<unsigned long>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
        differing += icons[0].pixels[static_cast<size_t>(i)] != argb;
    }
    EXPECT_EQ(differing, 0u) << "the first image is the generator's icon";
    for (size_t i = 1; i < icons.size(); ++i) {
        // Images 1 to 3 are a quarter, an eighth and a sixteenth of the first image's width: 256
        // gives 64, 32 and 16.
        EXPECT_EQ(icons[i].width, width >> (i + 1)) << "and smaller ones for task bars";
        // The middle of the picture is the crate in the light, opaque at every size.
        const unsigned long middle =
            icons[i].pixels[static_cast<size_t>(icons[i].width * (icons[i].height / 2) + icons[i].width / 2)];
        EXPECT_EQ(middle >> 24, 255u);
    }
    stbi_image_free(png);
}
