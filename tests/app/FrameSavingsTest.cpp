#include "render/FrameSavings.hpp"
#include "app/GameState.hpp"
#include "render/ShadowMap.hpp"
#include "render/Terrain.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tools/driver/SavingsSwitch.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class FrameSavingsTest : public GameFixture {
protected:
    // The picture of the scene as it stands: frames of no length change nothing in the game,
    // so every setting draws the same moment. The second frame finds the light still standing,
    // as the kept shadow needs.
    std::vector<unsigned char> picture() {
        stepFrame(0.0);
        stepFrame(0.0);
        std::vector<unsigned char> rgba(static_cast<size_t>(game.screenWidth * game.screenHeight * 4));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, game.screenWidth, game.screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int count = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            count += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
        }
        return count;
    }
};

struct Setting {
    const char* name;
    FrameSavings savings;
};

} // namespace

// Each saving, and all of them together, leaves the picture exactly as it is without it: the
// start, the crate beside an eye's cone with the boat showing (and casting its shadow), and the
// wire-frame view, all with the sea's two passes.
TEST_F(FrameSavingsTest, EverySavingLeavesThePictureAsItWas) {
    SavingsSwitch savings;
    const std::vector<Setting> settings = {
        {"all off", SavingsSwitch::noneOf()},
        {"without terrain chunks", SavingsSwitch::allBut(&FrameSavings::terrainChunks)},
        {"without kept shadow", SavingsSwitch::allBut(&FrameSavings::keptShadow)},
        {"without joined vertices", SavingsSwitch::allBut(&FrameSavings::joinedVertices)},
        {"without uniform table", SavingsSwitch::allBut(&FrameSavings::uniformTable)},
        {"without light reach", SavingsSwitch::allBut(&FrameSavings::lightReach)},
    };
    const struct {
        const char* name;
        std::function<void()> setUp;
        size_t settingsCompared;
    } scenes[] = {
        {"the start", [] {}, settings.size()},
        {"beside a cone",
         [] {
             game.player->setPosition(glm::vec3(-50.0f, game.terrain->heightAt(-50.0f, -90.0f), -90.0f));
             game.player->setRotation(glm::vec3(0.0f, 180.0f, 0.0f));
             game.round.coinsCollected = 10;
         },
         settings.size()},
        // The same index lists drawn as lines: all off against all on is enough.
        {"wire-frame", [] { game.switches.wireframe = true; }, 1},
    };
    stepFrame();
    for (const auto& scene : scenes) {
        scene.setUp();
        stepFrame(); // the camera follows, the coins turn
        const std::vector<unsigned char> allOn = picture();
        for (size_t i = 0; i < scene.settingsCompared; ++i) {
            const Setting& setting = settings[i];
            savings.apply(setting.savings);
            EXPECT_EQ(differingPixels(allOn, picture()), 0) << scene.name << ", " << setting.name;
        }
        savings.apply(FrameSavings{});
        EXPECT_EQ(differingPixels(allOn, picture()), 0) << scene.name << ", all on again";
    }
}

// While the light stands still, only what moves is drawn again into the map over the kept
// depth of the ground and the trees; the map holds exactly what drawing it whole gives.
TEST_F(FrameSavingsTest, TheKeptShadowMapEqualsTheMapDrawnWhole) {
    const ShadowMap& map = *game.shadowMap;
    const auto depths = [&map] {
        std::vector<float> texels(static_cast<size_t>(map.getWidth()) * map.getHeight());
        glBindTexture(GL_TEXTURE_2D, map.getDepthTexture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels;
    };
    // The crate stands still while the coins, the eyes and the platforms move on.
    for (int frame = 0; frame < 4; ++frame) {
        stepFrame();
    }
    ASSERT_TRUE(map.keepsStillCasters());
    const std::vector<float> kept = depths();
    game.savings.keptShadow = false;
    stepFrame(0.0);
    EXPECT_FALSE(map.keepsStillCasters());
    EXPECT_TRUE(kept == depths());
}
