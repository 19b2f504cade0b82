/*
 * Turns one gamepad reading into menu actions. pointed picks a direction: the d-pad first, in the
 * order up, down, left, right, then the left stick along its stronger axis. read moves on a change
 * of direction, then again after a pause and at a steady rate, and gives Choose and Back only on
 * the reading where South or East goes down. The held direction, repeat time and button states
 * carry from one call to the next.
 */
#include "app/PadMenu.hpp"

#include <GLFW/glfw3.h>

#include <cmath>

namespace {

// The face buttons by where they sit on the pad.
constexpr int kSouthButton = GLFW_GAMEPAD_BUTTON_A;
constexpr int kEastButton = GLFW_GAMEPAD_BUTTON_B;

bool down(const GLFWgamepadstate& state, int button) {
    return state.buttons[button] == GLFW_PRESS;
}

} // namespace

PadMenuReader::Direction PadMenuReader::pointed(const GLFWgamepadstate& state) const {
    if (down(state, GLFW_GAMEPAD_BUTTON_DPAD_UP)) {
        return Direction::Up;
    }
    if (down(state, GLFW_GAMEPAD_BUTTON_DPAD_DOWN)) {
        return Direction::Down;
    }
    if (down(state, GLFW_GAMEPAD_BUTTON_DPAD_LEFT)) {
        return Direction::Left;
    }
    if (down(state, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT)) {
        return Direction::Right;
    }
    // GLFW's stick points down the y axis when pushed forward.
    const float x = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    const float y = state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    // After a direction has been held, the stick keeps pointing down to 0.35 but starts only from
    // 0.5.
    const float needed = held == Direction::None ? stickPoints : stickLetsGo;
    // A tie goes to x: (0.6, -0.6) reads Right.
    if (std::fabs(x) >= std::fabs(y)) {
        if (std::fabs(x) >= needed) {
            return x > 0.0f ? Direction::Right : Direction::Left;
        }
    } else if (std::fabs(y) >= needed) {
        return y > 0.0f ? Direction::Down : Direction::Up;
    }
    return Direction::None;
}

PadMenuReader::Actions PadMenuReader::read(const GLFWgamepadstate& state, double seconds) {
    Actions actions;
    const auto add = [&actions](MenuAction action) { actions.list[actions.count++] = action; };

    const Direction now = pointed(state);
    bool moves = false;
    if (now != held) {
        moves = now != Direction::None;
        // Pressing Down at 10.0 moves at once, then again at 10.4, 10.52 and so on.
        nextRepeat = seconds + firstRepeatSeconds;
    } else if (now != Direction::None && seconds >= nextRepeat) {
        moves = true;
        nextRepeat = seconds + repeatSeconds;
    }
    held = now;
    if (moves) {
        add(now == Direction::Up     ? MenuAction::Up
            : now == Direction::Down ? MenuAction::Down
            : now == Direction::Left ? MenuAction::Left
                                     : MenuAction::Right);
    }

    const bool south = down(state, kSouthButton);
    const bool east = down(state, kEastButton);
    if (south && !southDown) {
        add(MenuAction::Choose);
    }
    if (east && !eastDown) {
        add(MenuAction::Back);
    }
    southDown = south;
    eastDown = east;
    return actions;
}
