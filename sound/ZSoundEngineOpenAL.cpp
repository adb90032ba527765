/*
 * Sets up OpenAL and the MP3 decoder, starts effect sounds and tidies up once per tick; the music
 * stream's own steps are in musicStream.cpp. playSound gives each effect a source and a handle
 * kept in liveSounds, which lives until updateAudio finds the source stopped, or releaseSounds or
 * the destructor deletes it. oneShotPlayed links the calls: playSound fills it and updateAudio or
 * releaseSounds empties it, so without either a one-shot slot stays refused.
 */
#include "sound/ZSoundEngineOpenAL.h"

#include "shell/log.h"
#include "sound/ZSoundOpenAL.h"

#include <vector>

namespace se {

namespace {

// Every source sits still in front of the listener; nothing ever moves.
void placeSource(ALuint source) {
    alSourcef(source, AL_PITCH, 1.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 2.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
}

} // namespace

ZSoundEngineOpenAL::ZSoundEngineOpenAL() : ZSoundEngineOpenAL(nullptr, nullptr) {}

ZSoundEngineOpenAL::ZSoundEngineOpenAL(ALCdevice* openedDevice, const ALCint* contextAttributes) {
    logMessage("Start creating Sound Engine", "SE");
    device = nullptr;
    context = nullptr;
    musicFile = nullptr;
    musicIndex = -1;
    musicSource = 0;
    musicBuffers = {0, 0};
    nextBuffer = 0;
    decoder = nullptr;
    decoderStatus = MPG123_NEED_MORE;
    effectBuffers.fill(0);

    device = openedDevice != nullptr ? openedDevice : alcOpenDevice(nullptr);
    if (device == nullptr) {
        logError("Cannot open device", "SE");
    }
    // The al calls below act on the current context, so device and context have to come before the
    // source and buffers.
    context = alcCreateContext(device, contextAttributes);
    if (context == nullptr) {
        logError("Cannot create context", "SE");
    }
    // Current for the process, not per thread: the frame thread plays the music.
    alcMakeContextCurrent(context);

    const ALfloat orientation[] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);

    alGenSources(1, &musicSource);
    placeSource(musicSource);
    alSourcef(musicSource, AL_GAIN, 1.0f);
    alSourcei(musicSource, AL_LOOPING, AL_FALSE);
    alGenBuffers(2, musicBuffers.data());
    // OpenAL holds the first error until it is read, so one check covers the listener, source and
    // buffer calls above.
    if (alGetError() != AL_NO_ERROR) {
        logError("Failed during initializarion of sound engine.", "SE");
    }

    mpg123_init();
    decoder = mpg123_new(nullptr, nullptr);
    if (decoder == nullptr) {
        logError("Cannot create mpg123 handle.", "SE");
    }
    setUpDecoder(decoder);

    musicIndex = -1;
    logMessage("Sound Engine is created!", "SE");
}

ZSoundEngineOpenAL::~ZSoundEngineOpenAL() {
    logMessage("Killing Sound Engine...", "SE");
    // Sources go first: a buffer still attached to a source cannot be deleted.
    for (XSound* sound : liveSounds) {
        delete sound;
    }
    liveSounds.clear();
    for (ALuint& buffer : effectBuffers) {
        // Slots start at 0, which names no buffer, so only slots that were given one are deleted.
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
    }
    if (musicFile != nullptr) {
        std::fclose(musicFile);
    }
    alDeleteSources(1, &musicSource);
    alDeleteBuffers(2, musicBuffers.data());
    if (decoder != nullptr) {
        mpg123_delete(decoder);
    }
    // A context should not be current when it is destroyed, and a device closes only once its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    logMessage("Sound Engine is destroyed!", "SE");
}

int ZSoundEngineOpenAL::currentMusic() {
    return musicIndex;
}

void ZSoundEngineOpenAL::setMusicVolume(float volume) {
    if (musicSource != 0) {
        // A volume of 0.75 gives gain 0.5, and 1.5 gives 2, as nothing limits it here.
        alSourcef(musicSource, AL_GAIN, volumeToGain(volume));
    }
}

XSound* ZSoundEngineOpenAL::playSound(int index, float volume, bool loop) {
    // A one-shot asked for by several rules in one tick is heard once, not
    // stacked into one loud sound.
    if (!loop) {
        // Looping sounds skip this check, so the same slot can loop on several sources at once.
        if (oneShotPlayed.count(index) != 0) {
            return nullptr;
        }
        oneShotPlayed.insert(index);
    }
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(effectBuffers[index]));
    placeSource(source);
    alSourcef(source, AL_GAIN, volumeToGain(volume));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    XSound* sound = new ZSoundOpenAL(source);
    // The engine owns the handle, so a caller must not delete it, nor use it once it has been
    // reaped.
    liveSounds.insert(sound);
    if (alGetError() != AL_NO_ERROR) {
        logError("Failed during playing sound.", "SE");
    }
    return sound;
}

void ZSoundEngineOpenAL::releaseSounds() {
    for (XSound* sound : liveSounds) {
        delete sound;
    }
    liveSounds.clear();
    oneShotPlayed.clear();
}

void ZSoundEngineOpenAL::updateAudio() {
    if (!serviceMusicStream()) {
        logError(musicFailure.c_str(), "SE");
    }
    oneShotPlayed.clear();

    // Erasing from the set while looping over it would invalidate the iterator, so the stopped
    // sounds are gathered first. A looping sound gets here only after stop().
    std::vector<XSound*> stopped;
    for (XSound* sound : liveSounds) {
        // Starts as stopped, so a source whose state cannot be read is reaped too.
        ALint state = AL_STOPPED;
        alGetSourcei(static_cast<ZSoundOpenAL*>(sound)->sourceId, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            stopped.push_back(sound);
        }
    }
    for (XSound* sound : stopped) {
        liveSounds.erase(sound);
        delete sound;
    }
}

} // namespace se
