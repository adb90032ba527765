/*
 * The POSIX side of the platform services: a monotonic clock, a short sleep, detached threads and
 * environment defaults, each a thin call into the system or the standard library.
 */
#include "shell/platform.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace platform {

int millisecondClock() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // The pacing works on differences, which stay right across the wrap.
    return static_cast<int>(static_cast<std::uint32_t>(ms));
}

void sleepOneMillisecond() {
    const timespec oneMillisecond{0, 1000000};
    // A signal can end the sleep early; the rest is dropped, since waitForNextFrame checks the
    // clock again anyway.
    nanosleep(&oneMillisecond, nullptr);
}

void startDetachedThread(void (*fn)(void*), void* argument) {
    std::thread(fn, argument).detach();
}

void useParentConsole() {}

void setEnvironmentDefault(const char* name, const char* value) {
    // The 0 tells setenv to keep a value that is already there.
    setenv(name, value, 0);
}

} // namespace platform
