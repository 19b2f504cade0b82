#include "tools/benchmark/AllocationCount.hpp"
#include "app/GameState.hpp"
#include "tests/support/GameFixture.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

long gameAllocations(const AllocationCount& count) {
    return count.gameNew + count.gameMalloc;
}

} // namespace

TEST(AllocationCountTest, TellsTheProgramsOwnAllocationsFromTheLibraries) {
    beginAllocationCount();
    auto owned = std::make_unique<int[]>(100);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const AllocationCount count = endAllocationCount();
    FT_Done_FreeType(library);

    EXPECT_EQ(count.gameNew, 1);
    EXPECT_EQ(count.gameMalloc, 0) << "the font library's allocations are not the program's";
    EXPECT_GT(count.librariesMalloc, 0);
    bool fontLibraryNamed = false;
    for (const char* name : count.libraryNames) {
        fontLibraryNamed =
            fontLibraryNamed || (name && std::string(name).find("libfreetype") != std::string::npos);
    }
    EXPECT_TRUE(fontLibraryNamed);
}

class SteadyFrameTest : public GameFixture {};

// Uniform names, light members and HUD texts are built without the heap: once a frame's
// texts have been shown, the game's own code allocates nothing per frame, also with the help
// and the statistics on screen, and on the lost screen.
TEST_F(SteadyFrameTest, TheGameAllocatesNothingInASteadyFrame) {
    const auto countFrames = [this] {
        stepFrame();
        stepFrame();
        beginAllocationCount();
        stepFrame();
        stepFrame();
        return endAllocationCount();
    };
    const AllocationCount plain = countFrames();
    EXPECT_EQ(gameAllocations(plain), 0)
        << "operator new " << plain.gameNew << ", malloc " << plain.gameMalloc;

    for (int key : {GLFW_KEY_F6, GLFW_KEY_F7, GLFW_KEY_F8, GLFW_KEY_F1}) {
        press(key);
        release(key);
    }
    const AllocationCount texts = countFrames();
    EXPECT_EQ(gameAllocations(texts), 0)
        << "operator new " << texts.gameNew << ", malloc " << texts.gameMalloc;

    // Caught: the end messages show every frame until the restart five seconds later.
    game.round.detected = true;
    const AllocationCount caught = countFrames();
    ASSERT_TRUE(game.round.detected) << "still the lost screen";
    EXPECT_EQ(gameAllocations(caught), 0)
        << "operator new " << caught.gameNew << ", malloc " << caught.gameMalloc;
}
