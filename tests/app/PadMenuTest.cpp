// The pad's readings become the menu's moves: the d-pad and the left stick point, once at
// first and then repeating while held, and South and East choose and go back once a press.
#include "app/PadMenu.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Reading {
    double seconds;
    float stickX;
    float stickY;
    std::vector<int> buttons; // held
    std::vector<MenuAction> expected;
};

GLFWgamepadstate stateOf(const Reading& reading) {
    GLFWgamepadstate state{};
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = reading.stickX;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = reading.stickY;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    for (int button : reading.buttons) {
        state.buttons[button] = GLFW_PRESS;
    }
    return state;
}

void expectActions(const std::vector<Reading>& readings) {
    PadMenuReader reader;
    for (const Reading& reading : readings) {
        SCOPED_TRACE("at " + std::to_string(reading.seconds) + " s");
        const PadMenuReader::Actions actions = reader.read(stateOf(reading), reading.seconds);
        const std::vector<MenuAction> got(actions.list.begin(), actions.list.begin() + actions.count);
        EXPECT_EQ(got, reading.expected);
    }
}

using A = MenuAction;
constexpr int kUp = GLFW_GAMEPAD_BUTTON_DPAD_UP;
constexpr int kDown = GLFW_GAMEPAD_BUTTON_DPAD_DOWN;
constexpr int kLeft = GLFW_GAMEPAD_BUTTON_DPAD_LEFT;
constexpr int kRight = GLFW_GAMEPAD_BUTTON_DPAD_RIGHT;
constexpr int kSouth = GLFW_GAMEPAD_BUTTON_A;
constexpr int kEast = GLFW_GAMEPAD_BUTTON_B;

} // namespace

TEST(PadMenu, TheDpadMovesOnceAndThenRepeatsWhileHeld) {
    expectActions({
        {0.00, 0, 0, {kDown}, {A::Down}},
        {0.30, 0, 0, {kDown}, {}},
        {0.40, 0, 0, {kDown}, {A::Down}}, // after the first pause
        {0.45, 0, 0, {kDown}, {}},
        {0.53, 0, 0, {kDown}, {A::Down}}, // then at a steady rate
        {2.00, 0, 0, {kDown}, {A::Down}}, // a slow reading moves once, not for every missed repeat
        {2.05, 0, 0, {kDown}, {}},
        {2.10, 0, 0, {kUp}, {A::Up}}, // a new direction moves at once
        {2.15, 0, 0, {}, {}},
        {2.16, 0, 0, {kUp}, {A::Up}}, // and so does the same one pressed again
        {2.20, 0, 0, {kLeft}, {A::Left}},
        {2.25, 0, 0, {kRight}, {A::Right}},
    });
}

TEST(PadMenu, TheStickPointsPastHalfWayAndLetsGoBelowAThird) {
    expectActions({
        {0.00, 0.0f, -0.45f, {}, {}},
        {0.05, 0.0f, -0.55f, {}, {A::Up}},
        {0.10, 0.0f, -0.40f, {}, {}}, // still held: no flicker near the mark
        {0.50, 0.0f, -0.40f, {}, {A::Up}},
        {0.55, 0.0f, -0.30f, {}, {}}, // let go
        {0.60, 0.0f, -0.45f, {}, {}},
        {0.65, 0.7f, 0.4f, {}, {A::Right}}, // the larger push decides
        {0.70, -0.3f, 0.9f, {}, {A::Down}},
        {0.75, -0.9f, 0.1f, {}, {A::Left}},
        {0.80, -0.9f, 0.1f, {kUp}, {A::Up}}, // the d-pad before the stick
    });
}

TEST(PadMenu, SouthChoosesAndEastGoesBackOncePerPress) {
    expectActions({
        {0.0, 0, 0, {kSouth}, {A::Choose}},
        {0.1, 0, 0, {kSouth}, {}},
        {0.2, 0, 0, {}, {}},
        {0.3, 0, 0, {kEast}, {A::Back}},
        {0.4, 0, 0, {kSouth, kEast}, {A::Choose}},
        {0.5, 0, 0, {kDown, kSouth}, {A::Down}},
        {0.6, 0, 0, {kUp}, {A::Up}},
        {0.7, 0, 0, {kUp, kSouth, kEast}, {A::Choose, A::Back}},
    });
}
