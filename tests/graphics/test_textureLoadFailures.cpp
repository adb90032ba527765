#include "fixtures/bitmapFiles.h"
#include "graphics/TextureImage.h"
#include "tests/support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

std::string readText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The log writes to standard output; the death test can only match standard error.
void loadWithLogOnStandardError(const char* alphaMode, const char* path) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    ge::loadTextureImage(alphaMode, path);
}

} // namespace

class TextureLoadFailure : public InTemporaryDirectory {
protected:
    void SetUp() override {
        // Forked without exec, the dying child shares this working directory and its Log.txt.
        GTEST_FLAG_SET(death_test_style, "fast");
        InTemporaryDirectory::SetUp();
    }
};

TEST_F(TextureLoadFailure, EndsTheProgramWithTheReasonInTheLog) {
    std::vector<std::uint8_t> eightBit = makeBitmapHeader({4, 4, 8});
    eightBit.resize(54 + 64);
    writeFile("eight.bmp", eightBit);
    std::vector<std::uint8_t> truncated = makeBitmap({4, 4}, distinctColour);
    truncated.resize(truncated.size() - 3);
    writeFile("truncated.bmp", truncated);

    struct Case {
        const char* alphaMode;
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"Auto", "missing.bmp", "GE.error: Cannot open texture file"},
        {"Auto", "eight.bmp", "GE.error: Do not know this format"},
        {"Null", "truncated.bmp", "GE.error: Do not know this format"},
    };
    std::string expectedLog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EXIT(loadWithLogOnStandardError(c.alphaMode, c.path), ::testing::ExitedWithCode(1),
                    std::string("^") + c.line + "\n$");
        expectedLog += std::string(c.line) + "\n";
    }
    // Log.txt is appended to, never truncated. (Windows runs each dying case
    // in a process of its own, started afresh in a temporary folder of its
    // own, so only a forked child writes this folder's Log.txt.)
#ifndef _WIN32
    EXPECT_EQ(readText("Log.txt"), expectedLog);
#else
    (void)expectedLog;
#endif
}

TEST_F(TextureLoadFailure, AReadableFileIsLoadedWithoutALogLine) {
    writeFile("fine.bmp", makeBitmap({3, 2}, distinctColour));
    const ge::TextureImage image = ge::loadTextureImage("Auto", "fine.bmp");
    EXPECT_EQ(image.error, "");
    EXPECT_EQ(image.width, 3);
    EXPECT_FALSE(std::ifstream("Log.txt").good());
}
