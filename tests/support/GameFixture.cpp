#include "tests/support/GameFixture.hpp"

#include "app/GameState.hpp"
#include "app/Startup.hpp"
#include "world/Eye.hpp"

#include "tests/support/StartedGame.hpp"

void GameFixture::SetUp() {
    startGameThrough(StartupStep::GlState);
    // Only the driver's scripted cursor reaches the game: it keeps the X server's own pointer
    // events away.
    driver.emplace(1.0);
}

void GameFixture::TearDown() {
    shutdown();
}

void GameFixture::removeTheIslandsEyes() {
    for (Eye* eye : game.eyes) {
        delete eye;
    }
    game.eyes.clear();
}
