// drenchwick-frame-loop: drenchwick-bench's frame of play (the same street,
// the same held S, the same restores) timed with a plain loop and the steady
// clock, so that it builds where Google Benchmark does not: natively and for
// Node.js in the browser build, which compares the WebAssembly frame with the
// native one. For each zombie count it prints the median and the mean of a
// fixed number of frames, in milliseconds.

#include "bench/frameTiming.h"
#include "bench/longRunPlay.h"
#include "headless/HeadlessHost.h"

#include <chrono>
#include <cstdio>

namespace {

// Enough frames for a steady median in a few seconds at each count.
int defaultFrames(int zombieCount) {
    return zombieCount >= 10000 ? 100 : 300;
}

// Untimed play before the timed frames. WebAssembly starts on V8's quick
// baseline code and moves to the optimised code only once it has run hot for
// a while (later still on a busy machine), while a game plays for minutes:
// without this the WebAssembly median of a short run is the baseline's.
// Natively it warms the caches alike.
const std::chrono::milliseconds warmUp(1000);

FrameFigures timeAtCount(int zombieCount, int frameCount) {
    HeadlessHost host(HeadlessHost::sameSeed(1));
    LongRunPlay play(host, zombieCount);
    TimedFrames how;
    how.count = frameCount;
    how.warmUp = warmUp;
    return frameFigures(timeFrames(play, how));
}

const char* const usage =
    "usage: drenchwick-frame-loop [--zombies N[,N...]] [--frames N]\n"
    "  times frames of play with S held on the street of a long run at each zombie\n"
    "  count (default 1000,10000), the street put back every 32 frames; --frames sets\n"
    "  the number of timed frames at every count (default 300, and 100 from 10,000),\n"
    "  played after a second of untimed frames\n";

} // namespace

int main(int argc, char** argv) {
    const FrameTimingOptions options = frameTimingOptionsOrExit(argc, argv, usage);
    std::printf("%8s %8s %10s %10s\n", "zombies", "frames", "median ms", "mean ms");
    for (int count : options.zombieCounts) {
        const int frameCount = options.frames > 0 ? options.frames : defaultFrames(count);
        const FrameFigures figures = timeAtCount(count, frameCount);
        std::printf("%8d %8d %10.4f %10.4f\n", count, frameCount, figures.median, figures.mean);
        std::fflush(stdout);
    }
    return 0;
}
