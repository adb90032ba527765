/*
 * Measures a rendered sound and stores it as a 16-bit stereo WAV, built whole in memory and then
 * written in one go. Samples beyond full scale are clamped without notice, so a caller who cares
 * must look at peakOf() first. Both channels must be equally long, as the left one's size drives
 * the loops.
 */
#include "tools/music/wavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace music {

namespace {

void putLittleEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; i++)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 1.0 becomes 32767 and -1.0 becomes -32767; -32768 stays unused, so both signs scale alike.
int16_t toSample(double value) {
    return static_cast<int16_t>(std::clamp(std::lround(value * 32767.0), -32767L, 32767L));
}

} // namespace

double peakOf(const StereoSound& sound) {
    double peak = 0.0;
    for (size_t i = 0; i < sound.left.size(); i++)
        peak = std::max({peak, std::fabs(sound.left[i]), std::fabs(sound.right[i])});
    return peak;
}

double rmsOf(const StereoSound& sound) {
    double sum = 0.0;
    for (size_t i = 0; i < sound.left.size(); i++)
        sum += sound.left[i] * sound.left[i] + sound.right[i] * sound.right[i];
    // Averages over both channels: 0.5 throughout on the left and silence on the right give
    // sqrt(0.125), about 0.354.
    return sound.left.empty() ? 0.0 : std::sqrt(sum / (2.0 * sound.left.size()));
}

bool writeWav(const std::string& path, const StereoSound& sound) {
    const uint32_t channels = 2, bytesPerSample = 2;
    uint32_t dataSize = static_cast<uint32_t>(sound.left.size() * channels * bytesPerSample);
    std::string bytes = "RIFF";
    // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's head, then the samples.
    putLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2); // integer PCM
    putLittleEndian(bytes, channels, 2);
    putLittleEndian(bytes, sampleRate, 4);
    putLittleEndian(bytes, sampleRate * channels * bytesPerSample, 4);
    putLittleEndian(bytes, channels * bytesPerSample, 2);
    putLittleEndian(bytes, 8 * bytesPerSample, 2);
    bytes += "data";
    putLittleEndian(bytes, dataSize, 4);
    bytes.reserve(bytes.size() + dataSize);
    for (size_t i = 0; i < sound.left.size(); i++) {
        putLittleEndian(bytes, static_cast<uint16_t>(toSample(sound.left[i])), 2);
        putLittleEndian(bytes, static_cast<uint16_t>(toSample(sound.right[i])), 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace music
