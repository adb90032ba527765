#include "shell/platform.h"

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <windows.h>

namespace platform {

namespace {

// Windows' default timer resolution is about 15.6 ms: without asking for
// 1 ms, Sleep(1) sleeps that long and the pacing ticks about every 31 ms
// instead of 17. Asked for once, for the program's life. (Wine sleeps 1 ms
// either way, so no test there can see it.)
struct TimerResolution {
    TimerResolution() { timeBeginPeriod(1); }
    ~TimerResolution() { timeEndPeriod(1); }
} timerResolution;

} // namespace

int millisecondClock() {
    // Milliseconds since Windows started, wrapping after 49.7 days; the
    // pacing works on differences, which stay right across the wrap.
    return static_cast<int>(timeGetTime());
}

void sleepOneMillisecond() {
    Sleep(1);
}

void startDetachedThread(void (*fn)(void*), void* argument) {
    std::thread(fn, argument).detach();
}

namespace {

// Whether the program was handed a stream it can write (a pipe, a file, a console).
bool handed(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useParentConsole() {
    const bool output = handed(STD_OUTPUT_HANDLE);
    const bool errors = handed(STD_ERROR_HANDLE);
    if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // A stream the parent handed over stays where it goes.
    if (!output)
        std::freopen("CONOUT$", "w", stdout);
    if (!errors)
        std::freopen("CONOUT$", "w", stderr);
}

void setEnvironmentDefault(const char* name, const char* value) {
    if (std::getenv(name) != nullptr)
        return;
    // The C runtime's copy (getenv in the DLLs built against it) and the
    // process's own (GetEnvironmentVariable) are kept apart on Windows.
    _putenv_s(name, value);
    SetEnvironmentVariableA(name, value);
}

} // namespace platform
