// The Windows launcher's process and folder code: fakeGame.exe, built beside
// this program, stands in for the game.
#include "launcher/launcher.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string besideThisProgram(const char* name) {
    wchar_t path[MAX_PATH];
    // A null module means the running program, so fakeGame.exe is found whatever the working
    // folder is.
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return (std::filesystem::path(path).parent_path() / name).u8string();
}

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

    // Covers the usual case, with the test's own directory as working folder. Tests that need
    // another folder call runGame themselves.
    int run(const std::vector<std::string>& arguments, const std::string& program = fakeGame) {
        return runGame(program, arguments, directory.u8string(), output, _fileno(passedOut),
                       _fileno(passedErr), error);
    }

    // What was passed through, byte for byte.
    static std::string contents(std::FILE* file) {
        // Flushed and rewound before reading, since the position stands at the end of what was
        // written. tmpfile opens in binary mode, so "\r\n" is read back as two bytes and the
        // expected texts must spell it out.
        std::fflush(file);
        std::rewind(file);
        std::string text;
        char bytes[4096];
        std::size_t count;
        while ((count = std::fread(bytes, 1, sizeof bytes, file)) > 0) {
            text.append(bytes, count);
        }
        return text;
    }

    // Worked out once, before the tests run, and used as the default program of run().
    static inline const std::string fakeGame = besideThisProgram("fakeGame.exe");
    GameOutput output;
    std::string error;
    std::FILE* passedOut = nullptr;
    std::FILE* passedErr = nullptr;
};

TEST_F(RunGame, passesTheArgumentsOnAsTheyWere) {
    // Blanks, quotes and backslashes survive Windows' one command line.
    const std::vector<std::string> arguments = {
        "args", "-geometry", "a b", "", "say \"hi\"", "C:\\Games\\", "back\\\\slash\\\"", "Zoë"};
    // Each argument is a trap of its own: the empty one vanishes unless quoted, a backslash before
    // a quote has to be doubled while the pair in the middle must stay a pair, and "Zoë" goes from
    // UTF-8 to UTF-16 and back. The brackets fakeGame prints show where each argument begins and
    // ends.
    EXPECT_EQ(run(arguments), 0) << error;
    EXPECT_EQ(contents(passedOut), "[-geometry]\r\n[a b]\r\n[]\r\n[say \"hi\"]\r\n[C:\\Games\\]\r\n"
                                   "[back\\\\slash\\\"]\r\n[Zoë]\r\n");
}

TEST_F(RunGame, runsInTheFolderAndPassesBothStreamsThrough) {
    // The steps run in order, so the folder comes before "goodbye" on standard output. "err line"
    // and the steps' names must not end up there.
    EXPECT_EQ(run({"folder", "err", "err line", "out", "goodbye"}), 0) << error;
    EXPECT_EQ(contents(passedOut), directory.u8string() + "\r\ngoodbye\r\n");
    EXPECT_EQ(contents(passedErr), "err line\r\n");
}

// "raw" leaves its line open and the next "out" finishes it, so the error line arrives in two
// pieces and ends in "\r\n". The "\r" must be gone from the kept line, or it would end up in the
// message.
TEST_F(RunGame, keepsTheLastErrorLineWithoutItsLineEndAndTheEndOfTheErrorOutput) {
    std::vector<std::string> steps = {"out", "GE.message: Graphic Engine is ready!",
                                      "out", "GE.error: Cannot open texture file",
                                      "raw", "SE.err",
                                      "out", "or: Cannot open device"};
    for (int i = 1; i <= 8; ++i) {
        steps.insert(steps.end(), {"err", "trace " + std::to_string(i)});
    }
    steps.insert(steps.end(), {"exit", "1"});
    EXPECT_EQ(run(steps), 1);
    EXPECT_EQ(output.lastErrorLine, "SE.error: Cannot open device");
    // Six of the eight traces are kept, so 1 and 2 drop out.
    const std::deque<std::string> tail = {"trace 3", "trace 4", "trace 5",
                                          "trace 6", "trace 7", "trace 8"};
    EXPECT_EQ(output.errorTail, tail);
}

TEST_F(RunGame, lotsOfOutputOnBothStreamsDoesNotStall) {
    // More than a pipe holds on each stream, written in turns.
    EXPECT_EQ(run({"flood", "3000"}), 0) << error;
    EXPECT_EQ(output.errorTail.back(), "err line 2999 of the game");
    const std::string passed = contents(passedOut);
    // A line with a four-digit number has 27 bytes. The 10 numbers of one digit lack three bytes
    // each, the 90 of two digits lack two and the 900 of three digits lack one: 81000 - 30 - 180 -
    // 900 = 79890. One lost or doubled byte changes the sum.
    EXPECT_EQ(passed.size(), 3000 * std::string("out line 0000 of the game\r\n").size() - 10 * 3 -
                                 90 * 2 - 900 * 1);
}

TEST_F(RunGame, theExitCodeComesBackAndACrashAsItsExceptionStatus) {
    EXPECT_EQ(run({"exit", "3"}), 3);
    const int status = run({"exit", "0xC0000005"});
    // The status is above the largest int and comes back negative, so it is compared as unsigned.
    // fatalMessage has to print it in hexadecimal in the same way.
    EXPECT_EQ(static_cast<unsigned>(status), 0xC0000005u);
    // A crash is the game's end, not a failure of the launcher, so error stays empty.
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_NE(fatalMessage(status, output, "Log.txt").find("Windows exception 0xC0000005"),
              std::string::npos);
}

TEST_F(RunGame, aGameThatCannotStartEndsWith127AndSaysWhy) {
    const std::string missing = (directory / "game" / "drenchwick.exe").u8string();
    EXPECT_EQ(run({}, missing), 127);
    ASSERT_FALSE(output.errorTail.empty());
    // rfind from position 0 can match only at the start, so this checks a prefix. What follows the
    // colon is left open.
    EXPECT_EQ(output.errorTail.back().rfind("Cannot start " + missing + ": ", 0), 0u)
        << output.errorTail.back();
    // The reason goes to the player's error stream as well as into the tail, here with a plain
    // "\n" and no "\r".
    EXPECT_EQ(contents(passedErr), output.errorTail.back() + "\n");
}

TEST_F(RunGame, aMissingGameFolderEndsWith127AndSaysWhy) {
    const std::string folder = (directory / "no such folder").u8string();
    // fakeGame.exe itself exists and would end with 0 without arguments, so 127 comes from the
    // missing folder alone.
    EXPECT_EQ(runGame(fakeGame, {}, folder, output, _fileno(passedOut), _fileno(passedErr), error),
              127);
    ASSERT_FALSE(output.errorTail.empty());
    EXPECT_EQ(output.errorTail.back().rfind("Cannot enter " + folder + ": ", 0), 0u)
        << output.errorTail.back();
}

// The first path is the input, the other three are expected results. All are UTF-8.
struct FolderCase {
    const char* launcher;
    const char* game;
    const char* data;
    const char* gameFolder;
};

class InstalledFolder : public ::testing::TestWithParam<FolderCase> {};

// The places follow from the launcher's own path alone: its folder is the data folder, and "game"
// inside that holds the program. gameFolder must agree with the folder that files.game lies in.
TEST_P(InstalledFolder, holdsTheGameInItsGameFolderAndTheDataBesideTheLauncher) {
    const FolderCase& c = GetParam();
    const InstalledFiles files = installedFiles(c.launcher);
    EXPECT_EQ(files.game, c.game);
    EXPECT_EQ(files.dataFolder, c.data);
    EXPECT_EQ(gameFolder(files.dataFolder), c.gameFolder);
}

const FolderCase folderCases[] = {
    {"C:\\Users\\ann\\AppData\\Local\\Programs\\Drenchwick\\Drenchwick.exe",
     "C:\\Users\\ann\\AppData\\Local\\Programs\\Drenchwick\\game\\drenchwick.exe",
     "C:\\Users\\ann\\AppData\\Local\\Programs\\Drenchwick",
     "C:\\Users\\ann\\AppData\\Local\\Programs\\Drenchwick\\game"},
    // An unpacked download anywhere, under a name that is not ASCII.
    {"D:\\Spiele\\Zoë's games\\Drenchwick\\Drenchwick.exe",
     "D:\\Spiele\\Zoë's games\\Drenchwick\\game\\drenchwick.exe",
     "D:\\Spiele\\Zoë's games\\Drenchwick", "D:\\Spiele\\Zoë's games\\Drenchwick\\game"},
};
// Without a name function the cases are numbered in table order, so a new row belongs at the end
// if the numbers are to stay the same.
INSTANTIATE_TEST_SUITE_P(Places, InstalledFolder, ::testing::ValuesIn(folderCases));

} // namespace
