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

TEST_F(PacingTest, IsFrameDueOnceSeventeenMillisecondsHavePassedSinceTheLastTick) {
    struct Case {
        int elapsed;
        bool due;
    };
    const Case cases[] = {
        {0, false}, {1, false},  {16, false}, {17, true},
        {18, true}, {500, true}, {-5, false}, // a clock read before the tick's own reading
    };
    for (const Case& c : cases) {
        FramePacer fresh;
        fakeNow = 1000;
        countFrame(fresh, fakeClock);
        fakeNow = 1000 + c.elapsed;
        EXPECT_EQ(isFrameDue(fresh, fakeClock), c.due) << c.elapsed << " ms after the tick";
        EXPECT_EQ(fresh.lastFrameTime, 1000) << "asking is no tick";
    }
}

TEST_F(PacingTest, TheFirstQuestionStartsTheClock) {
    EXPECT_FALSE(isFrameDue(pacer, fakeClock));
    fakeNow = 1016;
    EXPECT_FALSE(isFrameDue(pacer, fakeClock));
    fakeNow = 1017;
    EXPECT_TRUE(isFrameDue(pacer, fakeClock));
}

// The ticks of a shell called back by its platform every callbackMs, ticking
// whenever one is due, over the given time.
std::vector<int> ticksOfCallbacks(int callbackMs, int duration) {
    FramePacer pacer;
    std::vector<int> ticks;
    for (fakeNow = 1000; fakeNow < 1000 + duration; fakeNow += callbackMs)
        if (isFrameDue(pacer, fakeClock)) {
            countFrame(pacer, fakeClock);
            ticks.push_back(fakeNow);
        }
    return ticks;
}

TEST_F(PacingTest, CallbacksEveryMillisecondTickExactlyLikeTheWaitingThread) {
    std::vector<int> waited;
    for (;;) {
        waitForNextFrame(pacer, fakeClock, fakeSleep);
        if (fakeNow >= 2000)
            break;
        countFrame(pacer, fakeClock);
        waited.push_back(fakeNow);
    }
    ASSERT_GT(waited.size(), 50u);
    EXPECT_EQ(ticksOfCallbacks(1, 1000), waited);
}

TEST_F(PacingTest, CoarseCallbacksNeverTickCloserThanSeventeenMilliseconds) {
    for (int callbackMs : {5, 16, 17}) {
        const std::vector<int> ticks = ticksOfCallbacks(callbackMs, 1000);
        ASSERT_GE(ticks.size(), 2u);
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i] - ticks[i - 1], 17) << "callbacks every " << callbackMs << " ms";
            // A due tick runs at the first callback after it is due.
            EXPECT_LT(ticks[i] - ticks[i - 1], 17 + callbackMs)
                << "callbacks every " << callbackMs << " ms";
        }
    }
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
