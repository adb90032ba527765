// What the music stream really plays, captured by OpenAL Soft's wave backend
// into a WAV file (16-bit stereo at 44100 Hz) and analysed.

#include "fixtures/soundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int captureRate = 44100;

std::uint32_t littleEndian(const std::string& bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The left channel of a 16-bit stereo WAV file, as -1..1; empty when the file
// is not in that format.
std::vector<float> readLeftChannel(const std::string& path) {
    const std::string bytes = readFile(path);
    int channels = 0;
    int bits = 0;
    std::vector<float> left;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = littleEndian(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            bits = static_cast<int>(littleEndian(bytes, body + 14, 2));
        } else if (id == "data" && channels == 2 && bits == 16) {
            const size_t end = std::min(bytes.size(), body + size);
            for (size_t frame = body; frame + 4 <= end; frame += 4) {
                const auto sample = static_cast<std::int16_t>(littleEndian(bytes, frame, 2));
                left.push_back(sample / 32768.0f);
            }
        }
        at = body + size + (size & 1);
    }
    return left;
}

// The signal's power at one frequency (Goertzel), per sample.
double powerAt(const std::vector<float>& signal, double hertz) {
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * hertz / captureRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (float sample : signal) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    return power / static_cast<double>(signal.size());
}

// The number of samples in 10 ms windows whose loudness is clearly above silence.
long audibleSamples(const std::vector<float>& signal) {
    const size_t window = captureRate / 100;
    long audible = 0;
    for (size_t start = 0; start + window <= signal.size(); start += window) {
        double energy = 0.0;
        for (size_t i = start; i < start + window; ++i) {
            energy += signal[i] * signal[i];
        }
        if (std::sqrt(energy / window) > 0.02) {
            audible += static_cast<long>(window);
        }
    }
    return audible;
}

} // namespace

TEST(MusicCapture, PlaysEachToneAtItsPitchForItsWholeLength) {
    // OpenAL Soft reads its configuration once, before the first device opens.
#ifdef _WIN32
    _putenv_s("ALSOFT_DRIVERS", "wave");
    _putenv_s("ALSOFT_CONF", SOUND_CAPTURE_CONF);
#else
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", SOUND_CAPTURE_CONF, 1);
#endif
    const struct {
        const char* file;
        double hertz;
        double seconds;
    } tones[] = {{"tone440_stereo_44100.mp3", 440.0, 1.0}, {"tone660_mono_22050.mp3", 660.0, 1.0}};
    for (const auto& tone : tones) {
        SCOPED_TRACE(tone.file);
        auto engine = std::make_unique<se::ZSoundEngineOpenAL>();
        engine->musicFiles[1] = fixturePath(tone.file);
        MusicDriver driver(*engine);
        driver.start(1, 1.0f);
        ASSERT_TRUE(driver.tickUntil([&] { return engine->currentMusic() == -2; }));
        // The last queued buffer still plays out.
        ASSERT_TRUE(pollUntil([&] { return sourceState(engine->musicSource) == AL_STOPPED; }));
        // Closing the device completes the WAV file.
        engine.reset();

        const std::vector<float> left = readLeftChannel(SOUND_CAPTURE_WAV);
        ASSERT_FALSE(left.empty()) << "no 16-bit stereo capture in " << SOUND_CAPTURE_WAV;
        const double atTone = powerAt(left, tone.hertz);
        // A stream queued at the wrong rate or channel count plays an octave off.
        for (double other : {tone.hertz / 2, tone.hertz * 2, tone.hertz * 1.5}) {
            EXPECT_GT(atTone, 100.0 * powerAt(left, other)) << other << " Hz";
        }
        if (!driver.stalled) {
            EXPECT_NEAR(audibleSamples(left), tone.seconds * captureRate, 0.05 * captureRate);
        }
    }
}
