#pragma once

#include "sound/XSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <mpg123.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace se {

// The sound engine over OpenAL: effect sounds on sources of their own, and one
// MP3 music track decoded by libmpg123 and streamed through two queued buffers.
// Every failure it detects ends the program through logError under "SE".
//
// The fields are open: the owner writes the track paths into musicFiles, and
// the stream's state is plain data that can be inspected as it plays.
class ZSoundEngineOpenAL final : public XSoundEngine {
public:
    static constexpr int effectSlotCount = 64;
    static constexpr int musicTrackCount = 16;
    static constexpr int chunkSize = 32768;

    // Opens the default device, makes its context current for the whole
    // process and sets up the music source, its buffers and the decoder.
    ZSoundEngineOpenAL();
    // Deletes every live sound, the buffers, the sources and the decoder, then
    // closes the device.
    ~ZSoundEngineOpenAL();
    ZSoundEngineOpenAL(const ZSoundEngineOpenAL&) = delete;
    ZSoundEngineOpenAL& operator=(const ZSoundEngineOpenAL&) = delete;

    // Stops the music and starts musicFiles[index] from its beginning.
    void playMusic(int index, float volume) override;
    // The playing track, -1 before any music started, -2 once the stream ran out.
    int currentMusic() override;
    // Sets the music source's gain from the volume (not clamped).
    void setMusicVolume(float volume) override;
    // Starts effectBuffers[index] on a new source; null when a one-shot of this
    // slot already started since the last updateAudio.
    XSound* playSound(int index, float volume, bool loop) override;
    // Deletes every live effect sound and forgets the one-shots.
    void releaseSounds() override;
    // Refills a played music buffer, forgets the one-shots and deletes the
    // effect sounds whose sources have stopped.
    void updateAudio() override;

    ALCdevice* device;
    ALCcontext* context;
    std::array<ALuint, effectSlotCount> effectBuffers;
    std::set<XSound*> liveSounds;
    std::set<int> oneShotPlayed;
    std::array<std::string, musicTrackCount> musicFiles;
    std::FILE* musicFile;
    int musicIndex;
    ALuint musicSource;
    std::array<ALuint, 2> musicBuffers;
    int nextBuffer;
    mpg123_handle* decoder;
    std::array<unsigned char, chunkSize> inputChunk;
    std::array<unsigned char, chunkSize> pcmChunk;
    int decoderStatus;

private:
    // The music half of updateAudio: refills and requeues the played buffers.
    void serviceMusicStream();
    // Fills musicBuffers[buffer] with the next PCM of the stream; returns the
    // bytes put in, 0 when the stream had nothing more (the buffer is unchanged).
    int decodeChunk(int buffer);
    // Makes the decoder give every later frame of the stream in its present format.
    void keepStreamFormat();
    // Ends the program when the decoder has reported a hard error.
    void failOnDecoderError();
    // Whether the music file is read to its end and the decoder holds no more audio.
    bool isStreamExhausted();
};

} // namespace se
