// Without any audio device (OpenAL Soft asked for a backend it does not have),
// making the engine is a fatal error.

#include "fixtures/soundTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(SoundEngineWithoutDevice, EndsTheProgramWithCannotOpenDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The log writes to standard output; death tests read standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            se::ZSoundEngineOpenAL engine;
        },
        ::testing::ExitedWithCode(1),
        "SE.message: Start creating Sound Engine\nSE.error: Cannot open device\n");
}
