/*
 * Checks the text that tells the player why the game stopped. fatalMessage prefers the last error
 * line the game logged and adds advice where the line is a known one; without such a line it falls
 * back to the end of the error output, or says that there was none. unwrapParagraphs then fits the
 * text to a message window. The advice differs by platform, so the expected fragments do too.
 */
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const char* const logPath = "/home/ann/.local/state/drenchwick/game/Log.txt";
#ifdef _WIN32
const char* const nullOutput = "Drenchwick.exe --silent";
const char* const reinstall = "or run the installer again";
#else
const char* const nullOutput = "ALSOFT_DRIVERS=null drenchwick";
const char* const reinstall = "sudo apt install --reinstall drenchwick";
#endif

// The test compares advice by address, not by text, so a row must name nullOutput or reinstall
// itself. A literal with the same words could fail to match.
struct LoggedErrorCase {
    const char* name;
    const char* line;
    const char* advice; // nullptr: no advice known
};

// Tests and ctest name a case by its row of the table, not by its bytes.
void PrintTo(const LoggedErrorCase& row, std::ostream* out) {
    *out << row.name;
}

// Every fatal line of README's Log.txt table.
const LoggedErrorCase loggedErrorCases[] = {
    {"noDevice", "SE.error: Cannot open device", nullOutput},
    {"noContext", "SE.error: Cannot create context", nullOutput},
    {"missingPicture", "GE.error: Cannot open texture file", reinstall},
    {"damagedPicture", "GE.error: Do not know this format", reinstall},
    {"missingMusic", "SE.error: Cannot open ../sfx/music.mp3", reinstall},
    {"emptyMusic", "SE.error: No audio in ../sfx/music.mp3", reinstall},
    {"damagedMusic", "SE.error: Mpg123 error: Invalid MPEG header", reinstall},
    {"soundSetUp", "SE.error: Failed during initializarion of sound engine.", nullptr},
    {"decoderHandle", "SE.error: Cannot create mpg123 handle.", nullptr},
    {"decoderInit", "SE.error: Cannot init mpg123 handle.", nullptr},
    {"musicStart", "SE.error: Failed during starting new music.", nullptr},
    {"musicChunk", "SE.error: Failed during decoding chunk of stream.", nullptr},
};

class LoggedError : public ::testing::TestWithParam<LoggedErrorCase> {};

TEST_P(LoggedError, isQuotedWithWhatToDo) {
    const LoggedErrorCase& c = GetParam();
    GameOutput output;
    output.lastErrorLine = c.line;
    // Set beside the error line to show which one wins: the tail must not appear once an error
    // line is known.
    output.errorTail = {"End of file?"};
    const std::string message = fatalMessage(1, output, logPath);

    // The line has to stand alone, indented by four spaces and followed by a line end.
    EXPECT_NE(message.find(std::string("\n    ") + c.line + "\n"), std::string::npos) << message;
    EXPECT_NE(message.find(logPath), std::string::npos) << message;
    EXPECT_EQ(message.find("End of file?"), std::string::npos) << message;
    // Looks for both pieces of advice in every message, so the wrong one fails as surely as a
    // missing one. A nullptr row equals neither, so both must be absent.
    for (const char* advice : {nullOutput, reinstall}) {
        const bool given = message.find(advice) != std::string::npos;
        EXPECT_EQ(given, advice == c.advice) << advice << " in:\n" << message;
    }
}

// GoogleTest builds test names from these, so each row's name must be unique and made of letters
// and digits, without blanks or dashes.
INSTANTIATE_TEST_SUITE_P(ReadmeLines, LoggedError, ::testing::ValuesIn(loggedErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FatalMessage, withoutAnErrorLineShowsTheEndOfTheErrorOutput) {
    GameOutput output;
    output.errorTail = {"Xlib:  extension \"GLX\" missing", "Can't open display: :9"};
    const std::string message = fatalMessage(1, output, logPath);
    // Compared whole, which also shows that this form names no log file.
    EXPECT_EQ(message, "Drenchwick stopped with exit code 1. The last lines of its error output:\n"
                       "\n    Xlib:  extension \"GLX\" missing\n    Can't open display: :9");
}

#ifndef _WIN32
TEST(FatalMessage, aCrashNamesTheSignal) {
    GameOutput output;
    output.errorTail = {"free(): double free detected"};
    // 128 + 6 is 134, the way runGame reports a game ended by signal 6.
    const std::string message = fatalMessage(128 + 6, output, logPath);
    EXPECT_NE(message.find("signal 6 (Aborted)"), std::string::npos) << message;
    EXPECT_NE(message.find("double free"), std::string::npos) << message;
}
#endif

TEST(FatalMessage, withNoOutputAtAllSaysSo) {
    EXPECT_EQ(fatalMessage(1, GameOutput{}, logPath),
              "Drenchwick stopped with exit code 1. It wrote no error output.");
}

TEST(FatalMessage, aMessageWindowGetsWholeParagraphs) {
    const struct {
        const char* console;
        const char* window;
    } cases[] = {
        {"A data file is missing. Unpack the\ndownload again.",
         "A data file is missing. Unpack the download again."},
        {"stopped:\n\n    GE.error: x\n\nNo sound. Start\n\"no sound\":\n\n    Drenchwick.exe "
         "--silent",
         "stopped:\n\n    GE.error: x\n\nNo sound. Start \"no sound\":\n\n    Drenchwick.exe "
         "--silent"},
        {"one line", "one line"},
        {"", ""},
        {"ends with a break\n", "ends with a break\n"},
    };
    // A single break between two plain lines becomes a blank: "Unpack the\ndownload" turns into
    // "Unpack the download". Empty lines, indented lines and a break at the very end stay as they
    // are.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.console);
        EXPECT_EQ(unwrapParagraphs(c.console), c.window);
    }
}

} // namespace
