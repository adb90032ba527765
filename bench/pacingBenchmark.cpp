// drenchwick-pacing-bench: the frame thread's pacing on this system's clock
// and sleep (shell/platform.h), with nothing else to do: how many ticks a
// second it gives over a few seconds, the read-out's last value, and the
// spread of the gaps between ticks. The game's speed is its tick rate, so
// this is the first figure of a new platform (Windows' timer resolution;
// Wine's sleeps). Usage: drenchwick-pacing-bench [SECONDS] (default 3).
#include "shell/pacing.h"
#include "shell/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    platform::useParentConsole();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
    FramePacer pacer;
    pacer.targetFps = 60;
    std::vector<int> gaps;
    const int start = platform::millisecondClock();
    int previous = start;
    int ticks = 0;
    while (platform::millisecondClock() - start < seconds * 1000) {
        waitForNextFrame(pacer, platform::millisecondClock, platform::sleepOneMillisecond);
        countFrame(pacer, platform::millisecondClock);
        const int now = platform::millisecondClock();
        if (ticks > 0)
            gaps.push_back(now - previous);
        previous = now;
        ++ticks;
    }
    const int elapsed = previous - start;
    std::sort(gaps.begin(), gaps.end());
    std::printf("ticks per second %.2f over %d ms (%d ticks), read-out fps=%.3f, gap between "
                "ticks: median %d ms, shortest %d ms, longest %d ms\n",
                elapsed > 0 ? ticks * 1000.0 / elapsed : 0.0, elapsed, ticks,
                static_cast<double>(pacer.fps.load()), gaps.empty() ? 0 : gaps[gaps.size() / 2],
                gaps.empty() ? 0 : gaps.front(), gaps.empty() ? 0 : gaps.back());
    return 0;
}
