// The music stream: an MP3 file read in pieces, decoded by libmpg123 in feed
// mode and played through two OpenAL buffers queued on the music source in turn.

#include "shell/log.h"
#include "sound/ZSoundEngineOpenAL.h"

#include <cstdio>
#include <string>

namespace se {

void ZSoundEngineOpenAL::playMusic(int index, float volume) {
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
        logError(("Cannot open " + path).c_str(), "SE");
    }
    if (decoder == nullptr) {
        logError("Cannot init mpg123 handle.", "SE");
    }
    // Each track brings its own format; the last track's lock is lifted.
    mpg123_format_all(decoder);
    mpg123_open_feed(decoder);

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
    while (decodeChunk(0) == 0) {
        if (isStreamExhausted()) {
            logError(("No audio in " + path).c_str(), "SE");
        }
    }
    keepStreamFormat();
    alSourceQueueBuffers(musicSource, 1, &musicBuffers[0]);
    // A track that fits in one chunk leaves the second buffer with no audio of
    // its format; queueing it would mix formats on the source, so it waits.
    if (decodeChunk(1) > 0) {
        alSourceQueueBuffers(musicSource, 1, &musicBuffers[1]);
    }
    alSourcePlay(musicSource);
    setMusicVolume(volume);
    musicIndex = index;
    if (alGetError() != AL_NO_ERROR) {
        logError("Failed during starting new music.", "SE");
    }
    logMessage(("Music " + path + " is started to play").c_str(), "SE");
}

void ZSoundEngineOpenAL::serviceMusicStream() {
    ALint processed = 0;
    alGetSourcei(musicSource, AL_BUFFERS_PROCESSED, &processed);
    if (processed == 1) {
        alSourceUnqueueBuffers(musicSource, 1, &musicBuffers[nextBuffer]);
        if (decodeChunk(nextBuffer) > 0) {
            alSourceQueueBuffers(musicSource, 1, &musicBuffers[nextBuffer]);
        } else {
            // The owner restarts the track when it sees the negative index.
            musicIndex = -2;
            std::fputs("End of file?\n", stderr);
        }
        nextBuffer = 1 - nextBuffer;
    } else if (processed == 2) {
        // The service came too late: both buffers played out and the source
        // stopped. Whatever a buffer held before is played again if the stream
        // has nothing new for it.
        alSourceUnqueueBuffers(musicSource, 2, musicBuffers.data());
        nextBuffer = 0;
        decodeChunk(0);
        alSourceQueueBuffers(musicSource, 1, &musicBuffers[0]);
        decodeChunk(1);
        alSourceQueueBuffers(musicSource, 1, &musicBuffers[1]);
        alSourcePlay(musicSource);
    }
}

int ZSoundEngineOpenAL::decodeChunk(int buffer) {
    failOnDecoderError();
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
    failOnDecoderError();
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
        logError("Failed during decoding chunk of stream.", "SE");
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

void ZSoundEngineOpenAL::failOnDecoderError() {
    if (decoderStatus == MPG123_ERR) {
        logError(("Mpg123 error: " + std::string(mpg123_strerror(decoder))).c_str(), "SE");
    }
}

bool ZSoundEngineOpenAL::isStreamExhausted() {
    // Input the decoder already holds may still become audio, so the file's end
    // alone is not enough. A file that cannot be read (a folder) is done too.
    const bool fileDone = std::feof(musicFile) != 0 || std::ferror(musicFile) != 0;
    return fileDone && decoderStatus == MPG123_NEED_MORE;
}

} // namespace se
