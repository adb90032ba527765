#pragma once

#include <chrono>
#include <functional>
#include <vector>

class LongRunPlay;

// What the benchmarks that time frames of play share: their options, the
// timed loop over a LongRunPlay, and the figures of the frames it timed.

// The zombie counts to time and the timed frames at each.
struct FrameTimingOptions {
    std::vector<int> zombieCounts{1000, 10000};
    int frames = 0; // 0: not given, the benchmark's own default
};

// Reads "--zombies N[,N...]" and "--frames N" into options. False for any
// other argument, a missing value, or a value that is not a whole number from
// 1 to 1,000,000; options may then be half read.
bool parseFrameTimingOptions(int argc, const char* const* argv, FrameTimingOptions& options);

// As parseFrameTimingOptions, but a refusal writes usage to standard error
// and ends the program with exit code 2.
FrameTimingOptions frameTimingOptionsOrExit(int argc, const char* const* argv, const char* usage);

// How the frames are timed. Each frame starts with the street put back when
// it is due (LongRunPlay::restoreIsDue), outside the timing.
struct TimedFrames {
    int count = 0;
    // Untimed play before the timed frames.
    std::chrono::milliseconds warmUp{0};
    // Before the clock starts, at every frame.
    std::function<void()> beforeFrame;
    // Timed, right after the frame: what the frame is not over without (glFinish).
    std::function<void()> finishFrame;
    // After the clock stopped, at every frame.
    std::function<void()> afterFrame;
};

// Plays and times the frames; the milliseconds of each, in order.
std::vector<double> timeFrames(LongRunPlay& play, const TimedFrames& how);

// The figures of a run of timed frames, in milliseconds; all 0 for no frame.
struct FrameFigures {
    double median = 0; // the middle one, or the mean of the two middle ones
    double mean = 0;
    double percentile99 = 0;
    double worst = 0;
};
FrameFigures frameFigures(std::vector<double> milliseconds);

// The value below which the fraction (0..1) of the values lie: the sorted
// values' element nearest to fraction x (count - 1). Needs a value.
double percentile(std::vector<double> values, double fraction);
