/*
 * Starts the game cut short after each start-up step in turn and checks that exactly the steps up
 * to that one made their objects. It then checks that shutdown leaves every owned object released
 * and every light count at zero. StartedGame runs start-up to the named step and shuts the game
 * down when it leaves scope. On the one full start, the files' use of each start-up budget is also
 * printed and checked.
 */
#include "app/Startup.hpp"

#include "app/GameState.hpp"
#include "app/StartupBudget.hpp"
#include "audio/SoundSystem.hpp"
#include "render/DirectionalLight.hpp"
#include "render/PointLight.hpp"
#include "render/SpotLight.hpp"

#include "tests/support/StartedGame.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSteps = startupStepCount;

// For each step in order, whether what it makes is there.
std::vector<bool> stepsDone() {
    // The entries follow the step order, so index i answers for StartupStep i. If startupStepCount
    // changes without an entry here, the size check in the test fails.
    return {
        game.window != nullptr,
        game.litShaders.size() == 5,
        game.waterFrameBuffers != nullptr,
        game.pointLight2 != nullptr,
        game.modelCoin != nullptr,
        !game.grass.empty(),
        game.player != nullptr && !game.coins.empty(),
        game.camera != nullptr,
        game.skybox != nullptr,
        game.soundSystem != nullptr,
        game.shadowMap != nullptr,
        game.text != nullptr,
        glIsEnabled(GL_CLIP_DISTANCE0) == GL_TRUE,
    };
}

void expectAllReleased(const std::string& what) {
    // Every object the game owns must be null after shutdown, not only the ones the cut-short
    // start made.
    const void* const owned[] = {game.window,
                                 game.shaderModel,
                                 game.shaderTerrain,
                                 game.shaderCubemap,
                                 game.shaderWater,
                                 game.shaderDepth,
                                 game.shaderText,
                                 game.shaderCoin,
                                 game.waterFrameBuffers,
                                 game.water,
                                 game.directionalLight,
                                 game.pointLight1,
                                 game.pointLight2,
                                 game.modelBox,
                                 game.modelTree,
                                 game.modelEyeball,
                                 game.modelGrass,
                                 game.modelBoat,
                                 game.modelCoin,
                                 game.modelHand,
                                 game.terrain,
                                 game.platformFerry,
                                 game.platformLift,
                                 game.platformSlide,
                                 game.boat,
                                 game.player,
                                 game.frustum,
                                 game.camera,
                                 game.skybox,
                                 game.soundSystem,
                                 game.shadowMap,
                                 game.text};
    for (const void* object : owned) {
        EXPECT_EQ(object, nullptr) << what;
    }
    EXPECT_TRUE(game.litShaders.empty() && game.trees.empty() && game.eyes.empty() && game.grass.empty() &&
                game.coins.empty())
        << what;
    EXPECT_EQ(game.statistics.objectsTotal, 0) << what;
    // Live lights are counted by their own classes, so this catches a light still alive after the
    // game's pointers are cleared.
    EXPECT_EQ(SpotLight::count + PointLight::count + DirectionalLight::count, 0) << what;
}

// The game's own assets take a small part of every start-up budget.
void expectFarWithinTheBudget() {
    const std::pair<BudgetItem, std::uint64_t> budgets[] = {
        {BudgetItem::ImageBytes, startupBudget::kImageBytes},
        {BudgetItem::FacesDrawn, startupBudget::kFacesDrawn},
        {BudgetItem::SoundBytes, startupBudget::kSoundBytes},
    };
    for (const auto& [item, budget] : budgets) {
        const std::uint64_t spent = startupBudgetSpent(item);
        std::cout << "start-up budget " << static_cast<int>(item) << ": " << spent << " of " << budget
                  << std::endl;
        // With no audio device no sound is decoded, so nothing may be spent on it; images and
        // faces must show some spending.
        const bool decoded = item != BudgetItem::SoundBytes || game.soundSystem->hasDevice();
        EXPECT_EQ(spent > 0, decoded) << "item " << static_cast<int>(item) << " is counted";
        // Spent times four under the budget means each item uses less than a quarter of its limit.
        EXPECT_LT(spent * 4, budget) << "item " << static_cast<int>(item);
    }
}

} // namespace

// A start-up cut short at any step is torn down by shutdown like a whole one.
TEST(Startup, StopsAfterTheNamedStepAndShutdownReleasesWhatWasMade) {
    for (int last = 0; last < kSteps; ++last) {
        const std::string what = "started through step " + std::to_string(last);
        {
            // Scoped so that its shutdown has run before expectAllReleased checks.
            StartedGame started(static_cast<StartupStep>(last));
            const std::vector<bool> done = stepsDone();
            ASSERT_EQ(done.size(), static_cast<size_t>(kSteps));
            for (int step = 0; step < kSteps; ++step) {
                EXPECT_EQ(done[step], step <= last) << what << ", step " << step;
            }
            // Only a full start has loaded every asset, so the budget is checked on the last pass
            // alone.
            if (last == kSteps - 1) {
                expectFarWithinTheBudget();
            }
        }
        expectAllReleased(what);
    }
}
