/*
 * Decides when a frame tick is due and measures the rate of ticks, all from the state in one
 * FramePacer. isFrameDue sets lastFrameTime on its first call and afterwards just reads it;
 * countFrame moves it forward, so each tick must call countFrame or the next one is due at once.
 */
#include "shell/pacing.h"

bool isFrameDue(FramePacer& pacer, FramePacer::Clock clock) {
    if (!pacer.lastFrameTimeSet) {
        pacer.lastFrameTime = clock();
        pacer.lastFrameTimeSet = true;
    }
    const int now = clock();
    // At 60, 16 ms give 960 and are too few; 17 ms give 1020.
    return (now - pacer.lastFrameTime) * pacer.targetFps >= 1000;
}

void waitForNextFrame(FramePacer& pacer, FramePacer::Clock clock, FramePacer::Sleep sleep) {
    while (!isFrameDue(pacer, clock))
        sleep();
}

void countFrame(FramePacer& pacer, FramePacer::Clock clock) {
    const int now = clock();
    if (!pacer.lastFrameTimeSet) {
        pacer.lastFrameTime = now;
        pacer.lastFrameTimeSet = true;
    }
    // Integer division finds the boundary: 1299 / 100 is 12 and 1300 / 100 is 13.
    if (pacer.lastFrameTime / 100 != now / 100) {
        if (!pacer.fpsTimeSet) {
            pacer.fpsTime = clock();
            pacer.fpsTimeSet = true;
        }
        // The very first interval is 0 or -1 ms long; a rate computed from it
        // means nothing, so the read-out keeps its previous value then.
        const int interval = now - pacer.fpsTime;
        if (interval > 0)
            pacer.fps.store(static_cast<float>(static_cast<double>(pacer.frameCount * 1000) /
                                               static_cast<double>(interval)));
        pacer.fpsTime = now;
        pacer.frameCount = 0;
    }
    // Counted after the reset, so a tick that crosses a boundary belongs to the new interval.
    pacer.frameCount += 1;
    pacer.lastFrameTime = now;
}
