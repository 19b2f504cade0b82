/*
 * Tests FrameRate, which is fed the times at which frames end and reports a rate averaged over the
 * last second once a full second of frames is there, and its format, which writes the rate as text
 * into a fixed buffer.
 */
#include "app/FrameRate.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Frames of one length from time 0, as many as fit in the given seconds.
FrameRate steady(double frameSeconds, double seconds) {
    FrameRate rate;
    // The 1e-9 lets a frame land exactly on the end time despite summing doubles; 0.25 s frames
    // over 1.0 s give five ends, at 0, 0.25, 0.5, 0.75 and 1.0.
    for (double t = 0.0; t <= seconds + 1e-9; t += frameSeconds) {
        rate.frameEnded(t);
    }
    return rate;
}

std::string shown(double perSecond) {
    char text[16];
    FrameRate::format(perSecond, text, sizeof text);
    return text;
}

} // namespace

TEST(FrameRate, IsKnownOnlyOnceASecondOfFramesIsThereAndThenAveragesTheLastSecond) {
    struct Case {
        double frame;
        double seconds;
        bool known;
        double perSecond;
    };
    // Five ends at 0.25 s apart span 1.0 s, so the rate is known at 4; at 0.75 s the same frames
    // span less than a second and stay unknown.
    const Case cases[] = {
        {1.0 / 60.0, 0.5, false, 0.0}, {1.0 / 60.0, 0.99, false, 0.0}, {1.0 / 60.0, 3.0, true, 60.0},
        {0.25, 0.75, false, 0.0},      {0.25, 1.0, true, 4.0},         {0.3, 2.1, true, 1.0 / 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " s frames for " << c.seconds << " s");
        const FrameRate rate = steady(c.frame, c.seconds);
        EXPECT_EQ(rate.known(), c.known);
        if (c.known) {
            EXPECT_NEAR(rate.perSecond(), c.perSecond, 1e-6 * c.perSecond);
        }
    }

    // Only the last second counts: a slow start is forgotten.
    FrameRate rate;
    double t = 0.0;
    for (; t < 2.0; t += 0.5) {
        rate.frameEnded(t);
    }
    // The slow ends at 0, 0.5, 1.0 and 1.5 are followed by 90 frames of 1/30 s up to t = 4.5, so
    // the last second holds only 30-per-second frames.
    for (int i = 0; i < 90; ++i) {
        rate.frameEnded(t += 1.0 / 30.0);
    }
    EXPECT_NEAR(rate.perSecond(), 30.0, 1e-6);
}

TEST(FrameRate, ShowsAWholeNumberAndOneDecimalBelowTen) {
    // 9.96 rounds to 10.0, which is no longer below ten and is shown whole; 9.94 stays below ten
    // and keeps one decimal.
    const std::pair<double, const char*> cases[] = {
        {57.4, "57"},     {57.5, "58"}, {9.96, "10"},   {9.94, "9.9"},
        {4.61552, "4.6"}, {0.5, "0.5"}, {188.7, "189"},
    };
    for (const auto& [perSecond, text] : cases) {
        EXPECT_EQ(shown(perSecond), text) << perSecond;
    }
}
