#pragma once

// The browser's pacing. A page cannot sleep between ticks as the desktop's
// frame thread does: it is called once per animation frame, at the display's
// rate, which may be 60, 75 or 144 Hz, or stall for 100 ms and more under load.
// The elapsed time goes into a budget and a tick is taken out of it per 17 ms,
// so the game runs at the desktop's pace whatever the display.
struct TickBudget {
    static constexpr double tickMilliseconds = 17;
    // Time beyond this is dropped: a long stall costs time, not a burst of ticks.
    static constexpr double largestBudget = 100;
    // At most this many ticks in one animation frame.
    static constexpr int mostTicksPerFrame = 2;

    double budget = 0;    // milliseconds not yet ticked
    double lastTime = 0;  // clock reading at the previous animation frame
    bool started = false; // false until the first animation frame, or after restart
};

// Adds the time since the previous animation frame (none at the first) to the
// budget, capped at largestBudget, and takes out the ticks to run now: one per
// tickMilliseconds, at most mostTicksPerFrame. Returns their number.
int takeTicks(TickBudget& ticks, double now);

// Forgets the budget and the previous frame's time, so that the time spent in
// the background is not made up for when the page is shown again.
void restartTicks(TickBudget& ticks);

// The read-out's ticks per second. The ticks of a page come in bunches, one
// or two per animation frame, so the desktop's count over every tenth of a
// second would swing between 50 and 70; counted over whole seconds it reads
// the pace.
struct TickRate {
    static constexpr double windowMilliseconds = 1000;

    int ticks = 0;          // since windowStart
    double windowStart = 0; // clock reading
    bool started = false;
    float perSecond = 0; // of the last whole window; 0 before the first
};

// Counts a tick run at now; once a window's time has passed, perSecond
// becomes its ticks per second and a new window starts.
void countTick(TickRate& rate, double now);

// Starts a new window at the next tick: the time in the background is no
// part of the rate.
void restartRate(TickRate& rate);
