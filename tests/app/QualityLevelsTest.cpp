#include "app/Frame.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameState.hpp"
#include "app/QualityChoice.hpp"
#include "app/Startup.hpp"
#include "render/ScreenTarget.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
#include "render/Terrain.hpp"
#include "render/Water.hpp"
#include "render/WaterFrameBuffers.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/Player.hpp"
#include "world/WorldPopulation.hpp"

#include "tests/support/StartedGame.hpp"
#include "tools/driver/GameDriver.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

glm::ivec2 textureSize(GLuint texture) {
    glm::ivec2 size(0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.x);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.y);
    glBindTexture(GL_TEXTURE_2D, 0);
    return size;
}

// The size of the colour buffer the scene is drawn into: the window's, or the screen target's.
glm::ivec2 sceneSize() {
    const GLuint framebuffer = game.screenTarget->getFramebuffer();
    if (framebuffer == 0) {
        return {game.screenWidth, game.screenHeight};
    }
    GLint renderbuffer = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &renderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glm::ivec2 size(0);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &size.x);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return size;
}

GLint uniformInt(const Shader& shader, const char* name) {
    GLint value = -1;
    glGetUniformiv(shader.program, shader.location(name), &value);
    return value;
}

using Picture = std::vector<unsigned char>;

// The frame as it stands, drawn again without moving anything.
Picture picture() {
    redrawFrame();
    Picture rgb(static_cast<size_t>(kWidth * kHeight * 3));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// Where two pictures of one scene differ clearly: what the thing left out of one of them shows.
struct Mask {
    std::vector<bool> pixels;
    int area = 0;
    glm::vec2 centre{0.0f};
};

Mask differences(const Picture& with, const Picture& without) {
    Mask mask;
    mask.pixels.assign(static_cast<size_t>(kWidth * kHeight), false);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        int change = 0;
        for (int c = 0; c < 3; ++c) {
            change +=
                std::abs(with[static_cast<size_t>(i * 3 + c)] - without[static_cast<size_t>(i * 3 + c)]);
        }
        if (change > 24) {
            mask.pixels[static_cast<size_t>(i)] = true;
            ++mask.area;
            mask.centre += glm::vec2(i % kWidth, i / kWidth);
        }
    }
    if (mask.area > 0) {
        mask.centre /= static_cast<float>(mask.area);
    }
    return mask;
}

// Of the pixels in either mask, the share in both.
double overlap(const Mask& a, const Mask& b) {
    int both = 0;
    int either = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        both += (a.pixels[i] && b.pixels[i]) ? 1 : 0;
        either += (a.pixels[i] || b.pixels[i]) ? 1 : 0;
    }
    return either > 0 ? static_cast<double>(both) / either : 0.0;
}

// The highest row of each column that the sea covers (the sea line), -1 where it shows none.
std::vector<int> seaLine(const Mask& sea) {
    std::vector<int> rows(kWidth, -1);
    for (int x = 0; x < kWidth; ++x) {
        for (int y = kHeight - 1; y >= 0; --y) {
            if (sea.pixels[static_cast<size_t>(y * kWidth + x)]) {
                rows[static_cast<size_t>(x)] = y;
                break;
            }
        }
    }
    return rows;
}

// The cone, the coin and the sea of a fixed scene, each found as what differs when it is taken
// away: the crate at the start looking over the bay, a coin set on the ground ahead to one
// side, and an eye hung over the ground ahead to the other side, looking down.
struct SceneParts {
    Mask cone;
    Mask coin;
    Mask sea;
};

class QualityLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        startGameThrough(StartupStep::GlState, kWidth, kHeight);
        driver.emplace(1.0);
    }
    void TearDown() override {
        driver.reset();
        shutdown();
    }

    void setUpScene() {
        const glm::vec3 crate = game.player->getPosition();
        const auto ground = [](float x, float z) { return glm::vec3(x, game.terrain->heightAt(x, z), z); };
        coin = game.coins.front();
        coin->setPosition(ground(crate.x - 4.0f, crate.z + 14.0f) + glm::vec3(0.0f, 1.0f, 0.0f));
        eye = game.eyes.front();
        const glm::vec3 lit = ground(crate.x + 7.0f, crate.z + 16.0f);
        eye->setPosition(lit + glm::vec3(0.0f, 14.0f, 2.0f));
        eye->setDirection(glm::normalize(lit - eye->getPosition()));
    }

    SceneParts parts() {
        const Picture whole = picture();
        const glm::vec3 diffuse = eye->getLight().diffuse;
        const glm::vec3 specular = eye->getLight().specular;
        eye->setDiffuse(glm::vec3(0.0f));
        eye->setSpecular(glm::vec3(0.0f));
        const Picture withoutCone = picture();
        eye->setDiffuse(diffuse);
        eye->setSpecular(specular);
        const glm::vec3 coinPlace = coin->getPosition();
        coin->setPosition(coinPlace - glm::vec3(0.0f, 500.0f, 0.0f));
        const Picture withoutCoin = picture();
        coin->setPosition(coinPlace);
        // A sea of its own sends its constants to the water program: the island's sea is made
        // again afterwards.
        WaterParameters sunk = islandSea();
        sunk.position.y = -500.0f;
        delete game.water;
        game.water = new Water(sunk);
        const Picture withoutSea = picture();
        delete game.water;
        game.water = new Water(islandSea());
        if (std::getenv("UMBRA_TEST_PICTURES")) {
            const std::string path = std::string(std::getenv("UMBRA_TEST_PICTURES")) + "/level-" +
                                     qualityName(game.quality) + ".png";
            stbi_flip_vertically_on_write(1);
            stbi_write_png(path.c_str(), kWidth, kHeight, 3, whole.data(), kWidth * 3);
        }
        return {differences(whole, withoutCone), differences(whole, withoutCoin),
                differences(whole, withoutSea)};
    }

    std::optional<GameDriver> driver;
    Entity* coin = nullptr;
    Eye* eye = nullptr;
};

struct Expected {
    QualityLevel level;
    glm::ivec2 seaTargets;
    glm::ivec2 scene;
    int shadowMap;
    int taps;
};

} // namespace

// Each level's targets and shadow map have the sizes the level gives them (read back from GL),
// its lit programs read as many shadow taps, and it culls what lies outside the view; and its
// picture of a fixed scene still shows the eye's cone, the coin and the sea line where the full
// picture shows them.
TEST_F(QualityLevelsTest, EachLevelSizesItsTargetsAndStillShowsTheConeTheCoinAndTheSeaLine) {
    const Expected levels[] = {
        {QualityLevel::Full, {1280, 720}, {kWidth, kHeight}, 4096, 16},
        {QualityLevel::High, {320, 180}, {kWidth, kHeight}, 2048, 8},
        {QualityLevel::Medium, {160, 90}, {320, 180}, 2048, 8},
        {QualityLevel::Low, {80, 45}, {192, 108}, 1024, 4},
    };
    driver->step(2);
    const int drawnAtFull = game.statistics.objectsDrawn;
    std::optional<SceneParts> full;
    for (const Expected& expected : levels) {
        SCOPED_TRACE(qualityName(expected.level));
        applyQuality(expected.level);
        driver->step(1, 0.0);
        setUpScene();

        EXPECT_EQ(textureSize(game.waterFrameBuffers->getReflectionTexture()), expected.seaTargets);
        EXPECT_EQ(textureSize(game.waterFrameBuffers->getRefractionTexture()), expected.seaTargets);
        EXPECT_EQ(textureSize(game.waterFrameBuffers->getRefractionDepthTexture()), expected.seaTargets);
        EXPECT_EQ(sceneSize(), expected.scene);
        EXPECT_EQ(textureSize(game.shadowMap->getDepthTexture()), glm::ivec2(expected.shadowMap));
        EXPECT_EQ(uniformInt(*game.shaderModel, "moonShadowTaps"), expected.taps);
        EXPECT_EQ(uniformInt(*game.shaderTerrain, "moonShadowTaps"), expected.taps);
        if (expected.level == QualityLevel::Full) {
            EXPECT_EQ(game.statistics.objectsDrawn, drawnAtFull) << "culling keeps its default, off";
        } else {
            EXPECT_LT(game.statistics.objectsDrawn, drawnAtFull - 10)
                << "what lies behind the camera is culled";
        }
        EXPECT_FALSE(game.switches.frustumCulling) << "the player's own switch is left alone";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        const SceneParts shown = parts();
        if (!full) {
            // The scene itself: each part covers a fair share of the picture.
            EXPECT_GT(shown.cone.area, kWidth * kHeight / 100);
            EXPECT_GT(shown.coin.area, 100);
            EXPECT_GT(shown.sea.area, kWidth * kHeight / 20);
            full = shown;
            continue;
        }
        for (const auto& [name, part, fullPart] :
             {std::tuple<const char*, const Mask&, const Mask&>{"cone", shown.cone, full->cone},
              {"coin", shown.coin, full->coin},
              {"sea", shown.sea, full->sea}}) {
            SCOPED_TRACE(name);
            EXPECT_GT(part.area, fullPart.area * 2 / 3);
            EXPECT_LT(part.area, fullPart.area * 3 / 2);
            EXPECT_LT(glm::length(part.centre - fullPart.centre), kWidth * 0.02f);
            EXPECT_GT(overlap(part, fullPart), 0.6);
        }
        // The sea line runs where it runs in the full picture, to a few pixels: low draws the
        // scene in blocks of three pixels, and its coarse ground moves the flattest shores.
        const std::vector<int> line = seaLine(shown.sea);
        const std::vector<int> fullLine = seaLine(full->sea);
        int columns = 0;
        double off = 0.0;
        for (int x = 0; x < kWidth; ++x) {
            if (line[static_cast<size_t>(x)] >= 0 && fullLine[static_cast<size_t>(x)] >= 0) {
                off += std::abs(line[static_cast<size_t>(x)] - fullLine[static_cast<size_t>(x)]);
                ++columns;
            }
        }
        EXPECT_GT(columns, kWidth * 9 / 10);
        EXPECT_LT(off / std::max(columns, 1), kHeight / 50.0) << "mean rows between the sea lines";
    }
}

// Low's own steps, each only while its saving is on: the lit programs told to read the moon's
// shadow once, compared, and the ground from its fine reads alone (with each texture's mean
// colour); the sea's targets drawn every other frame; the trees and eyes from models of half
// the segments. Medium takes none of them.
TEST_F(QualityLevelsTest, LowTakesItsOwnStepsEachBehindItsSaving) {
    struct Seen {
        GLint compared;
        GLint fineGround;
        int seaPasses; // in four frames
        unsigned int triangles;
    };
    const auto see = [&] {
        driver->step(1, 0.0);
        frameProfile.enabled = true;
        frameProfile.runs = {};
        driver->step(4, 0.0);
        frameProfile.enabled = false;
        return Seen{uniformInt(*game.shaderModel, "moonShadowCompared"),
                    uniformInt(*game.shaderTerrain, "groundFineReadsOnly"),
                    frameProfile.runs[static_cast<size_t>(FramePass::Reflection)], frameProfile.triangles};
    };
    applyQuality(QualityLevel::Low);
    const Seen low = see();
    EXPECT_EQ(uniformInt(*game.shaderTerrain, "moonShadowCompared"), 1);
    EXPECT_EQ(low.compared, 1);
    EXPECT_EQ(low.fineGround, 1);
    EXPECT_EQ(low.seaPasses, 2);
    GLfloat means[12] = {};
    glGetUniformfv(game.shaderTerrain->program, game.shaderTerrain->location("groundMeanColours"), means);
    glGetUniformfv(game.shaderTerrain->program, game.shaderTerrain->location("groundMeanColours[3]"),
                   means + 9);
    EXPECT_GT(means[0] + means[1] + means[2], 0.3f) << "the sand's mean colour";
    EXPECT_GT(means[10], means[9]) << "the grass's mean colour is green";

    for (bool FrameSavings::*saving : {&FrameSavings::noWindowColourClear, &FrameSavings::simplerTreesAndEyes,
                                       &FrameSavings::seaEveryOtherFrame, &FrameSavings::comparedShadowRead,
                                       &FrameSavings::fineGroundReads}) {
        game.savings.*saving = false;
    }
    const Seen lowWithout = see();
    EXPECT_EQ(lowWithout.compared, 0);
    EXPECT_EQ(lowWithout.fineGround, 0);
    EXPECT_EQ(lowWithout.seaPasses, 4);
    EXPECT_LT(low.triangles, lowWithout.triangles) << "the simpler trees and eyes";
    game.savings = FrameSavings{};

    applyQuality(QualityLevel::Medium);
    const Seen medium = see();
    EXPECT_EQ(medium.compared, 0);
    EXPECT_EQ(medium.fineGround, 0);
    EXPECT_EQ(medium.seaPasses, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Medium and low draw no more scene pixels in a window larger than 1280 x 720 than in one of
// that size, in the window's shape (the stretch makes up the rest); smaller windows keep the
// level's share, and full and high always draw the whole window.
TEST(QualityBudget, TheScaledLevelsDrawABudgetOfPixelsInTheWindowsShape) {
    const struct {
        QualityLevel level;
        int width;
        int height;
        double pixels; // 0: the level's share of the window
    } cases[] = {
        {QualityLevel::Low, 1280, 720, 384.0 * 216.0},     {QualityLevel::Low, 1920, 1080, 384.0 * 216.0},
        {QualityLevel::Low, 2560, 1600, 384.0 * 216.0},    {QualityLevel::Low, 800, 600, 0.0},
        {QualityLevel::Medium, 1280, 720, 640.0 * 360.0},  {QualityLevel::Medium, 1920, 1080, 640.0 * 360.0},
        {QualityLevel::Medium, 3840, 2160, 640.0 * 360.0}, {QualityLevel::High, 1920, 1080, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(qualityName(c.level)) + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        const float share = qualitySettings(c.level).screenScale;
        const float scale = budgetScale(c.level, share, c.width, c.height);
        const double width = std::lround(c.width * scale);
        const double height = std::lround(c.height * scale);
        if (c.pixels > 0.0) {
            EXPECT_NEAR(width * height / c.pixels, 1.0, 0.01);
        } else {
            EXPECT_FLOAT_EQ(scale, share);
        }
        EXPECT_NEAR(width / height, static_cast<double>(c.width) / c.height, 0.01);
        // The sea's targets keep their share of the scene's pixels.
        const float seaShare = qualitySettings(c.level).seaTargetScale;
        EXPECT_FLOAT_EQ(budgetScale(c.level, seaShare, c.width, c.height) / seaShare, scale / share);
    }
}

// A window that changes size takes the targets that follow it along, within the level's budget
// of pixels; full keeps the sea's fixed targets.
TEST_F(QualityLevelsTest, TheTargetsFollowTheWindowsSize) {
    applyQuality(QualityLevel::Medium);
    game.screenWidth = 800;
    game.screenHeight = 600;
    applyQuality(game.quality);
    EXPECT_EQ(textureSize(game.waterFrameBuffers->getReflectionTexture()), glm::ivec2(200, 150));
    EXPECT_EQ(sceneSize(), glm::ivec2(400, 300));
    game.screenWidth = 1920;
    game.screenHeight = 1080;
    applyQuality(QualityLevel::Low);
    EXPECT_EQ(textureSize(game.waterFrameBuffers->getReflectionTexture()), glm::ivec2(160, 90));
    EXPECT_EQ(sceneSize(), glm::ivec2(384, 216));
    applyQuality(QualityLevel::Full);
    EXPECT_EQ(textureSize(game.waterFrameBuffers->getReflectionTexture()), glm::ivec2(1280, 720));
    EXPECT_EQ(sceneSize(), glm::ivec2(1920, 1080));
    EXPECT_FALSE(game.screenTarget->isScaled());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Through the real frame: a game that draws 10 frames a second steps down a level after its
// first second and again two seconds later, and a game set to a level never changes it.
TEST_F(QualityLevelsTest, TheAutomaticLevelStepsDownThroughTheFrame) {
    game.autoQuality = true;
    startAutoQuality();
    driver->step(10, 0.1);
    EXPECT_EQ(game.quality, QualityLevel::Full);
    driver->step(2, 0.1);
    EXPECT_EQ(game.quality, QualityLevel::High);
    EXPECT_EQ(textureSize(game.shadowMap->getDepthTexture()), glm::ivec2(2048));
    driver->step(20, 0.1);
    EXPECT_EQ(game.quality, QualityLevel::Medium);
    EXPECT_EQ(sceneSize(), glm::ivec2(320, 180));

    game.autoQuality = false;
    driver->step(30, 0.1);
    EXPECT_EQ(game.quality, QualityLevel::Medium);
}
