/*
 * Maps volume to gain, silent up to the midpoint: 0.5 gives 0, 0.75 gives 0.5, 1 gives 1.
 */
#include "sound/XSoundEngine.h"

#include <algorithm>

namespace se {

float volumeToGain(float volume) {
    return std::max(0.0f, 2.0f * (volume - 0.5f));
}

} // namespace se
