/*
 * Turns uneven animation-frame times into a steady number of ticks, and measures the rate at which
 * ticks are counted.
 */
#include "web/tickBudget.h"

int takeTicks(TickBudget& ticks, double now) {
    if (!ticks.started) {
        ticks.started = true;
        ticks.lastTime = now;
    }
    // A clock that went backwards adds nothing.
    const double elapsed = now > ticks.lastTime ? now - ticks.lastTime : 0;
    ticks.lastTime = now;
    ticks.budget += elapsed;
    if (ticks.budget > TickBudget::largestBudget)
        ticks.budget = TickBudget::largestBudget;
    int count = 0;
    // After a 100 ms stall two ticks take 34 ms, and the remaining 66 ms carries over to later
    // frames.
    while (count < TickBudget::mostTicksPerFrame && ticks.budget >= TickBudget::tickMilliseconds) {
        ticks.budget -= TickBudget::tickMilliseconds;
        ++count;
    }
    return count;
}

void restartTicks(TickBudget& ticks) {
    ticks.budget = 0;
    ticks.started = false;
}

void countTick(TickRate& rate, double now) {
    if (!rate.started) {
        rate.started = true;
        rate.windowStart = now;
        rate.ticks = 0;
    }
    const double elapsed = now - rate.windowStart;
    if (elapsed >= TickRate::windowMilliseconds) {
        rate.perSecond = float(double(rate.ticks) * 1000 / elapsed);
        rate.windowStart = now;
        rate.ticks = 0;
    }
    // Counted after the window closes, so the closing tick belongs to the next window: 59 ticks
    // over 1003 ms give 58.8.
    rate.ticks += 1;
}

void restartRate(TickRate& rate) {
    // perSecond keeps its last value until a new window completes.
    rate.started = false;
}
