// What the music stream really plays, rendered by OpenAL Soft's loopback
// device and analysed.

#include "fixtures/soundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int captureRate = loopbackRate;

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
    const struct {
        const char* file;
        double hertz;
        double seconds;
    } tones[] = {{"tone440_stereo_44100.mp3", 440.0, 1.0}, {"tone660_mono_22050.mp3", 660.0, 1.0}};
    for (const auto& tone : tones) {
        SCOPED_TRACE(tone.file);
        auto engine = makeLoopbackEngine();
        engine->musicFiles[1] = fixturePath(tone.file);
        MusicDriver driver(*engine);
        driver.start(1, 1.0f);
        ASSERT_TRUE(driver.tickUntil([&] { return engine->currentMusic() == -2; }));
        // The last queued buffer still plays out.
        ASSERT_TRUE(driver.playOut());

        const std::vector<float>& left = driver.played;
        const double atTone = powerAt(left, tone.hertz);
        // A stream queued at the wrong rate or channel count plays an octave off.
        for (double other : {tone.hertz / 2, tone.hertz * 2, tone.hertz * 1.5}) {
            EXPECT_GT(atTone, 100.0 * powerAt(left, other)) << other << " Hz";
        }
        EXPECT_NEAR(audibleSamples(left), tone.seconds * captureRate, 0.05 * captureRate);
    }
}
