#include "app/QualityChoice.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A machine that draws each level at a set frame rate; the rates may change at a set time.
// Between loadFrom and loadTo other busy processes share the processors: every frame takes
// loadSlowdown times as long on the clock, for the same processor time of the game's own.
struct Machine {
    std::array<double, kQualityLevelCount> rates;
    double changesAt = 1e9;
    std::array<double, kQualityLevelCount> ratesAfter{};
    double loadFrom = 1e9;
    double loadTo = 1e9;
    double loadSlowdown = 1.0;
};

struct Change {
    double at;
    QualityLevel to;
};

// Runs frames on the machine's clock from full for the given seconds and lists every change.
std::vector<Change> run(const Machine& machine, double seconds, QualityLevel& level) {
    AutoQuality chooser;
    std::vector<Change> changes;
    level = QualityLevel::Full;
    double now = 0.0;
    double processor = 0.0;
    while (now < seconds) {
        const QualityLevel next = chooser.frameBegan(now, processor, level);
        if (next != level) {
            changes.push_back({now, next});
            level = next;
        }
        const auto at = static_cast<size_t>(level);
        const double rate = now >= machine.changesAt ? machine.ratesAfter[at] : machine.rates[at];
        const bool loaded = now >= machine.loadFrom && now < machine.loadTo;
        processor += 1.0 / rate;
        now += (loaded ? machine.loadSlowdown : 1.0) / rate;
    }
    return changes;
}

std::string listed(const std::vector<Change>& changes) {
    std::string text;
    for (const Change& change : changes) {
        text += std::to_string(change.at) + " s: " + qualityName(change.to) + "; ";
    }
    return text;
}

} // namespace

// The chooser steps down while the frames of the last second run below 30 a second, never
// twice within two seconds, settles on the highest level that holds 30, and steps up again
// only with clear room: never back and forth between two levels.
TEST(AutoQuality, SettlesOnTheHighestLevelThatHolds30FramesAndNeverFlickers) {
    const struct {
        const char* name;
        Machine machine;
        QualityLevel settled;
        size_t changes;
    } cases[] = {
        {"fast enough at full", {{60, 90, 120, 200}}, QualityLevel::Full, 0},
        {"this machine: only low holds 30", {{3, 8, 14, 31}}, QualityLevel::Low, 3},
        {"high holds 30", {{20, 32, 50, 80}}, QualityLevel::High, 1},
        // Just below 30 at high and far above at medium: the gain seen on the way down says
        // that high would not hold, so it stays at medium.
        {"just short at high", {{10, 29, 55, 90}}, QualityLevel::Medium, 2},
        {"even low is short", {{2, 4, 8, 12}}, QualityLevel::Low, 3},
        // The view grows lighter after 20 s: with room to spare it climbs back, one level at a
        // time, as far as the gains seen on the way down promise 30 with room (high at 70 a
        // second, but full was 2.7 times slower than high when it was left).
        {"lighter later", {{3, 8, 14, 31}, 20.0, {50, 70, 90, 120}}, QualityLevel::High, 5},
        // Lighter, but not enough for medium to hold 30 with room: it stays at low.
        {"a little lighter later", {{3, 8, 14, 31}, 20.0, {3, 9, 20, 40}}, QualityLevel::Low, 3},
        // Two busy processes halve the frame rate from 10 s to 30 s: high no longer holds, and
        // medium does; once they are gone, high is back.
        {"busy from 10 to 30 s", {{20, 40, 60, 90}, 1e9, {}, 10.0, 30.0, 2.0}, QualityLevel::High, 3},
        // The load comes while the step from high to medium is being judged, so the rates seen
        // at the two levels were taken at different loads; the processor time is not fooled. It
        // waits at low while loaded and returns to medium, where the quiet machine settles.
        {"busy from 3.5 to 20 s", {{20, 28, 50, 80}, 1e9, {}, 3.5, 20.0, 2.0}, QualityLevel::Medium, 4},
        // Loaded all along: it settles once, one level lower, and stays.
        {"busy all along", {{20, 40, 60, 90}, 1e9, {}, 0.0, 1e9, 2.0}, QualityLevel::Medium, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QualityLevel level;
        const std::vector<Change> changes = run(c.machine, 60.0, level);
        EXPECT_EQ(level, c.settled) << listed(changes);
        EXPECT_EQ(changes.size(), c.changes) << listed(changes);
        double previous = -1e9;
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_GE(changes[i].at - previous, AutoQuality::kLeastBetween) << listed(changes);
            previous = changes[i].at;
            if (i >= 2) {
                EXPECT_FALSE(changes[i].to == changes[i - 2].to && changes[i].to != changes[i - 1].to &&
                             changes[i].at - changes[i - 2].at < 10.0)
                    << "back and forth: " << listed(changes);
            }
        }
    }
}

// A level is judged only on a whole second of its own frames: the first second at full is
// never cut short, however slow the frames.
TEST(AutoQuality, JudgesALevelOnlyAfterAWholeSecondOfItsFrames) {
    AutoQuality chooser;
    EXPECT_EQ(chooser.frameBegan(0.0, QualityLevel::Full), QualityLevel::Full);
    EXPECT_EQ(chooser.frameBegan(0.5, QualityLevel::Full), QualityLevel::Full);
    EXPECT_EQ(chooser.frameBegan(0.99, QualityLevel::Full), QualityLevel::Full);
    EXPECT_EQ(chooser.frameBegan(1.3, QualityLevel::Full), QualityLevel::High);
    // Two seconds pass before the next change, whatever the frames.
    EXPECT_EQ(chooser.frameBegan(2.5, QualityLevel::High), QualityLevel::High);
    EXPECT_EQ(chooser.frameBegan(3.2, QualityLevel::High), QualityLevel::High);
    EXPECT_EQ(chooser.frameBegan(3.4, QualityLevel::High), QualityLevel::Medium);
}
