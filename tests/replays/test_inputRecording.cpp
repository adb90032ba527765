// The text form of recorded runs: what is written reads back the same, and a
// damaged file is refused with the line and the fault instead of being played.

#include "tests/support/TemporaryDirectory.h"
#include "tools/replay/InputRecording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Each character belongs to the key at the same place in gameKeys: "1010110" holds UP, LEFT, A and
// S. The text needs at least as many characters as there are game keys, since its length is not
// checked; whatever is not '1' counts as released.
HeldKeys keysFrom(const char* text) {
    HeldKeys keys;
    for (std::size_t key = 0; key < gameKeys.size(); ++key)
        keys.set(gameKeys[key], text[key] == '1');
    return keys;
}

bool readText(const std::string& text, InputRecording& recording, std::string& error) {
    std::istringstream in(text);
    return readRecording(in, recording, error);
}

TEST(InputRecordingTest, WritesRunsAsOneLineWithACountAndReadsThemBack) {
    InputRecording recording;
    // The largest seed the format takes, 2^32 - 1; one more is refused in the table of damaged
    // files.
    recording.seed = 4294967295u;
    // Seven frames in four runs of 3, 1, 2 and 1. The last run holds the same keys as the first
    // but gets its own line, because only neighbouring frames are joined. A run of one frame is
    // written without a count.
    recording.frames.assign(3, keysFrom("0000000"));
    recording.frames.push_back(keysFrom("0000001"));
    recording.frames.insert(recording.frames.end(), 2, keysFrom("1010110"));
    recording.frames.push_back(keysFrom("0000000"));

    std::ostringstream out;
    writeRecording(out, recording, "made by hand");
    EXPECT_EQ(out.str(), "drenchwick-input 1\n"
                         "# made by hand\n"
                         "seed 4294967295\n"
                         "# keys: UP DOWN LEFT RIGHT A S SPACE (1 held), then frames in a row\n"
                         "0000000 3\n"
                         "0000001\n"
                         "1010110 2\n"
                         "0000000\n");

    InputRecording readBack;
    std::string error;
    ASSERT_TRUE(readText(out.str(), readBack, error)) << error;
    EXPECT_EQ(readBack.seed, recording.seed);
    EXPECT_EQ(readBack.frames, recording.frames);
}

// Line n holds only key n, so two swapped columns or a reversed order would show as a mismatch in
// both frame and key.
TEST(InputRecordingTest, KeysAreReadInTheirColumns) {
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(readText("drenchwick-input 1\nseed 0\n1000000\n0100000\n0010000\n0001000\n"
                         "0000100\n0000010\n0000001\n",
                         recording, error))
        << error;
    ASSERT_EQ(recording.frames.size(), 7u);
    for (int frame = 0; frame < 7; ++frame)
        for (int key = 0; key < 7; ++key)
            EXPECT_EQ(recording.frames[frame].isHeld(gameKeys[key]), key == frame)
                << frame << " " << key;
}

TEST(InputRecordingTest, CommentsBlankLinesAndWindowsLineEndsAreAccepted) {
    InputRecording recording;
    std::string error;
    // "0001000 2" stands for two frames, which with the last line makes three. The carriage return
    // must not become part of the seed, the count or the keys, and the comment between the frames
    // must not count as a frame.
    ASSERT_TRUE(readText("drenchwick-input 1\r\n# a note\r\n\r\nseed 12\r\n0001000 2\r\n"
                         "# between frames\r\n0000001\r\n",
                         recording, error))
        << error;
    EXPECT_EQ(recording.seed, 12u);
    ASSERT_EQ(recording.frames.size(), 3u);
    EXPECT_EQ(recording.frames[1], keysFrom("0001000"));
    EXPECT_EQ(recording.frames[2], keysFrom("0000001"));
}

TEST(InputRecordingTest, ARecordingWithoutFramesIsEmpty) {
    InputRecording recording;
    recording.frames.push_back(HeldKeys{}); // left over from before: must go
    std::string error;
    ASSERT_TRUE(readText("drenchwick-input 1\nseed 5\n", recording, error)) << error;
    EXPECT_TRUE(recording.frames.empty());
}

// The error is the complete message and is compared as a whole, so a change of wording or of the
// line number in the reader has to be made here too.
struct DamagedRecording {
    const char* what;
    std::string text;
    const char* error;
};

// Names the case in test reports instead of dumping its bytes.
void PrintTo(const DamagedRecording& recording, std::ostream* out) {
    *out << recording.what;
}

class DamagedRecordingTest : public ::testing::TestWithParam<DamagedRecording> {};

TEST_P(DamagedRecordingTest, IsRefusedWithTheLineAndTheFault) {
    InputRecording recording;
    std::string error;
    EXPECT_FALSE(readText(GetParam().text, recording, error));
    EXPECT_EQ(error, GetParam().error);
}

const std::string header = "drenchwick-input 1\n";
const std::string top = header + "seed 1\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedRecordingTest,
    ::testing::Values(
        DamagedRecording{"empty", "", "line 1: empty file"},
        DamagedRecording{"other format", "drenchwick-input 2\nseed 1\n",
                         "line 1: expected \"drenchwick-input 1\""},
        DamagedRecording{"no seed", header + "0000000\n",
                         "line 2: expected \"seed N\" before the frames"},
        DamagedRecording{"no seed at all", header + "# nothing\n", "line 2: no \"seed N\" line"},
        DamagedRecording{"two seeds", top + "seed 2\n",
                         "line 3: the seed must come once, before the frames"},
        DamagedRecording{"seed too large", header + "seed 4294967296\n",
                         "line 2: the seed is not a number in 0..4294967295"},
        DamagedRecording{"negative seed", header + "seed -1\n",
                         "line 2: the seed is not a number in 0..4294967295"},
        DamagedRecording{"seed missing its number", header + "seed\n",
                         "line 2: the seed is not a number in 0..4294967295"},
        DamagedRecording{"six keys", top + "000000\n",
                         "line 3: expected seven 0/1 characters, got \"000000\""},
        DamagedRecording{"eight keys", top + "00000000\n",
                         "line 3: expected seven 0/1 characters, got \"00000000\""},
        DamagedRecording{"not a key state", top + "0000200\n",
                         "line 3: expected seven 0/1 characters, got \"0000200\""},
        DamagedRecording{"count zero", top + "0000000 0\n",
                         "line 3: the count is not a number in 1..1000000"},
        DamagedRecording{"count with letters", top + "0000000 12x\n",
                         "line 3: the count is not a number in 1..1000000"},
        DamagedRecording{"count far too large", top + "0000000 99999999999999999999\n",
                         "line 3: the count is not a number in 1..1000000"},
        DamagedRecording{"two spaces", top + "0000000  4\n",
                         "line 3: the count is not a number in 1..1000000"},
        DamagedRecording{"too many frames in all", top + "0000000 600000\n0000001 400001\n",
                         "line 4: more than 1000000 frames"}),
    [](const ::testing::TestParamInfo<DamagedRecording>& info) {
        // GoogleTest allows no spaces in test names, so "count zero" becomes "countzero". The
        // descriptions must still differ from each other once their spaces are gone.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (*c != ' ')
                name += *c;
        return name;
    });

using RecordingFileTest = InTemporaryDirectory;

// Reading from a file gives what reading the text gives; a fault names the file.
TEST_F(RecordingFileTest, IsReadAsItsTextAndAFaultNamesTheFile) {
    // Both streams are temporaries that close at the end of their statements, so the files are
    // complete before they are read.
    std::ofstream("good.input") << "drenchwick-input 1\nseed 9\n0010000 3\n";
    std::ofstream("damaged.input") << "drenchwick-input 1\nseed 9\n00100\n";
    InputRecording recording;
    std::string error;
    ASSERT_TRUE(readRecordingFile("good.input", recording, error)) << error;
    EXPECT_EQ(recording.seed, 9u);
    EXPECT_EQ(recording.frames, std::vector<HeldKeys>(3, keysFrom("0010000")));

    EXPECT_FALSE(readRecordingFile("damaged.input", recording, error));
    // A fault in the text keeps its message and gets the file name in front, while a file that
    // cannot be opened has a message of its own without a line number.
    EXPECT_EQ(error, "damaged.input: line 3: expected seven 0/1 characters, got \"00100\"");
    EXPECT_FALSE(readRecordingFile("missing.input", recording, error));
    EXPECT_EQ(error, "cannot open missing.input");
}

} // namespace
