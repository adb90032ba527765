/*
 * Carries one effect handle's calls to its OpenAL source.
 */
#include "sound/ZSoundOpenAL.h"

#include <algorithm>

namespace se {

ZSoundOpenAL::ZSoundOpenAL(ALuint source) : sourceId(source) {}

ZSoundOpenAL::~ZSoundOpenAL() {
    alSourceStop(sourceId);
    alDeleteSources(1, &sourceId);
}

void ZSoundOpenAL::stop() {
    alSourceStop(sourceId);
}

void ZSoundOpenAL::setVolume(float volume) {
    // Clamping first caps the gain at 1: a volume of 3 gives 1, not 5.
    alSourcef(sourceId, AL_GAIN, volumeToGain(std::clamp(volume, 0.0f, 1.0f)));
}

} // namespace se
