#include "shell/log.h"

#include <cstdio>
#include <cstdlib>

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
    std::exit(1);
}
