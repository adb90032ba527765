/*
 * Builds the text that tells the player why the game ended badly. A logged error line takes
 * precedence: it is quoted, followed by advice if a hint matches it, and then by the log's path.
 * Without one, the text explains the exit code and quotes the kept end of the error output. A
 * separate step joins hard-wrapped lines into paragraphs and leaves indented lines, such as
 * commands and quoted errors, on their own.
 */
#include "launcher/launcher.h"

#include <cstdio>
#include <cstring>

namespace {

#ifdef _WIN32
// The Start menu has a second entry that starts the launcher with --silent.
const char* const noSoundDevice =
    "No sound device could be opened. To play without sound, start\n"
    "\"Drenchwick (no sound)\" from the Start menu, or in the game's folder:\n"
    "\n"
    "    Drenchwick.exe --silent";

const char* const damagedData = "A data file of the game is missing or damaged. Unpack the\n"
                                "download again, or run the installer again.";
#else
const char* const noSoundDevice =
    "No sound device could be opened. To play without sound, start the\n"
    "game from a terminal with OpenAL Soft's null output:\n"
    "\n"
    "    ALSOFT_DRIVERS=null drenchwick";

const char* const damagedData = "A data file of the game is missing or damaged. Reinstall the\n"
                                "package:\n"
                                "\n"
                                "    sudo apt install --reinstall drenchwick";
#endif

// What the player can do about a logged error, by a text of its line.
struct Hint {
    // Matched anywhere in the line, case and spaces included, so it must follow the game's wording
    // exactly.
    const char* lineHolds;
    const char* advice;
};

const Hint hints[] = {
    {"SE.error: Cannot open device", noSoundDevice},
    {"SE.error: Cannot create context", noSoundDevice},
    {"GE.error: Cannot open texture file", damagedData},
    {"GE.error: Do not know this format", damagedData},
    {"SE.error: Cannot open ../sfx/", damagedData},
    {"SE.error: No audio in ", damagedData},
    {"SE.error: Mpg123 error", damagedData},
};

// The first matching hint in table order wins; null means there is no advice, and the caller then
// leaves that paragraph out.
const char* adviceFor(const std::string& line) {
    for (const Hint& hint : hints) {
        if (line.find(hint.lineHolds) != std::string::npos) {
            return hint.advice;
        }
    }
    return nullptr;
}

} // namespace

std::string fatalMessage(int exitCode, const GameOutput& output, const std::string& logPath) {
    if (!output.lastErrorLine.empty()) {
        std::string text =
            "Drenchwick stopped with an error:\n\n    " + output.lastErrorLine + "\n";
        if (const char* advice = adviceFor(output.lastErrorLine)) {
            text += "\n" + std::string(advice) + "\n";
        }
        return text + "\nThe game's log: " + logPath;
    }

    std::string text;
#ifdef _WIN32
    // A crash ends a Windows program with its exception's status, such as
    // 0xC0000005 for an access violation: a negative int.
    if (exitCode < 0) {
        // Ten characters and the terminating null fit: -1073741819 becomes 0xC0000005.
        char status[16];
        std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(exitCode));
        text = std::string("Drenchwick crashed with the Windows exception ") + status + ".";
    } else {
        text = "Drenchwick stopped with exit code " + std::to_string(exitCode) + ".";
    }
#else
    // runGame returns 128 plus the signal number for a killed game, so 139 gives signal 11.
    if (exitCode > 128) {
        const int signal = exitCode - 128;
        text = "Drenchwick was stopped by signal " + std::to_string(signal) + " (" +
               strsignal(signal) + ").";
    } else {
        text = "Drenchwick stopped with exit code " + std::to_string(exitCode) + ".";
    }
#endif
    if (output.errorTail.empty()) {
        return text + " It wrote no error output.";
    }
    text += " The last lines of its error output:\n";
    for (const std::string& line : output.errorTail) {
        text += "\n    " + line;
    }
    return text;
}

// Joins two neighbouring lines with a space only if both are non-empty and unindented: "a\nb\n\n
// c" becomes "a b\n\n    c".
std::string unwrapParagraphs(const std::string& message) {
    std::string text;
    std::size_t start = 0;
    bool previousJoins = false;
    // The bound includes size() so that a final newline yields one last empty line and is kept;
    // start then passes the end and the loop stops.
    while (start <= message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        const std::string line = message.substr(start, end - start);
        const bool joins = !line.empty() && line[0] != ' ';
        if (start > 0)
            text += previousJoins && joins ? " " : "\n";
        text += line;
        previousJoins = joins;
        start = end + 1;
    }
    return text;
}
