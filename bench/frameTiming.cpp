/*
 * Turns command-line options into zombie counts and a frame count, plays and times frames of a
 * LongRunPlay, and reduces the times to summary figures. Parsing stops at the first argument it
 * refuses, and the OrExit variant then ends the program. The timed loop keeps restores and the
 * before and after hooks outside the clock, so a sample holds only the frame and its finishing
 * hook.
 */
#include "bench/frameTiming.h"

#include "bench/longRunPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

using Clock = std::chrono::steady_clock;

const long largestValue = 1000000;

// A whole number from 1 to largestValue, from start to end or to a comma;
// end is left where the number ends.
bool parseValue(const char* text, int& value, const char*& end) {
    char* after = nullptr;
    // A number too large for long comes back as LONG_MAX, which the range test refuses, so the
    // cast to int cannot overflow.
    const long number = std::strtol(text, &after, 10);
    end = after;
    // strtol skips leading blanks and takes a sign: neither is a number here.
    if (!(*text >= '0' && *text <= '9') || number < 1 || number > largestValue)
        return false;
    value = static_cast<int>(number);
    return true;
}

// "1000,10000" into its numbers.
bool parseCounts(const char* text, std::vector<int>& counts) {
    // Drops the default counts, or those of an earlier --zombies, so the last list given wins.
    counts.clear();
    for (;;) {
        int count = 0;
        const char* end = nullptr;
        if (!parseValue(text, count, end))
            return false;
        counts.push_back(count);
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        // Past the comma a number must follow: "1000," reads 1000, then fails on the empty rest.
        text = end + 1;
    }
}

bool parseFrames(const char* text, int& frames) {
    const char* end = nullptr;
    return parseValue(text, frames, end) && *end == '\0';
}

} // namespace

bool parseFrameTimingOptions(int argc, const char* const* argv, FrameTimingOptions& options) {
    for (int i = 1; i < argc; ++i) {
        // An option that comes last has no value and falls through to the refusal.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--zombies") == 0 && hasValue) {
            if (!parseCounts(argv[++i], options.zombieCounts))
                return false;
        } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            if (!parseFrames(argv[++i], options.frames))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

FrameTimingOptions frameTimingOptionsOrExit(int argc, const char* const* argv, const char* usage) {
    FrameTimingOptions options;
    if (!parseFrameTimingOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        std::exit(2);
    }
    return options;
}

std::vector<double> timeFrames(LongRunPlay& play, const TimedFrames& how) {
    // A zero warm-up plays nothing. Restores go on here too, and the timed loop carries on from
    // the play's current frame count.
    for (const Clock::time_point end = Clock::now() + how.warmUp; Clock::now() < end;) {
        if (play.restoreIsDue())
            play.restore();
        play.playFrame();
    }
    std::vector<double> milliseconds;
    // A negative count would otherwise become a huge size.
    milliseconds.reserve(static_cast<std::size_t>(std::max(how.count, 0)));
    for (int frame = 0; frame < how.count; ++frame) {
        if (play.restoreIsDue())
            play.restore();
        if (how.beforeFrame)
            how.beforeFrame();
        const Clock::time_point start = Clock::now();
        play.playFrame();
        if (how.finishFrame)
            how.finishFrame();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (how.afterFrame)
            how.afterFrame();
    }
    return milliseconds;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    // Adding 0.5 rounds to the nearest index: 300 values at 0.99 give 296.01 + 0.5, so element
    // 296. With no values, size() - 1 would wrap around.
    const std::size_t index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

FrameFigures frameFigures(std::vector<double> milliseconds) {
    FrameFigures figures;
    if (milliseconds.empty())
        return figures;
    std::sort(milliseconds.begin(), milliseconds.end());
    const std::size_t count = milliseconds.size();
    const std::size_t middle = count / 2;
    // Four frames average elements 1 and 2; five take element 2.
    figures.median = count % 2 == 1 ? milliseconds[middle]
                                    : (milliseconds[middle - 1] + milliseconds[middle]) / 2;
    figures.mean =
        std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0) / static_cast<double>(count);
    figures.percentile99 = percentile(milliseconds, 0.99);
    figures.worst = milliseconds.back();
    return figures;
}
