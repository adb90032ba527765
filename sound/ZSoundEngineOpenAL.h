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
// Every failure it detects ends the program through logError under "SE". The
// music's steps underneath playMusic and updateAudio (startMusic,
// serviceMusicStream, refillPlayedBuffer) report their failure to the caller
// instead, so tests and the fuzzer can go on after a file the stream refuses.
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
    // The same on a device the caller opened (the default one when null), its
    // context made with the given attributes (a loopback device needs its
    // output format there). The engine closes the device.
    ZSoundEngineOpenAL(ALCdevice* openedDevice, const ALCint* contextAttributes);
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

    // playMusic without the fatal end: false when the track cannot start, with
    // the text of the error line in musicFailure.
    bool startMusic(int index, float volume);
    // The music half of updateAudio: refills and requeues the played buffers,
    // and plays the source again if it stopped with buffers still queued.
    // False when the stream failed, with the text of the error line in musicFailure.
    bool serviceMusicStream();
    // Takes the buffer at the head of the queue off, fills it with the next
    // chunk and queues it again, or marks the end of the stream (musicIndex -2,
    // "End of file?"). The head must have played; after alSourceStop every
    // queued buffer counts as played, so a caller can decode a whole stream
    // this way without waiting for playback. False when the stream failed.
    bool refillPlayedBuffer();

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
    // Why the music's last step failed: the text of its error line.
    std::string musicFailure;

    // Sets a new decoder up the way the stream uses it.
    static void setUpDecoder(mpg123_handle* decoder);

private:
    // Fills musicBuffers[buffer] with the next PCM of the stream; returns the
    // bytes put in, 0 when the stream had nothing more (the buffer is unchanged),
    // -1 when it failed.
    int decodeChunk(int buffer);
    // Makes the decoder give every later frame of the stream in its present format.
    void keepStreamFormat();
    // Whether the decoder has reported a hard error; musicFailure then says which.
    bool hasDecoderFailed();
    // Keeps the text in musicFailure and returns false.
    bool failMusic(const std::string& text);
    // Whether the music file is read to its end and the decoder holds no more audio.
    bool isStreamExhausted();
    // Plays the music source again when it is neither playing nor paused with
    // buffers queued while the stream goes on.
    void playOnAfterUnderrun();
};

} // namespace se
