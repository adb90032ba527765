#pragma once

#include "sound/ZSoundEngineOpenAL.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

// The path of a tone made by the test build ("tone440_stereo_44100.mp3").
std::string fixturePath(const std::string& name);

// A scratch file in the working directory holding the given bytes.
std::string writeScratchFile(const std::string& name, const std::string& bytes);

// Reads a whole file as bytes.
std::string readFile(const std::string& path);

// What libmpg123, set up as the stream sets it up, makes of a whole file fed
// to it at once.
struct DecodedFile {
    long pcmBytes = 0;
    // The formats it announced: 1 for a stream of one rate and channel count.
    int formats = 0;
    // Whether it reported a hard error (MPG123_ERR).
    bool failed = false;
};
DecodedFile decodeAtOnce(const unsigned char* bytes, size_t size);

// The PCM bytes that libmpg123 makes of the whole file when fed it at once.
long decodedPcmBytes(const std::string& path);

// Collects what the process writes to standard output and standard error
// (file descriptors 1 and 2, so OpenAL's and mpg123's writes count too)
// from construction until finish().
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Restores both streams; afterwards out and err hold what was written.
    void finish();

    std::string out;
    std::string err;

private:
    std::FILE* outFile;
    std::FILE* errFile;
    int savedOut;
    int savedErr;
    bool finished = false;
};

// Counts the non-overlapping occurrences of needle in text.
int countOccurrences(const std::string& text, const std::string& needle);

// Plays the engine's music the way the shell's frame thread does, a tick at a
// time, and adds up the PCM bytes of every buffer that goes onto the queue.
class MusicDriver {
public:
    explicit MusicDriver(se::ZSoundEngineOpenAL& engine) : engine(engine) {}

    // playMusic(index, volume), counting the buffers it queued.
    void start(int index, float volume);
    // startMusic(index, volume), counting the buffers it queued; false when the
    // track did not start, with the reason in the engine's musicFailure.
    bool tryStart(int index, float volume);
    // The service's refill of the oldest buffer without waiting for it to play:
    // stops the source, so every queued buffer counts as played, and calls
    // refillPlayedBuffer. A stream is decoded as fast as this is called.
    // False when the stream failed.
    bool refillAtOnce();
    // A stall without the wait: stops the source, so both buffers count as
    // played, and runs the service. False when the stream failed.
    bool stallAtOnce();
    // One tick: updateAudio, then the shell's restart of track 1 at volume 0.8
    // when restartLikeShell is set and the music is no longer playing.
    void tick();
    // Ticks every few milliseconds until done() holds; false after the time-out.
    bool tickUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(30));

    bool restartLikeShell = false;
    int restarts = 0;
    long queuedPcmBytes = 0;
    // Set when both buffers played out between two ticks: the service then
    // queues old audio again, so queuedPcmBytes no longer measures the file.
    bool stalled = false;

private:
    int queuedBufferSize(int buffer) const;
    void countQueuedBuffers();

    se::ZSoundEngineOpenAL& engine;
};

// Checks done() every few milliseconds until it holds; false after the time-out.
bool pollUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The AL_FREQUENCY, AL_CHANNELS and AL_BITS of an OpenAL buffer.
struct BufferFormat {
    int frequency;
    int channels;
    int bits;
};
BufferFormat bufferFormat(ALuint buffer);

// The AL_SOURCE_STATE of an OpenAL source.
ALint sourceState(ALuint source);
