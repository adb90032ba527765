// The music stream on OpenAL Soft's loopback device, which plays only the
// audio the test renders, so every count is exact: formats, the whole stream
// reaching the queue, the end of a track and its restart, a source that ran
// dry, damaged and unplayable files (these on the null backend's default
// device, as the game opens it).

#include "fixtures/soundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

using se::ZSoundEngineOpenAL;

namespace {

struct Tone {
    const char* file;
    int frequency;
    int channels;
    float seconds;
};

const Tone stereoTone{"tone440_stereo_44100.mp3", 44100, 2, 1.0f};
const Tone monoTone{"tone660_mono_22050.mp3", 22050, 1, 1.0f};
const Tone blipTone{"blip440_stereo_44100.mp3", 44100, 2, 0.1f};
const Tone longTone{"tone440_stereo_44100_long.mp3", 44100, 2, 3.0f};

std::string startedLine(const std::string& path) {
    return "SE.message: Music " + path + " is started to play\n";
}

class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override { engine = makeLoopbackEngine(); }

    std::unique_ptr<ZSoundEngineOpenAL> engine;
};

} // namespace

TEST_F(MusicStreamTest, QueuesEachFileInItsOwnFormatAndRate) {
    for (const Tone& tone : {stereoTone, monoTone}) {
        SCOPED_TRACE(tone.file);
        engine->musicFiles[1] = fixturePath(tone.file);
        OutputCapture output;
        engine->playMusic(1, 0.8f);
        output.finish();
        EXPECT_EQ(output.out, startedLine(engine->musicFiles[1]));
        EXPECT_EQ(engine->currentMusic(), 1);
        EXPECT_EQ(sourceState(engine->musicSource), AL_PLAYING);

        ALint queued = 0;
        alGetSourcei(engine->musicSource, AL_BUFFERS_QUEUED, &queued);
        EXPECT_EQ(queued, 2);
        for (ALuint buffer : engine->musicBuffers) {
            const BufferFormat format = bufferFormat(buffer);
            EXPECT_EQ(format.frequency, tone.frequency);
            EXPECT_EQ(format.channels, tone.channels);
            EXPECT_EQ(format.bits, 16);
        }
    }
}

TEST_F(MusicStreamTest, QueuesTheWholeStreamIncludingItsLastPartialChunk) {
    for (const Tone& tone : {stereoTone, monoTone, blipTone}) {
        SCOPED_TRACE(tone.file);
        engine->musicFiles[1] = fixturePath(tone.file);
        MusicDriver driver(*engine);
        OutputCapture output;
        driver.start(1, 0.8f);
        const bool ended = driver.tickUntil([&] { return engine->currentMusic() == -2; });
        output.finish();
        ASSERT_TRUE(ended) << "the track never ended";
        EXPECT_EQ(countOccurrences(output.err, "End of file?\n"), 1);
        EXPECT_EQ(driver.queuedPcmBytes, decodedPcmBytes(engine->musicFiles[1]));
        // The encoder adds a little delay and padding, far less than a chunk.
        const long frames = driver.queuedPcmBytes / (2 * tone.channels);
        EXPECT_NEAR(frames, tone.seconds * tone.frequency, 2304);
    }
}

TEST_F(MusicStreamTest, RefilledWithoutWaitingTheWholeStreamReachesTheQueueInItsFormat) {
    // The way the fuzzer drives the stream: the service's refill, as fast as it is called.
    for (const Tone& tone : {stereoTone, monoTone, blipTone}) {
        SCOPED_TRACE(tone.file);
        engine->musicFiles[1] = fixturePath(tone.file);
        MusicDriver driver(*engine);
        OutputCapture output;
        ASSERT_TRUE(driver.tryStart(1, 0.8f)) << engine->musicFailure;
        for (int chunk = 0; chunk < 100 && engine->currentMusic() == 1; ++chunk) {
            ASSERT_TRUE(driver.refillAtOnce()) << engine->musicFailure;
            const BufferFormat format = bufferFormat(engine->musicBuffers[1 - engine->nextBuffer]);
            EXPECT_EQ(format.frequency, tone.frequency);
            EXPECT_EQ(format.channels, tone.channels);
        }
        output.finish();
        EXPECT_EQ(engine->currentMusic(), -2);
        EXPECT_EQ(countOccurrences(output.err, "End of file?\n"), 1);
        EXPECT_EQ(driver.queuedPcmBytes, decodedPcmBytes(engine->musicFiles[1]));
    }
}

TEST_F(MusicStreamTest, ATrackStartsAfreshWhateverTheDecoderSaidOfTheLast) {
    // A caller that goes on after a failed stream starts the next track with
    // the hard error of the last still recorded.
    engine->musicFiles[1] = fixturePath(monoTone.file);
    engine->decoderStatus = MPG123_ERR;
    OutputCapture output;
    EXPECT_TRUE(engine->startMusic(1, 0.8f)) << engine->musicFailure;
    output.finish();
    EXPECT_EQ(output.out, startedLine(engine->musicFiles[1]));
    EXPECT_EQ(sourceState(engine->musicSource), AL_PLAYING);
}

TEST_F(MusicStreamTest, EndsOnceAndTheShellsRuleStartsItAgain) {
    engine->musicFiles[1] = fixturePath(stereoTone.file);
    MusicDriver driver(*engine);
    driver.restartLikeShell = true;
    OutputCapture output;
    driver.start(1, 0.8f);
    const bool restarted = driver.tickUntil([&] { return driver.restarts == 1; });
    output.finish();
    ASSERT_TRUE(restarted);
    EXPECT_EQ(countOccurrences(output.err, "End of file?\n"), 1);
    EXPECT_EQ(countOccurrences(output.out, startedLine(engine->musicFiles[1])), 2);
    EXPECT_EQ(engine->currentMusic(), 1);
    EXPECT_EQ(sourceState(engine->musicSource), AL_PLAYING);
    EXPECT_EQ(bufferFormat(engine->musicBuffers[0]).frequency, stereoTone.frequency);
}

TEST_F(MusicStreamTest, StartingAnotherTrackCutsTheFirstAndPlaysTheNewFromItsBeginning) {
    engine->musicFiles[1] = fixturePath(longTone.file);
    engine->musicFiles[2] = fixturePath(monoTone.file);
    MusicDriver first(*engine);
    first.start(1, 0.8f);
    ASSERT_TRUE(first.tickUntil([&] { return first.queuedPcmBytes > 4 * 32768; }));

    MusicDriver second(*engine);
    second.start(2, 0.8f);
    EXPECT_EQ(engine->currentMusic(), 2);
    EXPECT_EQ(sourceState(engine->musicSource), AL_PLAYING);
    EXPECT_EQ(bufferFormat(engine->musicBuffers[0]).channels, 1);
    EXPECT_EQ(bufferFormat(engine->musicBuffers[1]).frequency, monoTone.frequency);
    ASSERT_TRUE(second.tickUntil([&] { return engine->currentMusic() == -2; }));
    EXPECT_EQ(second.queuedPcmBytes, decodedPcmBytes(engine->musicFiles[2]));
}

TEST_F(MusicStreamTest, ASourceLeftWithBuffersQueuedPlaysOnAtTheNextTick) {
    // Two ways to leave both buffers queued on a source that does not play:
    // played out with no service in between (OpenAL Soft then counts both as
    // played), and rewound (none counts as played, as Emscripten's OpenAL
    // counts a source that ran dry while the page was too busy to see it).
    constexpr int framesPerBuffer = ZSoundEngineOpenAL::chunkSize / 4;
    const struct {
        const char* how;
        std::function<void(MusicDriver&)> leave;
        ALint state;
    } cases[] = {
        {"played out", [](MusicDriver& driver) { driver.render(2 * framesPerBuffer + 1000); },
         AL_STOPPED},
        {"rewound", [this](MusicDriver&) { alSourceRewind(engine->musicSource); }, AL_INITIAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        engine->musicFiles[1] = fixturePath(longTone.file);
        MusicDriver driver(*engine);
        // Read while the engine's lines are captured, checked after.
        OutputCapture output;
        driver.start(1, 0.8f);
        driver.tick();
        c.leave(driver);
        const ALint leftIn = sourceState(engine->musicSource);
        ALint queued = 0;
        alGetSourcei(engine->musicSource, AL_BUFFERS_QUEUED, &queued);
        driver.tick();
        const ALint afterTick = sourceState(engine->musicSource);
        const size_t resumed = driver.played.size();
        for (int tick = 0; tick < 10; ++tick) {
            driver.tick();
        }
        const bool ended = driver.tickUntil([&] { return engine->currentMusic() == -2; });
        output.finish();

        EXPECT_EQ(leftIn, c.state);
        EXPECT_EQ(queued, 2);
        EXPECT_EQ(afterTick, AL_PLAYING);
        double energy = 0.0;
        for (size_t i = resumed; i < resumed + 10 * MusicDriver::framesPerTick; ++i) {
            energy += driver.played[i] * driver.played[i];
        }
        EXPECT_GT(std::sqrt(energy / (10 * MusicDriver::framesPerTick)), 0.05)
            << "the tone is not heard after the tick";
        // Nothing of the stream is lost or queued twice on the way.
        ASSERT_TRUE(ended);
        EXPECT_EQ(countOccurrences(output.err, "End of file?\n"), 1);
        EXPECT_EQ(driver.queuedPcmBytes, decodedPcmBytes(engine->musicFiles[1]));
    }
}

TEST_F(MusicStreamTest, DamagedFramesAreSkippedAndTheTrackPlaysToItsEnd) {
    std::string bytes = readFile(fixturePath(longTone.file));
    ASSERT_GT(bytes.size(), 20000u);
    // A tenth of the file in its middle overwritten with noise.
    std::srand(1);
    for (size_t i = bytes.size() * 45 / 100; i < bytes.size() * 55 / 100; ++i) {
        bytes[i] = static_cast<char>(std::rand() % 256);
    }
    engine->musicFiles[1] = writeScratchFile("damaged.mp3", bytes);

    MusicDriver driver(*engine);
    OutputCapture output;
    driver.start(1, 0.8f);
    const bool ended = driver.tickUntil([&] { return engine->currentMusic() == -2; });
    output.finish();
    ASSERT_TRUE(ended);
    EXPECT_EQ(countOccurrences(output.err, "End of file?\n"), 1);
    // The noise costs about its own share of the audio, not the rest of the track.
    const long frames = driver.queuedPcmBytes / 4;
    EXPECT_GT(frames, 0.8f * longTone.seconds * longTone.frequency);
    EXPECT_LT(frames, longTone.seconds * longTone.frequency + 2304);
}

TEST(MusicStreamFailures, FilesWithoutAudioAreRefusedAndEndTheProgramInsteadOfWaiting) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string text;
    while (text.size() < 3 * 32768) {
        text += "This is a text file, not an MP3 stream. ";
    }
    const struct {
        const char* file;
        const std::string bytes;
        bool create;
        // What startMusic reports, and the line playMusic ends the program with (a pattern).
        const char* failure;
        const char* error;
    } cases[] = {
        {"empty.mp3", "", true, "No audio in empty.mp3", "SE.error: No audio in empty.mp3\n"},
        {"short-text.mp3", "just words\n", true, "No audio in short-text.mp3",
         "SE.error: No audio in short-text.mp3\n"},
        {"long-text.mp3", text, true, "No audio in long-text.mp3",
         "SE.error: No audio in long-text.mp3\n"},
        {"missing.mp3", "", false, "Cannot open missing.mp3",
         "SE.error: Cannot open missing.mp3\n"},
#ifdef _WIN32
        // Windows' C library does not open a folder.
        {".", "", false, "Cannot open .", "SE.error: Cannot open \\.\n"},
#else
        // A folder opens but never reads.
        {".", "", false, "No audio in .", "SE.error: No audio in \\.\n"},
#endif
    };
    ZSoundEngineOpenAL reporting;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.create) {
            writeScratchFile(c.file, c.bytes);
        }
        // The step under playMusic reports the refusal and leaves the engine
        // able to start the next track.
        reporting.musicFiles[1] = c.file;
        EXPECT_FALSE(reporting.startMusic(1, 0.8f));
        EXPECT_EQ(reporting.musicFailure, c.failure);
        reporting.musicFiles[2] = fixturePath(monoTone.file);
        OutputCapture quiet;
        EXPECT_TRUE(reporting.startMusic(2, 0.8f)) << reporting.musicFailure;
        quiet.finish();
        EXPECT_EQ(bufferFormat(reporting.musicBuffers[0]).frequency, monoTone.frequency);

        EXPECT_EXIT(
            {
                // The log writes to standard output; death tests read standard error.
                dup2(STDERR_FILENO, STDOUT_FILENO);
                ZSoundEngineOpenAL engine;
                engine.musicFiles[1] = c.file;
                engine.playMusic(1, 0.8f);
            },
            ::testing::ExitedWithCode(1), c.error);
    }
}
