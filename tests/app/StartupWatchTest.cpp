// Start-up answers its window: the loads it makes stop when the player has asked to leave, and
// until it is over the window's keys are its own, not the game's.

#include "app/StartupWatch.hpp"

#include "render/ImageFile.hpp"
#include "render/Model.hpp"
#include "tests/support/GlContext.hpp"
#include "tests/support/XWindows.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<int> gameKeysPressed;

void gameKey(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
    if (action == GLFW_PRESS) {
        gameKeysPressed.push_back(key);
    }
}

// Events sent from another connection arrive after a moment: read until the condition holds,
// or give up after a while (a bound against a hang, not a timing).
bool readUntil(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        glfwPollEvents();
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(StartupWatch, LoadsStopWhenTheWindowAskedToCloseAndRunWhenNothingIsWatched) {
    const GlContext context;
    const std::vector<std::pair<std::string, std::function<void()>>> loads = {
        {"a model", [] { const Model tree("../models/tree2/tree.obj", false, false); }},
        {"an image",
         [] { const ImageFile image("../textures/terrain/grass.jpg", ImageFile::Channels::Rgb, 4096); }},
    };
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        watchStartup(context.window);
        glfwSetWindowShouldClose(context.window, GLFW_TRUE);
        EXPECT_THROW(load(), StartupLeft);
        stopWatchingStartup();
        // Outside a start-up, a window that asked to close is the frame loop's business.
        const long long decodes = imageDecodes();
        EXPECT_NO_THROW(load());
        EXPECT_GT(imageDecodes(), decodes) << "the load ran to its images";
        glfwSetWindowShouldClose(context.window, GLFW_FALSE);
    }
}

TEST(StartupWatch, DuringStartupOnlyEscapeCountsAndTheGameGetsItsKeysBackAfter) {
    const GlContext context;
    XWindows x;
    ASSERT_TRUE(x.connected());
    const XWindows::Window window = x11WindowOf(context.window);
    gameKeysPressed.clear();
    glfwSetKeyCallback(context.window, gameKey);

    watchStartup(context.window);
    x.pressKey(window, "F1");
    x.pressKey(window, "Escape");
    EXPECT_TRUE(readUntil(startupLeaveAsked)) << "Escape during start-up was not seen";
    stopWatchingStartup();
    EXPECT_TRUE(gameKeysPressed.empty()) << "the game saw a key of the start-up";
    EXPECT_FALSE(glfwWindowShouldClose(context.window)) << "Escape during start-up is not the game's";
    EXPECT_FALSE(startupLeaveAsked()) << "no start-up is watched any more";

    x.pressKey(window, "F1");
    EXPECT_TRUE(readUntil([] { return !gameKeysPressed.empty(); }));
    EXPECT_EQ(gameKeysPressed, std::vector<int>{GLFW_KEY_F1});
}
