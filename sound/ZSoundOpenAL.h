#pragma once

#include "sound/XSoundEngine.h"

#include <AL/al.h>

namespace se {

// One effect sound playing on an OpenAL source of its own, which it owns.
class ZSoundOpenAL : public XSound {
public:
    // Takes ownership of a source that is already set up and playing.
    explicit ZSoundOpenAL(ALuint source);
    // Stops the source and deletes it.
    ~ZSoundOpenAL() override;
    ZSoundOpenAL(const ZSoundOpenAL&) = delete;
    ZSoundOpenAL& operator=(const ZSoundOpenAL&) = delete;

    // Stops the source; the engine deletes this handle at its next updateAudio.
    void stop() override;
    // Clamps the volume to 0..1 and sets the source's gain from it.
    void setVolume(float volume) override;

    const ALuint sourceId;
};

} // namespace se
