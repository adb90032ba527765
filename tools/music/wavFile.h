#pragma once

#include "tools/music/synthesiser.h"

#include <string>

namespace music {

// Largest absolute sample of either channel; above 1 the WAV would clip.
double peakOf(const StereoSound& sound);

// Root mean square of both channels together, full scale = 1.
double rmsOf(const StereoSound& sound);

// Writes sound as a 16-bit stereo PCM WAV file at sampleRate. Samples beyond
// full scale are clipped. Returns false when the file cannot be written.
bool writeWav(const std::string& path, const StereoSound& sound);

} // namespace music
