#include "tools/soak/RestartSoak.hpp"
#include "app/GameState.hpp"

#include "tests/support/GameFixture.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

auto switches() {
    return std::make_tuple(game.help.showHelp, game.switches.frameDependency, game.switches.wireframe,
                           game.switches.textureLinear, game.switches.mipmapMode, game.switches.showFps,
                           game.switches.showTriangles, game.switches.frustumCulling,
                           game.switches.transparency, game.switches.cheat);
}

using RestartSoakTest = GameFixture;

} // namespace

// Two hundred games in a row, lost in the sea, lost to an eye and won in turn, each restarted by
// the game's own rules in update-only frames: every new game starts with the whole island, ten
// coins and the switches as they were, and restarting leaves the heap where it was.
TEST_F(RestartSoakTest, TwoHundredRestartsLeaveTheIslandTheSwitchesAndTheHeapAsTheyWere) {
    for (const int key : {GLFW_KEY_F6, GLFW_KEY_F7, GLFW_KEY_F8}) {
        driver->tap(key);
    }
    const auto switchesBefore = switches();
    constexpr int kRestarts = 201;
    std::vector<std::size_t> heap(kRestarts + 1, 0);
    for (int n = 0; n < kRestarts; ++n) {
        ASSERT_EQ(playToRestart(*driver, nthEnd(n)), "") << "game " << n + 1;
        ASSERT_EQ(game.statistics.objectsTotal, 56) << "after restart " << n + 1;
        ASSERT_EQ(game.coins.size(), 10u) << "after restart " << n + 1;
        ASSERT_EQ(game.round.coinsCollected, 0);
        ASSERT_TRUE(switches() == switchesBefore) << "after restart " << n + 1;
        heap[n + 1] = heapInUse();
    }
    std::printf("heap in use at restart 10: %zu B, 100: %zu B, 200: %zu B; resident %zu KiB\n", heap[10],
                heap[100], heap[200], residentBytes() / 1024);

    // After the first games have filled the libraries' caches, a restart gives back what it
    // takes. A leak shows on every restart; an allocator or library reserving a larger block
    // now and then shows once, so the typical (median) change is what must stay near nothing,
    // and the whole growth within a few such blocks.
    std::vector<long> changes;
    for (int n = 21; n <= 200; ++n) {
        changes.push_back(static_cast<long>(heap[n]) - static_cast<long>(heap[n - 1]));
    }
    std::nth_element(changes.begin(), changes.begin() + changes.size() / 2, changes.end());
    const long typicalChange = changes[changes.size() / 2];
    const long growth = static_cast<long>(heap[200]) - static_cast<long>(heap[20]);
    EXPECT_LE(typicalChange, 64) << "bytes per restart";
    EXPECT_LT(growth, 4L << 20) << "heap in use at restart 20: " << heap[20] << ", at 200: " << heap[200];
}
