/*
 * Runs real shell scripts through runGame and checks what comes back: the exit code, both streams
 * passed on to two files, and the error text kept in GameOutput for the fatal message. Failures to
 * start must look like a game that ended with 127 and left a reason in its error output. The last
 * test skips the process and feeds takeErrorOutput directly.
 */
#include "launcher/launcher.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// A shell script stands in for the game; what it passes through lands in two files.
class RunGame : public InTemporaryDirectory {
protected:
    void SetUp() override {
        InTemporaryDirectory::SetUp();
        passedOut = std::tmpfile();
        passedErr = std::tmpfile();
        ASSERT_NE(passedOut, nullptr);
        ASSERT_NE(passedErr, nullptr);
    }
    void TearDown() override {
        std::fclose(passedOut);
        std::fclose(passedErr);
        InTemporaryDirectory::TearDown();
    }

    int runScript(const std::string& script, std::vector<std::string> arguments = {}) {
        // After -c and the script, sh takes the next word as $0. "game" fills that place, so "$@"
        // holds just the caller's arguments.
        arguments.insert(arguments.begin(), {"-c", script, "game"});
        return runGame("/bin/sh", arguments, directory.string(), output, fileno(passedOut),
                       fileno(passedErr), error);
    }

    static std::string contents(std::FILE* file) {
        // Writing left the file position at the end, so reading without this would find nothing.
        std::rewind(file);
        std::string text;
        char bytes[4096];
        std::size_t count;
        while ((count = std::fread(bytes, 1, sizeof bytes, file)) > 0) {
            text.append(bytes, count);
        }
        return text;
    }

    GameOutput output;
    std::string error;
    std::FILE* passedOut = nullptr;
    std::FILE* passedErr = nullptr;
};

TEST_F(RunGame, passesBothStreamsThroughAndTheArgumentsOn) {
    // printf repeats its format for each argument, so two arguments give "out -geometry|out a b|".
    // An "a b" split at its blank would give three pieces. pwd then shows the working folder.
    const int code =
        runScript("printf 'out %s|' \"$@\"; printf 'err line\\n' >&2; pwd", {"-geometry", "a b"});
    EXPECT_EQ(code, 0) << error;
    EXPECT_EQ(contents(passedOut), "out -geometry|out a b|" + directory.string() + "\n");
    EXPECT_EQ(contents(passedErr), "err line\n");
}

// The last error line arrives in two writes and has to be joined. The tail keeps six lines: of
// eight traces and "no newline" the first three drop out, and the unfinished last line counts as a
// line.
TEST_F(RunGame, keepsTheLastErrorLineAndTheEndOfTheErrorOutput) {
    const int code = runScript("echo 'GE.message: Graphic Engine is ready!';"
                               "echo 'GE.error: Cannot open texture file';"
                               "echo 'SE.message: later';"
                               "printf 'SE.err'; printf 'or: Cannot open device\\ngoodbye\\n';"
                               "for i in 1 2 3 4 5 6 7 8; do echo \"trace $i\" >&2; done;"
                               "printf 'no newline' >&2; exit 1");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(output.lastErrorLine, "SE.error: Cannot open device");
    const std::deque<std::string> tail = {"trace 4", "trace 5", "trace 6",
                                          "trace 7", "trace 8", "no newline"};
    EXPECT_EQ(output.errorTail, tail);
}

TEST_F(RunGame, aGameKilledBySignalEndsWith128PlusTheSignal) {
    EXPECT_EQ(runScript("kill -TERM $$"), 128 + 15);
    EXPECT_EQ(runScript("kill -SEGV $$"), 128 + 11);
}

// Each stream gets about 76 KB, more than the usual 64 KB of a Linux pipe. If the launcher drained
// one stream to its end before the other, the script would block on the full one and neither side
// would go on.
TEST_F(RunGame, lotsOfOutputOnBothStreamsDoesNotStall) {
    // More than a pipe holds on each stream, written in turns.
    const int code = runScript("i=0; while [ $i -lt 3000 ]; do echo \"out line $i of the game\";"
                               "echo \"err line $i of the game\" >&2; i=$((i+1)); done");
    EXPECT_EQ(code, 0);
    // "out" and "err" are equally long, so equal sizes mean that neither stream lost a part.
    EXPECT_EQ(contents(passedOut).size(), contents(passedErr).size());
    EXPECT_EQ(output.errorTail.back(), "err line 2999 of the game");
}

TEST_F(RunGame, aProgramThatCannotStartEndsWith127AndSaysWhy) {
    const int code = runGame((directory / "missing").string(), {}, directory.string(), output,
                             fileno(passedOut), fileno(passedErr), error);
    EXPECT_EQ(code, 127);
    // Stops the test here, since back() on an empty deque is undefined.
    ASSERT_FALSE(output.errorTail.empty());
    EXPECT_NE(output.errorTail.back().find("Cannot start"), std::string::npos);
    EXPECT_NE(output.errorTail.back().find("missing"), std::string::npos);
}

TEST_F(RunGame, aMissingWorkingFolderEndsWith127AndSaysWhy) {
    // /bin/true would end with 0, so 127 can only come from the folder.
    const int code = runGame("/bin/true", {}, (directory / "gone").string(), output,
                             fileno(passedOut), fileno(passedErr), error);
    EXPECT_EQ(code, 127);
    ASSERT_FALSE(output.errorTail.empty());
    EXPECT_NE(output.errorTail.back().find("Cannot enter"), std::string::npos);
}

// Without a limit, a game that never ends its line would make the launcher's memory grow with it.
// The line end still closes the cut line as one entry and empties the partial one.
TEST(GameOutput, aLongLineWithoutNewlineIsCutNotHeldWhole) {
    GameOutput output;
    const std::string noise(100000, 'x');
    takeErrorOutput(output, noise.data(), noise.size());
    takeErrorOutput(output, "\n", 1);
    ASSERT_EQ(output.errorTail.size(), 1u);
    EXPECT_LT(output.errorTail.front().size(), 10000u);
    EXPECT_TRUE(output.partialErrorLine.empty());
}

} // namespace
