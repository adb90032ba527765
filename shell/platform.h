#pragma once

// The few operating-system services the shell needs, behind names of our own.
namespace platform {

// A monotonic millisecond counter, wrapping as a signed 32-bit number.
int millisecondClock();

// Sleeps for about one millisecond.
void sleepOneMillisecond();

// Starts fn(argument) on a new thread that is never joined.
void startDetachedThread(void (*fn)(void*), void* argument);

// Lets the console output reach the console the program was started from.
// A Windows program without a console of its own (no console window on a
// double click) has no standard output then, unless its parent handed it
// one (a pipe, a file): it writes to its parent's console, if there is one.
// Call it first thing in main. Nothing to do on POSIX systems.
void useParentConsole();

// Sets an environment variable for this process and the libraries it loads,
// unless it is set already (a player's or a test's own choice wins).
void setEnvironmentDefault(const char* name, const char* value);

} // namespace platform
