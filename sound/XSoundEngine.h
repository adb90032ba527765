#pragma once

namespace se {

// The handle of one playing effect sound. It belongs to the engine that
// returned it and is deleted by that engine once the sound has stopped.
class XSound {
public:
    // Stops the sound and releases its source.
    virtual ~XSound() = default;
    // Stops the sound; the engine reaps it at its next updateAudio.
    virtual void stop() = 0;
    // Sets the volume, clamped to 0..1 first.
    virtual void setVolume(float volume) = 0;
};

// One streamed music track at a time and any number of effect sounds.
// Volumes are 0..1 and become the gain volumeToGain(volume). Owners destroy
// the concrete engine; there is no virtual destructor.
class XSoundEngine {
public:
    // Stops the music and starts track index (0..15) from its beginning.
    virtual void playMusic(int index, float volume) = 0;
    // The playing track, -1 before any music started, -2 once the stream ran out.
    virtual int currentMusic() = 0;
    // Sets the music's volume (not clamped).
    virtual void setMusicVolume(float volume) = 0;
    // Starts effect slot index (0..63); a one-shot slot starts at most once between
    // two updateAudio calls and returns null when refused.
    virtual XSound* playSound(int index, float volume, bool loop) = 0;
    // Deletes every live effect sound.
    virtual void releaseSounds() = 0;
    // Services the music stream and reaps stopped effect sounds; call once per tick.
    virtual void updateAudio() = 0;

protected:
    ~XSoundEngine() = default;
};

// The gain for a volume: max(0, 2 * (volume - 0.5)). Not limited above.
float volumeToGain(float volume);

} // namespace se
