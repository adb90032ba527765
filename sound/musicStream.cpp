// The music stream: an MP3 file read in pieces, decoded by libmpg123 in feed
// mode and played through two OpenAL buffers queued on the music source in turn.

#include "shell/log.h"
#include "sound/ZSoundEngineOpenAL.h"

#include <cstdio>
#include <string>

namespace se {

void ZSoundEngineOpenAL::playMusic(int index, float volume) {
    if (!startMusic(index, volume)) {
        logError(musicFailure.c_str(), "SE");
    }
}

bool ZSoundEngineOpenAL::startMusic(int index, float volume) {
    if (musicFile != nullptr) {
        std::fclose(musicFile);
        musicFile = nullptr;
    }
    if (decoder != nullptr) {
        mpg123_close(decoder);
    }
    const std::string& path = musicFiles[index];
    musicFile = std::fopen(path.c_str(), "rb");
    if (musicFile == nullptr) {
        return failMusic("Cannot open " + path);
    }
    if (decoder == nullptr) {
        return failMusic("Cannot init mpg123 handle.");
    }
    // Each track brings its own format; the last track's lock is lifted.
    mpg123_format_all(decoder);
    mpg123_open_feed(decoder);
    // A fresh feed holds nothing to decode, whatever the last track left.
    decoderStatus = MPG123_NEED_MORE;

    // A stopped source counts every queued buffer as processed, so this empties
    // the queue; the names come back in the order they were queued.
    alSourceStop(musicSource);
    ALint queued = 0;
    alGetSourcei(musicSource, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        alSourceUnqueueBuffers(musicSource, 1, &musicBuffers[nextBuffer]);
        nextBuffer = 1 - nextBuffer;
    }
    nextBuffer = 0;

    // The first chunks often hold only the stream's format announcement.
    int firstChunk = 0;
    while ((firstChunk = decodeChunk(0)) == 0) {
        if (isStreamExhausted()) {
            return failMusic("No audio in " + path);
        }
    }
    if (firstChunk < 0) {
        return false;
    }
    keepStreamFormat();
    alSourceQueueBuffers(musicSource, 1, &musicBuffers[0]);
    // A track that fits in one chunk leaves the second buffer with no audio of
    // its format; queueing it would mix formats on the source, so it waits.
    const int secondChunk = decodeChunk(1);
    if (secondChunk < 0) {
        return false;
    }
    if (secondChunk > 0) {
        alSourceQueueBuffers(musicSource, 1, &musicBuffers[1]);
    }
    alSourcePlay(musicSource);
    setMusicVolume(volume);
    musicIndex = index;
    if (alGetError() != AL_NO_ERROR) {
        return failMusic("Failed during starting new music.");
    }
    logMessage(("Music " + path + " is started to play").c_str(), "SE");
    return true;
}

bool ZSoundEngineOpenAL::serviceMusicStream() {
    ALint processed = 0;
    alGetSourcei(musicSource, AL_BUFFERS_PROCESSED, &processed);
    if (processed == 1) {
        if (!refillPlayedBuffer()) {
            return false;
        }
    } else if (processed == 2) {
        // The service came too late: both buffers played out and the source
        // stopped. Whatever a buffer held before is played again if the stream
        // has nothing new for it.
        alSourceUnqueueBuffers(musicSource, 2, musicBuffers.data());
        nextBuffer = 0;
        if (decodeChunk(0) < 0) {
            return false;
        }
        alSourceQueueBuffers(musicSource, 1, &musicBuffers[0]);
        if (decodeChunk(1) < 0) {
            return false;
        }
        alSourceQueueBuffers(musicSource, 1, &musicBuffers[1]);
        alSourcePlay(musicSource);
    }
    playOnAfterUnderrun();
    return true;
}

void ZSoundEngineOpenAL::playOnAfterUnderrun() {
    // A source that ran out of queued audio stops. OpenAL Soft then counts
    // every queued buffer as played, and the refills above start it again.
    // Emscripten's OpenAL, when the page was too busy to see the source run
    // out before the service took a buffer off, leaves it stopped with buffers
    // it counts as unplayed: no refill above would ever start it again. Once
    // the stream has ended, a stopped source has played out what it had.
    if (musicIndex < 0) {
        return;
    }
    ALint state = AL_PLAYING;
    alGetSourcei(musicSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) {
        return;
    }
    ALint queued = 0;
    alGetSourcei(musicSource, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
        alSourcePlay(musicSource);
    }
}

bool ZSoundEngineOpenAL::refillPlayedBuffer() {
    alSourceUnqueueBuffers(musicSource, 1, &musicBuffers[nextBuffer]);
    const int filled = decodeChunk(nextBuffer);
    if (filled < 0) {
        return false;
    }
    if (filled > 0) {
        alSourceQueueBuffers(musicSource, 1, &musicBuffers[nextBuffer]);
    } else {
        // The owner restarts the track when it sees the negative index.
        musicIndex = -2;
        std::fputs("End of file?\n", stderr);
    }
    nextBuffer = 1 - nextBuffer;
    return true;
}

int ZSoundEngineOpenAL::decodeChunk(int buffer) {
    if (hasDecoderFailed()) {
        return -1;
    }
    size_t done = 0;
    // The decoder may still hold input from the last piece of the file.
    if (decoderStatus != MPG123_NEED_MORE) {
        decoderStatus = mpg123_decode(decoder, nullptr, 0, pcmChunk.data(), chunkSize, &done);
    }
    if (done < chunkSize) {
        const size_t read = std::fread(inputChunk.data(), 1, chunkSize, musicFile);
        if (read > 0) {
            size_t produced = 0;
            decoderStatus = mpg123_decode(decoder, inputChunk.data(), read, pcmChunk.data() + done,
                                          chunkSize - done, &produced);
            done += produced;
        }
        // With nothing left to read, the audio already decoded is the stream's
        // last chunk: it is played, not dropped.
    }
    if (hasDecoderFailed()) {
        return -1;
    }
    if (done == 0) {
        return 0;
    }

    long rate = 44100;
    int channels = 2;
    int encoding = 0;
    mpg123_getformat(decoder, &rate, &channels, &encoding);
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(musicBuffers[buffer], format, pcmChunk.data(), static_cast<ALsizei>(done),
                 static_cast<ALsizei>(rate));
    if (alGetError() != AL_NO_ERROR) {
        failMusic("Failed during decoding chunk of stream.");
        return -1;
    }
    return static_cast<int>(done);
}

void ZSoundEngineOpenAL::keepStreamFormat() {
    // Noise in a damaged file can sync as a frame of another rate or channel
    // count; a buffer in that format would not queue beside the others.
    // Allowing only the track's first format makes the decoder convert such
    // frames instead.
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(decoder, &rate, &channels, &encoding);
    mpg123_format_none(decoder);
    mpg123_format(decoder, rate, channels, encoding);
}

bool ZSoundEngineOpenAL::hasDecoderFailed() {
    if (decoderStatus != MPG123_ERR) {
        return false;
    }
    musicFailure = "Mpg123 error: " + std::string(mpg123_strerror(decoder));
    return true;
}

bool ZSoundEngineOpenAL::failMusic(const std::string& text) {
    musicFailure = text;
    return false;
}

void ZSoundEngineOpenAL::setUpDecoder(mpg123_handle* decoder) {
    mpg123_param(decoder, MPG123_VERBOSE, 2, 0.0);
    // Damaged data is skipped however long it runs, never given up on.
    mpg123_param(decoder, MPG123_RESYNC_LIMIT, -1, 0.0);
}

bool ZSoundEngineOpenAL::isStreamExhausted() {
    // Input the decoder already holds may still become audio, so the file's end
    // alone is not enough. A file that cannot be read (a folder) is done too.
    const bool fileDone = std::feof(musicFile) != 0 || std::ferror(musicFile) != 0;
    return fileDone && decoderStatus == MPG123_NEED_MORE;
}

} // namespace se
