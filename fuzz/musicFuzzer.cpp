// libFuzzer target for the music stream. An input is the music file: the
// engine reads it in pieces, decodes it chunk by chunk with libmpg123 and hands
// the chunks to OpenAL Soft's null backend, as the game does, but without
// waiting for playback (the source is stopped before each step, so every
// queued buffer counts as played). The file is played to its end through the
// service's refill, then started again, as the shell restarts it, and driven
// through stalls, in which the service refills both buffers.
//
// What a file may do to the stream: start and play, or be refused with "No
// audio in" the path exactly when libmpg123 finds no audio in it, or end with
// "Mpg123 error: " only when libmpg123 fails on it too. An OpenAL error, a
// chunk in another format than the track's first, a played track whose PCM
// differs from what libmpg123 makes of the whole file, or a restart that goes
// otherwise than the first start stops the fuzzer, as does a sanitizer report.

#include "fixtures/soundTestSupport.h"
#include "fuzz/MemoryFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using se::ZSoundEngineOpenAL;

namespace {

// Two pieces of the file: a few seconds of music at usual bit rates.
constexpr std::size_t largestInput = 2 * ZSoundEngineOpenAL::chunkSize;
// A bound on the work per input: a file of tiny frames can give a minute of
// audio from 64 KB, and the format lock can multiply it further.
constexpr int chunksPerPlay = 64;
constexpr int stallsPerPlay = 4;

// Stops the run with the broken expectation; libFuzzer saves the input.
void require(bool holds, const char* expectation, const std::string& detail = "") {
    if (holds)
        return;
    std::fprintf(stderr, "music fuzzer: expected %s%s%s\n", expectation, detail.empty() ? "" : "; ",
                 detail.c_str());
    std::abort();
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// One engine for the whole run: opening a device for every input would
// measure OpenAL, not the stream. It is destroyed at exit, before OpenAL
// cleans up after itself.
ZSoundEngineOpenAL& theEngine() {
    static ZSoundEngineOpenAL engine;
    static const bool quiet =
        // The decoder's warnings about damaged frames would bury the fuzzer's report.
        mpg123_param(engine.decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0) == MPG123_OK;
    require(quiet, "a quiet decoder");
    return engine;
}

// A failed step is allowed only as the decoder's own hard error on this file.
void checkStepFailure(const ZSoundEngineOpenAL& engine, const DecodedFile& reference) {
    require(startsWith(engine.musicFailure, "Mpg123 error: "),
            "a failure of the stream to be the decoder's", engine.musicFailure);
    require(reference.failed, "a decoder error only on a file the decoder fails on",
            engine.musicFailure);
}

void checkRefusal(const ZSoundEngineOpenAL& engine, const DecodedFile& reference) {
    if (engine.musicFailure == "No audio in " + engine.musicFiles[1]) {
        require(reference.pcmBytes == 0, "\"No audio in\" only for a file without audio");
        return;
    }
    checkStepFailure(engine, reference);
}

// Every queued buffer holds one chunk of whole sample frames in the track's format.
void checkQueue(const ZSoundEngineOpenAL& engine, const BufferFormat& track) {
    ALint queued = 0;
    alGetSourcei(engine.musicSource, AL_BUFFERS_QUEUED, &queued);
    require(queued >= 0 && queued <= 2, "at most two buffers queued");
    for (int i = 0; i < queued; ++i) {
        const ALuint buffer = engine.musicBuffers[(engine.nextBuffer + i) % 2];
        const BufferFormat format = bufferFormat(buffer);
        require(format.frequency == track.frequency && format.channels == track.channels &&
                    format.bits == 16,
                "every chunk in the track's first format",
                std::to_string(format.frequency) + " Hz, " + std::to_string(format.channels) +
                    " channels, " + std::to_string(format.bits) + " bits against " +
                    std::to_string(track.frequency) + " Hz, " + std::to_string(track.channels) +
                    " channels");
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        require(size > 0 && size <= ZSoundEngineOpenAL::chunkSize &&
                    size % (2 * format.channels) == 0,
                "a queued chunk of whole frames within the chunk size", std::to_string(size));
    }
}

// The service refilling each buffer once it has played, until the stream ends.
void playToTheEnd(ZSoundEngineOpenAL& engine, MusicDriver& driver, const DecodedFile& reference) {
    const BufferFormat track = bufferFormat(engine.musicBuffers[0]);
    checkQueue(engine, track);
    for (int chunk = 0; chunk < chunksPerPlay && engine.currentMusic() == 1; ++chunk) {
        if (!driver.refillAtOnce()) {
            checkStepFailure(engine, reference);
            return;
        }
        checkQueue(engine, track);
    }
    // A piece of the file that gives no audio ends the track early; a stream
    // of one format read to its end must have queued all of it.
    const bool readToItsEnd = engine.currentMusic() == -2 && std::feof(engine.musicFile) != 0;
    if (readToItsEnd && reference.formats == 1 && !reference.failed) {
        require(driver.queuedPcmBytes == reference.pcmBytes, "the whole stream's PCM on the queue",
                std::to_string(driver.queuedPcmBytes) + " bytes queued, " +
                    std::to_string(reference.pcmBytes) + " decoded at once");
    }
}

// The same file started again and serviced after stalls.
void restartAndStall(ZSoundEngineOpenAL& engine, const DecodedFile& reference) {
    MusicDriver driver(engine);
    require(driver.tryStart(1, 0.8f), "a restart to start as the first start did",
            engine.musicFailure);
    const BufferFormat track = bufferFormat(engine.musicBuffers[0]);
    checkQueue(engine, track);
    for (int stall = 0; stall < stallsPerPlay && engine.currentMusic() == 1; ++stall) {
        if (!driver.stallAtOnce()) {
            checkStepFailure(engine, reference);
            return;
        }
        checkQueue(engine, track);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The null backend plays into nothing; a sound card would only slow the run.
    setenv("ALSOFT_DRIVERS", "null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > largestInput)
        return 0;
    static MemoryFile file("music");
    file.fill(data, size);
    ZSoundEngineOpenAL& engine = theEngine();
    engine.musicFiles[1] = file.name();
    const DecodedFile reference = decodeAtOnce(data, size);

    MusicDriver first(engine);
    if (!first.tryStart(1, 0.8f)) {
        checkRefusal(engine, reference);
        const std::string refusal = engine.musicFailure;
        require(!first.tryStart(1, 0.8f) && engine.musicFailure == refusal,
                "a second start to be refused as the first", engine.musicFailure);
        return 0;
    }
    require(reference.pcmBytes > 0, "a file that starts to hold audio");
    playToTheEnd(engine, first, reference);
    restartAndStall(engine, reference);
    return 0;
}
