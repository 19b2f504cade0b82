// Every text the game shows, at window sizes from 320 x 240 to 3840 x 2160: each one drawn alone
// into a picture with room around the window, and the pixels read back around its bounds.

#include "app/Clock.hpp"
#include "app/GameFlow.hpp"
#include "app/GameState.hpp"
#include "app/Hud.hpp"
#include "app/HudText.hpp"
#include "app/Overlays.hpp"
#include "app/Startup.hpp"
#include "render/Backdrop.hpp"
#include "render/Shader.hpp"
#include "render/Text2D.hpp"

#include "tests/support/OffscreenTarget.hpp"
#include "tests/support/StartedGame.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Room around the window in the picture: a text running off the window shows there.
constexpr int kRoom = 48;

class HudLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        started.emplace(StartupStep::Shaders);
        game.text = new Text2D(*game.shaderText, 320, 240);
        game.backdrop = new Backdrop(*game.shaderText);
        setGlobalGlState();
    }

    std::optional<StartedGame> started;
};

// Every line the game may show at once or in turn, for the window's size: the HUD with all its
// switches and its longest texts, the end messages of both kinds, and every message over them.
std::vector<HudLine> everyText(int width, int height) {
    game.screenWidth = width;
    game.screenHeight = height;
    game.round.coinsCollected = 10;
    game.help.showHelp = game.switches.showFps = game.switches.showTriangles = game.switches.frustumCulling =
        true;
    for (int frame = 0; frame <= 3; ++frame) {
        game.timing.frameRate.frameEnded(1e-6 * frame); // as many frames a second as can be
    }
    game.timing.frameRate.frameEnded(1.0);
    game.statistics.objectsDrawn = game.statistics.objectsTotal = 99999;
    game.status.statusMessage = "Viewfrustum-Culling: OFF";
    game.status.statusDuration = 2.0f;
    game.status.statusTime = static_cast<float>(gameTime());
    std::vector<HudLine> lines = hudLines(4294967295u);
    for (const EndOfGameMessages& end :
         {EndOfGameMessages{true, true, false, 5}, EndOfGameMessages{false, true, true, 5}}) {
        const HudLineBuffer& endLines = endOfGameLines(end, width, height);
        lines.insert(lines.end(), endLines.begin(), endLines.end());
    }
    game.help.showHelp = false; // the opening line gives way to the help
    game.help.helpInspectionPage = true;
    const std::vector<HudLine> inspection = hudLines(0);
    lines.insert(lines.end(), inspection.begin(), inspection.end());
    game.help.helpInspectionPage = false;
    // The longest hint, in the opening line's place.
    game.hints.showing = true;
    game.hints.shown = Hint::Loss;
    game.hints.lostToSea = false;
    game.pause.paused = true;
    game.round.gameStartTime = gameTime();
    game.round.boatArrivalTime = gameTime();
    game.sound.volumeShownAt = glfwGetTime();
    const HudLineBuffer& overlays = overlayLines(width, height);
    lines.insert(lines.end(), overlays.begin(), overlays.end());
    game.pause.paused = false;
    game.hints.showing = false;
    return lines;
}

// The pixels a line may cover: its ink and its panel, out to whole pixels.
struct PixelBox {
    int left;
    int bottom;
    int right; // one past
    int top;   // one past
};

PixelBox boxOf(const HudLine& line) {
    const TextBounds ink = measureText(*game.text, line.text, line.scale);
    float left = line.x + ink.left;
    float right = line.x + ink.right;
    float bottom = line.y + ink.bottom;
    float top = line.y + ink.top;
    if (line.panel.opacity > 0.0f) {
        left = std::min(left, line.panel.lowerLeft.x);
        bottom = std::min(bottom, line.panel.lowerLeft.y);
        right = std::max(right, line.panel.upperRight.x);
        top = std::max(top, line.panel.upperRight.y);
    }
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(bottom)),
            static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(top))};
}

bool changed(const unsigned char* rgba) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(rgba[c]) - 128) > 2) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(HudLayoutTest, EveryTextFitsEveryWindowFromTheSmallestToTheLargest) {
    const std::vector<glm::ivec2> sizes = {{320, 240},   {640, 360},  {1280, 720}, {1920, 1080},
                                           {3840, 2160}, {320, 2160}, {3840, 240}};
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        OffscreenTarget picture(size.x + 2 * kRoom, size.y + 2 * kRoom);
        ASSERT_TRUE(picture.complete);
        const glm::mat4 projection =
            glm::ortho(-static_cast<float>(kRoom), static_cast<float>(size.x + kRoom),
                       -static_cast<float>(kRoom), static_cast<float>(size.y + kRoom), -1.0f, 1.0f);
        game.shaderText->use();
        glUniformMatrix4fv(glGetUniformLocation(game.shaderText->program, "projection"), 1, GL_FALSE,
                           glm::value_ptr(projection));
        for (const HudLine& line : everyText(size.x, size.y)) {
            SCOPED_TRACE(line.text);
            if (line.text.empty()) {
                continue;
            }
            const PixelBox box = boxOf(line);
            EXPECT_GE(box.left, 0);
            EXPECT_GE(box.bottom, 0);
            EXPECT_LE(box.right, size.x);
            EXPECT_LE(box.top, size.y);

            // The box and a ring of three pixels around it, in the picture's pixels.
            const int left = std::max(box.left + kRoom - 3, 0);
            const int bottom = std::max(box.bottom + kRoom - 3, 0);
            const int right = std::min(box.right + kRoom + 3, picture.width);
            const int top = std::min(box.top + kRoom + 3, picture.height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(left, bottom, right - left, top - bottom);
            picture.clear(0.5f, 0.5f, 0.5f);
            glDisable(GL_SCISSOR_TEST);
            drawHudLine(line);
            std::vector<unsigned char> rgba(static_cast<size_t>((right - left) * (top - bottom) * 4));
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(left, bottom, right - left, top - bottom, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            int inside = 0;
            int outside = 0;
            for (int y = bottom; y < top; ++y) {
                for (int x = left; x < right; ++x) {
                    if (!changed(
                            &rgba[static_cast<size_t>(((y - bottom) * (right - left) + (x - left)) * 4)])) {
                        continue;
                    }
                    const bool inBox = x >= box.left + kRoom && x < box.right + kRoom &&
                                       y >= box.bottom + kRoom && y < box.top + kRoom;
                    ++(inBox ? inside : outside);
                }
            }
            EXPECT_GT(inside, 0) << "the text shows";
            EXPECT_EQ(outside, 0) << "drawn beyond its bounds";
        }
    }
}

TEST_F(HudLayoutTest, TheTextsGrowAndShrinkWithTheWindowAndKeepTheirPlacesAt1280x720) {
    const auto counterScale = [](int width, int height) { return everyText(width, height).front().scale; };
    EXPECT_EQ(counterScale(1280, 720), 1.0f);
    EXPECT_EQ(counterScale(3840, 2160), 3.0f);
    EXPECT_EQ(counterScale(320, 240), 0.25f);
    EXPECT_EQ(counterScale(320, 180), 0.25f);

    // The end messages stand centred across the window, around its middle, like the pause
    // screen, on one panel; the countdown comes last.
    const HudLineBuffer& lost = endOfGameLines({false, true, true, 4}, 1280, 720);
    std::vector<std::string> texts;
    float above = 720.0f;
    for (const HudLine& line : lost) {
        texts.push_back(line.text);
        const TextBounds ink = measureText(*game.text, line.text, line.scale);
        EXPECT_NEAR(line.x + 0.5f * (ink.left + ink.right), 640.0f, 0.5f) << line.text;
        EXPECT_LT(line.y, above) << line.text << ": one below the other";
        above = line.y;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"You've Lost!!! ", "You can't swim!", "New game in 4"}));
    const TextPanel panel = lost.begin()->panel;
    EXPECT_GT(panel.opacity, 0.5f);
    EXPECT_LT(panel.lowerLeft.y, above);
    EXPECT_GT(panel.upperRight.y, 360.0f);
    EXPECT_LT(panel.lowerLeft.y, 360.0f);
}
