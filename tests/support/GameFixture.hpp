#pragma once

#include <gtest/gtest.h>

// The whole game started in a small window (real window, callbacks, shaders, assets), shut
// down after the test. Frames are stepped with a set clock.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances GLFW's clock by the step and runs one real frame.
    void stepFrame(double seconds = 1.0 / 30.0);
    void press(int key);
    void release(int key);

    double clock = 1.0;
};
