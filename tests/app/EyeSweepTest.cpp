#include "app/EyeSweep.hpp"

#include "app/GameState.hpp"
#include "render/Light.hpp"
#include "render/Shader.hpp"
#include "world/Eye.hpp"

#include "tests/support/StartedGame.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

// Degrees per second about y that an eye turns at clock time t under each choice.
float expectedTurnRate(SweepChoice choice, double t) {
    switch (choice) {
    case SweepChoice::TurnLeft:
        return 90.0f;
    case SweepChoice::Swing:
        return static_cast<float>(90.0 * std::sin(t));
    case SweepChoice::TurnRight:
        return -90.0f;
    case SweepChoice::Drift:
        return static_cast<float>(-std::cos(70.0 * t));
    case SweepChoice::Still:
        return 0.0f;
    }
    return 1e9f;
}

// The least and the most an eye can turn in a step of deltaTime when the sweep reads the clock
// somewhere between from and to: GLFW's clock runs on after it is set. The drift's rate swings
// every 0.09 s, so the rates are sampled every tenth of a millisecond, not only at the two
// ends; the choice itself changes when a whole second passes in between.
std::pair<float, float> turnsReadBetween(double from, double to, float deltaTime) {
    float least = 1e9f;
    float most = -1e9f;
    const int samples = 2 + static_cast<int>((to - from) / 0.0001);
    for (int i = 0; i <= samples; ++i) {
        const double t = from + (to - from) * i / samples;
        const float turn = expectedTurnRate(sweepChoiceAt(t), t) * deltaTime;
        least = std::min(least, turn);
        most = std::max(most, turn);
    }
    return {least, most};
}

// Three eyes with different headings in the game's list, lit programs to receive their lights.
class EyeSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (float heading : {0.0f, 120.0f, -75.0f}) {
            game.eyes.push_back(new Eye({heading, 20, 0}, {50, heading, 0}, glm::vec3(0.4f), glm::vec3(0.0f),
                                        glm::vec3(1.0f), glm::vec3(1.0f), 1.0f, 0.001f, 0.001f, 20.0f,
                                        22.0f));
        }
    }

    // Sweeps once at the given clock time and returns each eye's change of heading.
    std::vector<float> sweepAt(double seconds, float deltaTime) {
        std::vector<float> before;
        for (const Eye* eye : game.eyes) {
            before.push_back(eye->getRotation().y);
        }
        glfwSetTime(seconds);
        game.timing.deltaTime = deltaTime;
        sweepEyes();
        std::vector<float> turned;
        for (size_t i = 0; i < game.eyes.size(); ++i) {
            turned.push_back(game.eyes[i]->getRotation().y - before[i]);
        }
        return turned;
    }

    StartedGame started{StartupStep::Shaders};
};

} // namespace

TEST_F(EyeSweepTest, AllEyesShareOneChoicePerWholeSecond) {
    std::set<SweepChoice> seen;
    int changes = 0;
    SweepChoice previous = sweepChoiceAt(1.0);
    for (int second = 1; second <= 40; ++second) {
        const SweepChoice choice = sweepChoiceAt(second + 0.01);
        EXPECT_EQ(sweepChoiceAt(second + 0.99), choice) << "second " << second;
        changes += choice != previous ? 1 : 0;
        previous = choice;
        seen.insert(choice);

        for (double t : {second + 0.3, second + 0.8}) {
            const std::vector<float> turned = sweepAt(t, 0.1f);
            const auto [least, most] = turnsReadBetween(t, glfwGetTime(), 0.1f);
            for (size_t i = 0; i < turned.size(); ++i) {
                EXPECT_GE(turned[i], least - 1e-3f) << "eye " << i << " at " << t;
                EXPECT_LE(turned[i], most + 1e-3f) << "eye " << i << " at " << t;
                EXPECT_NEAR(turned[i], turned[0], 1e-3f) << "all eyes turn alike";
            }
        }
    }
    EXPECT_EQ(seen.size(), 5u) << "every way of sweeping comes up";
    EXPECT_GT(changes, 10) << "the choice is redrawn as the seconds pass";
    for (const Eye* eye : game.eyes) {
        EXPECT_NEAR(eye->getRotation().x, 50.0f, 1e-3f) << "the eyes only turn about the vertical";
    }
}

TEST_F(EyeSweepTest, AStillSecondLeavesEveryEyeAndLightAsItWas) {
    int stillSecond = 1;
    while (sweepChoiceAt(stillSecond) != SweepChoice::Still) {
        ASSERT_LT(++stillSecond, 1000);
    }
    // A direction no turn could produce, to see that nothing is sent.
    sendLightChanges(); // what start-up made, as the first picture sends it
    const GLuint program = game.shaderModel->program;
    const std::string name = game.eyes[1]->getLight().uniformPrefix + ".direction";
    glUseProgram(program);
    glUniform3f(glGetUniformLocation(program, name.c_str()), 7.0f, 7.0f, 7.0f);
    glUseProgram(0);

    for (float turned : sweepAt(stillSecond + 0.5, 0.5f)) {
        EXPECT_EQ(turned, 0.0f);
    }
    sendLightChanges();
    glm::vec3 sent(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &sent.x);
    EXPECT_EQ(sent, glm::vec3(7.0f));

    // The next turning second sends the new direction.
    int turningSecond = stillSecond + 1;
    while (sweepChoiceAt(turningSecond) == SweepChoice::Still) {
        ++turningSecond;
    }
    sweepAt(turningSecond + 0.5, 0.5f);
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &sent.x);
    EXPECT_EQ(sent, glm::vec3(7.0f)) << "the sweep only marks the turned lights";
    sendLightChanges();
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &sent.x);
    EXPECT_NE(sent, glm::vec3(7.0f));
}
