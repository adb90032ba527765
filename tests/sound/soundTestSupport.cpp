/*
 * Helpers for the sound tests: they capture output at descriptor level, decode whole files with
 * libmpg123 as a reference, and drive an engine's music stream while counting the PCM bytes it
 * queues. A test can start a track through MusicDriver, tick until a condition holds, and compare
 * queuedPcmBytes with decodedPcmBytes of the same file. The driver reads the engine's own source,
 * buffers and nextBuffer, so its counts depend on when it reads them.
 */
#include "tests/sound/soundTestSupport.h"

#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

std::string fixturePath(const std::string& name) {
    return std::string(SOUND_FIXTURE_DIR) + "/" + name;
}

std::string writeScratchFile(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the name is returned.
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
    return name;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

DecodedFile decodeAtOnce(const unsigned char* bytes, size_t size) {
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    se::ZSoundEngineOpenAL::setUpDecoder(decoder);
    // The warnings about damaged frames would bury everything else.
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_open_feed(decoder);
    mpg123_feed(decoder, bytes, size);
    std::string pcm(65536, '\0');
    DecodedFile decoded;
    int status = MPG123_OK;
    // Each round yields at most 65536 bytes: one second of 16-bit stereo at 44100 Hz is 176400
    // bytes and needs at least three. MPG123_NEW_FORMAT only announces a format, so the loop goes
    // on after it.
    while (status != MPG123_NEED_MORE && status != MPG123_ERR) {
        size_t done = 0;
        status = mpg123_decode(decoder, nullptr, 0, reinterpret_cast<unsigned char*>(pcm.data()),
                               pcm.size(), &done);
        decoded.pcmBytes += static_cast<long>(done);
        decoded.formats += status == MPG123_NEW_FORMAT ? 1 : 0;
    }
    decoded.failed = status == MPG123_ERR;
    mpg123_delete(decoder);
    return decoded;
}

long decodedPcmBytes(const std::string& path) {
    const std::string bytes = readFile(path);
    return decodeAtOnce(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())
        .pcmBytes;
}

namespace {

// Returns a duplicate of the old descriptor, which restore needs to undo the redirection.
int redirect(int descriptor, std::FILE* into) {
    const int saved = dup(descriptor);
    dup2(fileno(into), descriptor);
    return saved;
}

std::string restore(int descriptor, int saved, std::FILE* from) {
    dup2(saved, descriptor);
    close(saved);
    // The redirected descriptor shares its file offset with this stream, so the position is at the
    // end of what was written.
    std::rewind(from);
    std::string text;
    char piece[4096];
    size_t read;
    while ((read = std::fread(piece, 1, sizeof piece, from)) > 0) {
        text.append(piece, read);
    }
    std::fclose(from);
    return text;
}

} // namespace

OutputCapture::OutputCapture() : outFile(std::tmpfile()), errFile(std::tmpfile()) {
    // Text buffered before the capture must go to the old destination, not into the temporary
    // file.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut = redirect(STDOUT_FILENO, outFile);
    savedErr = redirect(STDERR_FILENO, errFile);
}

OutputCapture::~OutputCapture() {
    finish();
}

void OutputCapture::finish() {
    // Lets the destructor run after an explicit finish() without closing the saved descriptors and
    // files twice.
    if (finished) {
        return;
    }
    finished = true;
    // Pushes out text still in the stdio buffers while the descriptors point at the temporary
    // files; later it would miss the capture.
    std::fflush(stdout);
    std::fflush(stderr);
    out = restore(STDOUT_FILENO, savedOut, outFile);
    err = restore(STDERR_FILENO, savedErr, errFile);
}

// The needle must not be empty, because the search advances by its length. In "aaaa", "aa" is
// found at 0 and 2, so the count is 2.
int countOccurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

int MusicDriver::queuedBufferSize(int buffer) const {
    ALint size = 0;
    alGetBufferi(engine.musicBuffers[buffer], AL_SIZE, &size);
    return size;
}

void MusicDriver::countQueuedBuffers() {
    ALint queued = 0;
    alGetSourcei(engine.musicSource, AL_BUFFERS_QUEUED, &queued);
    // Right after a start the queue holds the first entries of musicBuffers, so the queue length
    // also gives the indices to count.
    for (int buffer = 0; buffer < queued; ++buffer) {
        queuedPcmBytes += queuedBufferSize(buffer);
    }
}

void MusicDriver::start(int index, float volume) {
    engine.playMusic(index, volume);
    countQueuedBuffers();
}

bool MusicDriver::tryStart(int index, float volume) {
    if (!engine.startMusic(index, volume)) {
        return false;
    }
    countQueuedBuffers();
    return true;
}

bool MusicDriver::refillAtOnce() {
    alSourceStop(engine.musicSource);
    // The refill moves nextBuffer on, so the index of the buffer it fills is kept beforehand.
    const int refilled = engine.nextBuffer;
    if (!engine.refillPlayedBuffer()) {
        return false;
    }
    // At the end of the stream currentMusic turns negative, and there is no new buffer to count.
    if (engine.currentMusic() >= 0) {
        queuedPcmBytes += queuedBufferSize(refilled);
    }
    return true;
}

bool MusicDriver::stallAtOnce() {
    alSourceStop(engine.musicSource);
    stalled = true;
    return engine.serviceMusicStream();
}

void MusicDriver::tick() {
    ALint processed = 0;
    // Read before updateAudio, whose service takes played buffers off the queue and would change
    // the answer.
    alGetSourcei(engine.musicSource, AL_BUFFERS_PROCESSED, &processed);
    const int refilled = engine.nextBuffer;
    engine.updateAudio();
    if (processed == 2) {
        stalled = true;
    }
    if (processed == 1 && engine.currentMusic() >= 0) {
        queuedPcmBytes += queuedBufferSize(refilled);
    }
    if (restartLikeShell && engine.currentMusic() < 0) {
        // Calls the engine directly instead of start(), so the buffers of a restarted track are
        // not added to queuedPcmBytes.
        engine.playMusic(1, 0.8f);
        ++restarts;
    }
}

bool MusicDriver::tickUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // Ticks far more often than a buffer lasts, as the frame thread does.
    return pollUntil(
        [&] {
            // Tests the condition before ticking, so the engine is left exactly as it was when the
            // condition first held.
            if (done()) {
                return true;
            }
            tick();
            return false;
        },
        timeout);
}

bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // zero time-out.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

BufferFormat bufferFormat(ALuint buffer) {
    BufferFormat format{};
    alGetBufferi(buffer, AL_FREQUENCY, &format.frequency);
    alGetBufferi(buffer, AL_CHANNELS, &format.channels);
    alGetBufferi(buffer, AL_BITS, &format.bits);
    return format;
}

ALint sourceState(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}
