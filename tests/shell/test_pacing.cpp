#include "shell/pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that the test moves by hand; each sleep advances it by one millisecond.
int fakeNow = 0;
int sleeps = 0;
int fakeClock() {
    return fakeNow;
}
void fakeSleep() {
    ++sleeps;
    ++fakeNow;
}

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNow = 1000;
        sleeps = 0;
    }
    FramePacer pacer;
};

TEST_F(PacingTest, TicksAreAtLeastSeventeenMillisecondsApart) {
    waitForNextFrame(pacer, fakeClock, fakeSleep); // first use: reads the clock, waits a tick
    EXPECT_EQ(fakeNow, 1017);
    countFrame(pacer, fakeClock);
    const int before = fakeNow;
    waitForNextFrame(pacer, fakeClock, fakeSleep);
    EXPECT_EQ(fakeNow - before, 17); // 16 * 60 = 960 is below 1000, 17 * 60 = 1020 is not
}

TEST_F(PacingTest, LateTickIsNotCaughtUp) {
    waitForNextFrame(pacer, fakeClock, fakeSleep);
    countFrame(pacer, fakeClock);
    fakeNow += 50; // the thread was held up
    sleeps = 0;
    waitForNextFrame(pacer, fakeClock, fakeSleep);
    EXPECT_EQ(sleeps, 0);
    countFrame(pacer, fakeClock);
    waitForNextFrame(pacer, fakeClock, fakeSleep);
    EXPECT_EQ(sleeps, 17); // the next tick waits its full interval again
}

TEST_F(PacingTest, ReadOutStartsAtZeroAndKeepsItWhenTheFirstIntervalIsEmpty) {
    EXPECT_EQ(pacer.fps.load(), 0.0f);
    fakeNow = 1090;
    countFrame(pacer, fakeClock); // first tick: lastFrameTime set here
    fakeNow = 1107;
    countFrame(pacer, fakeClock); // crosses 1100: first recomputation, 0 ms interval
    EXPECT_EQ(pacer.fps.load(), 0.0f);
    EXPECT_EQ(pacer.fpsTime, 1107);
}

TEST_F(PacingTest, RateIsTheTicksOfTheLastIntervalAtEachHundredMillisecondBoundary) {
    fakeNow = 1000;
    countFrame(pacer, fakeClock);
    // Ticks every 17 ms for a while: recomputations happen when a tick crosses
    // a 100 ms boundary, counting the ticks before the current one.
    std::vector<float> readings;
    for (int tick = 0; tick < 60; ++tick) {
        fakeNow += 17;
        const float before = pacer.fps.load();
        countFrame(pacer, fakeClock);
        if (pacer.fps.load() != before)
            readings.push_back(pacer.fps.load());
    }
    ASSERT_FALSE(readings.empty());
    for (float rate : readings) {
        EXPECT_GT(rate, 49.0f);
        EXPECT_LT(rate, 71.0f);
    }
    // Over the whole run the average is exactly 1000 / 17.
    float sum = 0;
    for (float rate : readings)
        sum += rate;
    EXPECT_NEAR(sum / readings.size(), 1000.0f / 17.0f, 3.0f);
}

TEST_F(PacingTest, ExactRateFromKnownTicks) {
    fakeNow = 1000;
    countFrame(pacer, fakeClock);
    fakeNow = 1100;
    countFrame(pacer, fakeClock); // fpsTime = 1100, first (empty) interval
    for (int t = 1120; t <= 1180; t += 20) {
        fakeNow = t;
        countFrame(pacer, fakeClock); // 4 ticks inside 1100..1199
    }
    fakeNow = 1200;
    countFrame(pacer, fakeClock); // crosses 1200: 5 ticks counted in 100 ms
    EXPECT_FLOAT_EQ(pacer.fps.load(), 50.0f);
    EXPECT_EQ(pacer.frameCount, 1);
}

} // namespace
