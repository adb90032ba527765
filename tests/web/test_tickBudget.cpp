#include "web/tickBudget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays animation frames at the given intervals (milliseconds) from time 1000
// and returns the ticks of each frame.
std::vector<int> ticksOfFrames(TickBudget& ticks, const std::vector<double>& intervals,
                               double start = 1000) {
    std::vector<int> result;
    double now = start;
    result.push_back(takeTicks(ticks, now));
    for (double interval : intervals) {
        now += interval;
        result.push_back(takeTicks(ticks, now));
    }
    return result;
}

int ticksInOneSecond(double frameMilliseconds) {
    TickBudget ticks;
    int total = takeTicks(ticks, 0);
    for (double now = frameMilliseconds; now <= 1000.0 + 1e-9; now += frameMilliseconds)
        total += takeTicks(ticks, now);
    return total;
}

TEST(TickBudget, TheFirstFrameTicksNothing) {
    TickBudget ticks;
    EXPECT_EQ(takeTicks(ticks, 123456), 0);
}

struct FramesCase {
    const char* what;
    std::vector<double> intervals;
    std::vector<int> expected; // the first frame's ticks come first
};

TEST(TickBudget, TicksOfFrameIntervals) {
    const FramesCase cases[] = {
        {"one tick per 17 ms, the rest kept", {17, 16, 2, 10, 7}, {0, 1, 0, 1, 0, 1}},
        {"a frame of two ticks' time", {34, 34}, {0, 2, 2}},
        {"never more than two in one frame", {51, 17}, {0, 2, 2}},
        {"a stall is capped at 100 ms: 5 ticks in all, then the pace",
         {500, 0, 0, 0, 17},
         {0, 2, 2, 1, 0, 1}},
        {"a clock that goes backwards adds nothing", {-50, 17}, {0, 0, 1}},
    };
    for (const FramesCase& c : cases) {
        TickBudget ticks;
        EXPECT_EQ(ticksOfFrames(ticks, c.intervals), c.expected) << c.what;
    }
}

// The display's rate does not change the game's: about 1000 / 17 ticks a
// second whether the browser calls 60, 75 or 144 times a second; slower
// displays (30 Hz) get two ticks a frame and keep the pace too.
TEST(TickBudget, KeepsTheDesktopsPaceAtAnyDisplayRate) {
    for (double hertz : {30.0, 60.0, 75.0, 120.0, 144.0}) {
        const int count = ticksInOneSecond(1000 / hertz);
        EXPECT_GE(count, 57) << hertz << " Hz";
        EXPECT_LE(count, 59) << hertz << " Hz";
    }
}

// Below 30 frames a second two ticks a frame cannot keep up: the game slows
// down rather than running a burst of ticks.
TEST(TickBudget, SlowsDownBelowThirtyFramesASecond) {
    EXPECT_EQ(ticksInOneSecond(100), 20);
}

TEST(TickBudget, ARestartForgetsTheTimeAway) {
    TickBudget ticks;
    ticksOfFrames(ticks, {17, 17, 10});
    restartTicks(ticks);
    // Back after a minute in the background: no catching up.
    EXPECT_EQ(takeTicks(ticks, 61000), 0);
    EXPECT_EQ(takeTicks(ticks, 61017), 1);
}

// The ticks of a 60 Hz display paced by the budget read as the budget's pace,
// every second the same, where the desktop's tenths of a second would swing.
TEST(TickRate, ReadsThePaceOfBunchedTicks) {
    TickBudget ticks;
    TickRate rate;
    std::vector<float> readings; // in the middle of every second
    for (int frame = 0; frame <= 60 * 5; ++frame) {
        const double now = frame * 1000.0 / 60;
        for (int tick = takeTicks(ticks, now); tick > 0; --tick)
            countTick(rate, now);
        if (frame % 60 == 30)
            readings.push_back(rate.perSecond);
    }
    ASSERT_EQ(readings.size(), 5u);
    EXPECT_EQ(readings[0], 0.0f) << "a reading before a whole second";
    for (std::size_t i = 1; i < readings.size(); ++i) {
        EXPECT_GE(readings[i], 57.5f) << "second " << i;
        EXPECT_LE(readings[i], 60.0f) << "second " << i;
    }
}

TEST(TickRate, LeavesTheTimeAwayOut) {
    TickRate rate;
    for (int tick = 0; tick < 60; ++tick)
        countTick(rate, tick * 17.0);
    countTick(rate, 1020); // a second has passed: 60 ticks in 1020 ms
    EXPECT_FLOAT_EQ(rate.perSecond, float(60 * 1000.0 / 1020));
    restartRate(rate);
    // A minute in the background, then the same pace again.
    for (int tick = 0; tick <= 60; ++tick)
        countTick(rate, 61020 + tick * 17.0);
    EXPECT_FLOAT_EQ(rate.perSecond, float(60 * 1000.0 / 1020));
}

} // namespace
