/*
 * Checks that logMessage and logError put the same line on standard output and at the end of
 * Log.txt in the working directory. The tests use the relative name Log.txt, so they depend on the
 * fixture having changed the working directory first. logError ends the process, so its tests run
 * it in a death-test child and afterwards read the files that the child left behind.
 */
#include "shell/log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs each test in a fresh empty folder, where Log.txt is created.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previousFolder, sizeof previousFolder), nullptr);
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/drenchwick-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, so that the next SetUp's getcwd still finds an
        // existing working directory.
        ASSERT_EQ(chdir(previousFolder), 0);
        std::system(("rm -rf " + folder).c_str());
    }
    static std::string logFile() {
        std::ifstream in("Log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    char previousFolder[PATH_MAX];
    std::string folder;
};

TEST_F(LogTest, MessageLinesGoToTheConsoleAndAreAppendedInCallOrder) {
    testing::internal::CaptureStdout();
    logMessage("Sound Engine is created!", "SE");
    logMessage("", "GE");
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string expected = "SE.message: Sound Engine is created!\nGE.message: \n";
    EXPECT_EQ(console, expected);
    EXPECT_EQ(logFile(), expected);
}

TEST_F(LogTest, FileIsNeverTruncatedAcrossRuns) {
    { std::ofstream("Log.txt") << "GE.message: an earlier run\n"; }
    logMessage("Graphic Engine is ready!", "GE");
    EXPECT_EQ(logFile(), "GE.message: an earlier run\nGE.message: Graphic Engine is ready!\n");
}

// The child inherits the working directory, so its error line follows the parent's line in the
// same Log.txt. The empty pattern accepts any text on standard error.
TEST_F(LogTest, ErrorWritesBothLinesAndExitsWithCodeOne) {
    logMessage("before", "GE");
    EXPECT_EXIT(logError("Cannot open texture file", "GE"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(logFile(), "GE.message: before\nGE.error: Cannot open texture file\n");
}

TEST_F(LogTest, ErrorLineReachesTheConsoleBeforeTheExit) {
    // The death test's child writes to its own stdout; check it through a file.
    EXPECT_EXIT(
        {
            if (!std::freopen("console.txt", "w", stdout))
                std::abort();
            logError("Cannot open device", "SE");
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in("console.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "SE.error: Cannot open device");
}

TEST_F(LogTest, UnwritableLogFileIsSkippedButTheConsoleStillGetsTheLine) {
    if (geteuid() == 0) {
        // Root writes through permissions: make Log.txt a folder instead.
        ASSERT_EQ(mkdir("Log.txt", 0755), 0);
    } else {
        ASSERT_EQ(chmod(".", 0555), 0);
    }
    testing::internal::CaptureStdout();
    logMessage("still on the console", "SE");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SE.message: still on the console\n");
    // The check above is an EXPECT, so this runs even when it fails, and rm can then delete
    // whatever the folder holds.
    chmod(".", 0755);
}

} // namespace
