#pragma once

#include "app/Menu.hpp"

#include <array>

struct GLFWgamepadstate;

// Turns the pad's readings into the menu's moves. The d-pad or the left stick points: a new
// direction moves at once, and one held moves again after a pause and then at a steady rate, as
// a held key repeats. The stick must be pushed past half-way to point and lets go only below a
// third, so that a stick resting near the mark does not flicker. South chooses and East goes
// back, each once per press. It sees every reading of the pad in use, in the game and in the
// menu alike, so that a button held when the menu opens is not a press in it.
class PadMenuReader {
public:
    static constexpr double firstRepeatSeconds = 0.4;
    static constexpr double repeatSeconds = 0.12;
    static constexpr float stickPoints = 0.5f;
    static constexpr float stickLetsGo = 0.35f;

    struct Actions {
        std::array<MenuAction, 3> list{};
        int count = 0;
    };

    // The moves of one reading taken at the given clock time (seconds): at most one direction,
    // then Choose, then Back.
    Actions read(const GLFWgamepadstate& state, double seconds);
    // A pad that is no longer the one in use: nothing is held any more.
    void forget() { *this = PadMenuReader(); }

private:
    enum class Direction { None, Up, Down, Left, Right };
    Direction pointed(const GLFWgamepadstate& state) const;

    Direction held = Direction::None;
    double nextRepeat = 0.0;
    bool southDown = false;
    bool eastDown = false;
};
