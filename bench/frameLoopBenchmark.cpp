// drenchwick-frame-loop: drenchwick-bench's frame of play (the same street,
// the same held S, the same restores) timed with a plain loop and the steady
// clock, so that it builds where Google Benchmark does not: natively and for
// Node.js in the browser build, which compares the WebAssembly frame with the
// native one. For each zombie count it prints the median and the mean of a
// fixed number of frames, in milliseconds.

#include "bench/longRunPlay.h"
#include "headless/HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Enough frames for a steady median in a few seconds at each count.
int defaultFrames(int zombieCount) {
    return zombieCount >= 10000 ? 100 : 300;
}

struct Figures {
    double median;
    double mean;
};

// Untimed play before the timed frames. WebAssembly starts on V8's quick
// baseline code and moves to the optimised code only once it has run hot for
// a while (later still on a busy machine), while a game plays for minutes:
// without this the WebAssembly median of a short run is the baseline's.
// Natively it warms the caches alike.
const std::chrono::milliseconds warmUp(1000);

Figures timeFrames(int zombieCount, int frameCount) {
    HeadlessHost host(HeadlessHost::sameSeed(1));
    LongRunPlay play(host, zombieCount);
    for (const Clock::time_point end = Clock::now() + warmUp; Clock::now() < end;) {
        if (play.restoreIsDue())
            play.restore();
        play.playFrame();
    }
    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<std::size_t>(frameCount));
    for (int frame = 0; frame < frameCount; ++frame) {
        if (play.restoreIsDue())
            play.restore();
        const Clock::time_point start = Clock::now();
        play.playFrame();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double mean = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0) /
                        static_cast<double>(frameCount);
    std::sort(milliseconds.begin(), milliseconds.end());
    const std::size_t middle = milliseconds.size() / 2;
    const double median = milliseconds.size() % 2 == 1
                              ? milliseconds[middle]
                              : (milliseconds[middle - 1] + milliseconds[middle]) / 2;
    return {median, mean};
}

// "1000,10000" into its numbers; false unless every one is a positive number.
bool parseCounts(const char* text, std::vector<int>& counts) {
    counts.clear();
    for (;;) {
        char* end = nullptr;
        const long count = std::strtol(text, &end, 10);
        if (end == text || count < 1 || count > 1000000)
            return false;
        counts.push_back(static_cast<int>(count));
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        text = end + 1;
    }
}

const char* const usage =
    "usage: drenchwick-frame-loop [--zombies N[,N...]] [--frames N]\n"
    "  times frames of play with S held on the street of a long run at each zombie\n"
    "  count (default 1000,10000), the street put back every 32 frames; --frames sets\n"
    "  the number of timed frames at every count (default 300, and 100 from 10,000),\n"
    "  played after a second of untimed frames\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<int> zombieCounts = {1000, 10000};
    int frames = 0; // by count
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zombies") == 0 && i + 1 < argc) {
            if (!parseCounts(argv[++i], zombieCounts)) {
                std::fputs(usage, stderr);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
            if (frames < 1) {
                std::fputs(usage, stderr);
                return 2;
            }
        } else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    std::printf("%8s %8s %10s %10s\n", "zombies", "frames", "median ms", "mean ms");
    for (int count : zombieCounts) {
        const int frameCount = frames > 0 ? frames : defaultFrames(count);
        const Figures figures = timeFrames(count, frameCount);
        std::printf("%8d %8d %10.4f %10.4f\n", count, frameCount, figures.median, figures.mean);
        std::fflush(stdout);
    }
    return 0;
}
