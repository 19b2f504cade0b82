#pragma once

#include "tools/driver/GameDriver.hpp"

#include <gtest/gtest.h>

#include <optional>

// The whole game started in a small window (real window, callbacks, shaders, assets), shut
// down after the test. Frames are stepped with a set clock through the game driver.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances GLFW's clock by the step and runs one real frame.
    void stepFrame(double seconds = 1.0 / 30.0) { driver->step(1, seconds); }
    void press(int key) { driver->press(key); }
    void release(int key) { driver->release(key); }
    void setClock(double seconds) { driver->setClock(seconds); }
    double getClock() const { return driver->getClock(); }
    // Takes the island's own eyes away, which sweep by themselves: a test hangs the ones it needs.
    void removeTheIslandsEyes();

    std::optional<GameDriver> driver;
};
