#include "shell/log.h"

#include <cstdio>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

void writeLine(const char* name, const char* separator, const char* message) {
    std::fputs(name, stdout);
    std::fputs(separator, stdout);
    std::fputs(message, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);

    // Opened and closed on every call, so the file holds every line written so
    // far even when the process dies right after. A log that cannot be opened
    // (read-only folder) is skipped: the console still has the line.
    if (std::FILE* file = std::fopen("Log.txt", "a")) {
        std::fputs(name, file);
        std::fputs(separator, file);
        std::fputs(message, file);
        std::fputs("\n", file);
        std::fclose(file);
    }
}

} // namespace

void logMessage(const char* message, const char* name) {
    writeLine(name, ".message: ", message);
}

void logError(const char* message, const char* name) {
    writeLine(name, ".error: ", message);
#ifdef __EMSCRIPTEN__
    // The browser's frame loop outlives an exit from inside it, which would
    // then come round again and again: it stops first, so the program ends and
    // the page hears of it. Outside the loop (at start-up) this does nothing.
    emscripten_cancel_main_loop();
#endif
    std::exit(1);
}
