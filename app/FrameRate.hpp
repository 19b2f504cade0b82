#pragma once

#include <array>
#include <cstddef>

// Frames per second averaged over the last second of the game's time: the frames whose ends lie
// within it, over the time from the end of the frame before the first of them. Nothing is known
// until the frames seen span a whole second.
class FrameRate {
public:
    // The end of a frame, in seconds of the game's time (which stands still while paused).
    void frameEnded(double time);
    bool known() const;
    double perSecond() const;
    // The rate as F6 shows it: a whole number, with one decimal below 10.
    static void format(double perSecond, char* text, std::size_t size);

private:
    static constexpr std::size_t kCapacity = 2048; // more frames than a second holds at any rate shown
    std::array<double, kCapacity> ends{};
    std::size_t oldest = 0;
    std::size_t count = 0;
    bool spannedASecond = false;

    double at(std::size_t index) const { return ends[(oldest + index) % kCapacity]; }
};
