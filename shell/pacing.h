#pragma once

#include <atomic>

// The frame thread's pacing and frame-rate measurement. The clock and the
// sleep are handed in, so tests can drive them.
struct FramePacer {
    using Clock = int (*)();
    using Sleep = void (*)();

    int targetFps = 60;
    int lastFrameTime = 0; // clock reading at the previous tick
    bool lastFrameTimeSet = false;
    int frameCount = 0; // ticks since the last frame-rate recomputation
    int fpsTime = 0;    // clock reading at the last recomputation
    bool fpsTimeSet = false;
    // The one value shared with the drawing thread, outside the toolkit lock.
    std::atomic<float> fps{0.0f};
};

// Whether the next tick is due now: (now - lastFrameTime) * targetFps >= 1000,
// so ticks are at least 17 ms apart at 60 and the rate is at most about 58.8
// per second. Never waits: for a shell that its platform calls back, which
// runs a tick (countFrame first) only when this holds. The first call starts
// the clock, so the first tick comes an interval later.
bool isFrameDue(FramePacer& pacer, FramePacer::Clock clock);

// Sleeps until isFrameDue holds: for a shell with a thread of its own.
void waitForNextFrame(FramePacer& pacer, FramePacer::Clock clock, FramePacer::Sleep sleep);

// Counts the tick; about ten times a second (at each 100 ms boundary of the
// clock) recomputes fps from the ticks since the previous recomputation.
void countFrame(FramePacer& pacer, FramePacer::Clock clock);
