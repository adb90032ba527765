// The benchmarks' frame timing: which command lines it takes, and the figures
// of the frames it timed.

#include "bench/frameTiming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One command line and what the parser must make of it; the last two fields are compared only when
// the line is taken.
struct OptionsCase {
    std::vector<const char*> arguments; // after the program's name
    bool taken;
    std::vector<int> zombieCounts; // when taken
    int frames;                    // when taken
};

TEST(FrameTiming, TakesWholeNumbersForZombiesAndFramesAndNothingElse) {
    // The zombie counts a run gets when --zombies is not given. Frames not given stay 0.
    const std::vector<int> defaults{1000, 10000};
    // The options may come in either order, and a list is split at commas with no empty entry. One
    // million frames is the most taken, 1000001 is refused. Signs, spaces, zero, trailing letters
    // and a number too big for 64 bits are refused, as are an option without its value, a bare
    // number and an unknown option.
    const OptionsCase cases[] = {
        {{}, true, defaults, 0},
        {{"--zombies", "100"}, true, {100}, 0},
        {{"--zombies", "100,2000,30000", "--frames", "7"}, true, {100, 2000, 30000}, 7},
        {{"--frames", "1000000", "--zombies", "1"}, true, {1}, 1000000},
        {{"--zombies", "abc"}, false, {}, 0},
        {{"--zombies", "12abc"}, false, {}, 0},
        {{"--zombies", "100,"}, false, {}, 0},
        {{"--zombies", ",100"}, false, {}, 0},
        {{"--zombies", "100;200"}, false, {}, 0},
        {{"--zombies", "0"}, false, {}, 0},
        {{"--zombies", "-100"}, false, {}, 0},
        {{"--zombies", "+100"}, false, {}, 0},
        {{"--zombies", " 100"}, false, {}, 0},
        {{"--zombies", "99999999999999999999"}, false, {}, 0},
        {{"--frames", "abc"}, false, {}, 0},
        {{"--frames", "3,4"}, false, {}, 0},
        {{"--frames", "1000001"}, false, {}, 0},
        {{"--frames"}, false, {}, 0},
        {{"--zombies"}, false, {}, 0},
        {{"100"}, false, {}, 0},
        {{"--speed", "2"}, false, {}, 0},
    };
    for (const OptionsCase& c : cases) {
        // The parser gets argv as main would, so the program's name takes the first place and the
        // count includes it.
        std::vector<const char*> argv{"bench"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string line;
        for (const char* argument : c.arguments)
            line += std::string(" ") + argument;
        SCOPED_TRACE(line);
        FrameTimingOptions options;
        // Compares the verdict with the expected one, so a refusal that was expected passes too;
        // an unexpected verdict ends the test before the options are read.
        ASSERT_EQ(parseFrameTimingOptions(int(argv.size()), argv.data(), options), c.taken);
        if (c.taken) {
            EXPECT_EQ(options.zombieCounts, c.zombieCounts);
            EXPECT_EQ(options.frames, c.frames);
        }
    }
}

TEST(FrameTimingDeathTest, ARefusedCommandLineEndsWithTheUsageAndExitCode2) {
    const char* const argv[] = {"bench", "--zombies", "abc"};
    // The exit happens in a child process, whose error output must match the pattern. The brackets
    // are escaped because they are special in a regular expression.
    EXPECT_EXIT(frameTimingOptionsOrExit(3, argv, "usage: bench [--zombies N]\n"),
                testing::ExitedWithCode(2), "^usage: bench \\[--zombies N\\]\n$");
}

TEST(FrameTiming, FiguresOfTimedFrames) {
    const struct {
        std::vector<double> milliseconds;
        FrameFigures figures;
    } cases[] = {
        {{}, {0, 0, 0, 0}},
        {{4}, {4, 4, 4, 4}},
        // Unsorted, an even count: the median is between the two middle ones.
        {{3, 1, 4, 2}, {2.5, 2.5, 4, 4}},
        {{5, 1, 3}, {3, 3, 5, 5}},
    };
    for (const auto& c : cases) {
        const FrameFigures got = frameFigures(c.milliseconds);
        // The figures are exact in a double, so plain equality works. The number of frames differs
        // in each case and so names the one that failed.
        EXPECT_EQ(got.median, c.figures.median) << c.milliseconds.size();
        EXPECT_EQ(got.mean, c.figures.mean) << c.milliseconds.size();
        EXPECT_EQ(got.percentile99, c.figures.percentile99) << c.milliseconds.size();
        EXPECT_EQ(got.worst, c.figures.worst) << c.milliseconds.size();
    }

    // 1..200 in reverse: the 99th percentile is the element nearest to 0.99 x 199.
    std::vector<double> hundreds;
    // Sorted, the value at index i is i + 1. The 99th percentile's place 0.99 x 199 = 197.01
    // rounds to index 197, which holds 198.
    for (int value = 200; value >= 1; --value)
        hundreds.push_back(value);
    const FrameFigures figures = frameFigures(hundreds);
    EXPECT_EQ(figures.median, 100.5);
    EXPECT_EQ(figures.mean, 100.5);
    EXPECT_EQ(figures.percentile99, 198);
    EXPECT_EQ(figures.worst, 200);
    EXPECT_EQ(percentile(hundreds, 0), 1);
    // The median averages the middle pair 100 and 101, but percentile picks one element: 0.5 x 199
    // = 99.5 rounds up to index 100, which holds 101.
    EXPECT_EQ(percentile(hundreds, 0.5), 101);
    EXPECT_EQ(percentile(hundreds, 1), 200);
}

} // namespace
