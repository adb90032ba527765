#pragma once

// The few operating-system services the shell needs, behind names of our own.
namespace platform {

// A monotonic millisecond counter, wrapping as a signed 32-bit number.
int millisecondClock();

// Sleeps for about one millisecond.
void sleepOneMillisecond();

// Starts fn(argument) on a new thread that is never joined.
void startDetachedThread(void (*fn)(void*), void* argument);

} // namespace platform
