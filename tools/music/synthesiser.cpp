#include "tools/music/synthesiser.h"

#include "tools/music/noteNames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Only +, -, *, / and sqrt touch the samples: they are exactly rounded
// everywhere, so the same tune renders to the same bytes on any machine and
// the committed MP3 can be reproduced. Exponential fades are therefore built by
// repeated multiplication instead of exp().
namespace music {

namespace {

constexpr double twoPi = 6.283185307179586;

// Coefficient of a one-pole low-pass filter with the given cutoff.
double onePoleCoefficient(double cutoff) {
    double w = twoPi * cutoff / sampleRate;
    return w / (1.0 + w);
}

// Per-sample factor of a fade that falls to 1/e in timeConstant seconds.
double fadeFactor(double timeConstant) {
    return 1.0 - 1.0 / (timeConstant * sampleRate);
}

long secondsToSamples(double seconds) {
    return std::max(1L, std::lround(seconds * sampleRate));
}

// Triangle of phase 0..1 that starts at zero, so a note begins without a jump.
double triangleWave(double phase) {
    if (phase < 0.25)
        return 4.0 * phase;
    if (phase < 0.75)
        return 2.0 - 4.0 * phase;
    return 4.0 * phase - 4.0;
}

// Correction that rounds off a jump of the wave at phase 0 over one sample
// step dt, so the pulse has no aliased whistles above its harmonics.
double bandLimitStep(double phase, double dt) {
    if (phase < dt) {
        double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Band-limited pulse of phase 0..1 with its mean removed: an off-centre duty
// cycle would otherwise put a DC offset into the mix.
double pulseWave(double phase, double dt, double duty) {
    double value = phase < duty ? 1.0 : -1.0;
    value += bandLimitStep(phase, dt);
    double fallPhase = phase - duty;
    if (fallPhase < 0.0)
        fallPhase += 1.0;
    value -= bandLimitStep(fallPhase, dt);
    return value - (2.0 * duty - 1.0);
}

// Fixed-seed xorshift: the drums sound the same in every render.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state(seed) {}
    // Next white-noise sample, -1 .. +1.
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int32_t>(state) / 2147483648.0;
    }

private:
    uint32_t state;
};

void addNote(std::vector<double>& voice, const Instrument& instrument, const Note& note,
             const Tune& tune) {
    long start = stepSample(tune, note.step);
    long gateEnd = stepSample(tune, note.step + note.steps);
    long loopEnd = stepSample(tune, tune.steps);
    long release = secondsToSamples(instrument.release);
    // A note held into the loop's end lets go early enough to be silent at the seam.
    if (gateEnd + release > loopEnd)
        gateEnd = std::max(start, loopEnd - release);
    long end = std::min(gateEnd + release, loopEnd);
    long attack = secondsToSamples(instrument.attack);
    double decayFactor = fadeFactor(instrument.decay);
    double frequency = frequencyOfKey(note.key);
    double vibratoRamp = 0.15 * sampleRate;
    double vibratoDelay = instrument.vibratoDelay * sampleRate;

    double phase = 0.0, vibratoPhase = 0.0, aboveSustain = 1.0, level = 0.0, releaseFrom = 0.0;
    for (long i = start; i < end; i++) {
        long t = i - start;
        if (i < gateEnd) {
            if (t < attack) {
                level = static_cast<double>(t) / attack;
            } else {
                level = instrument.sustain + (1.0 - instrument.sustain) * aboveSustain;
                aboveSustain *= decayFactor;
            }
            releaseFrom = level;
        } else {
            level = releaseFrom * static_cast<double>(end - i) / static_cast<double>(end - gateEnd);
        }
        double vibrato = std::clamp((t - vibratoDelay) / vibratoRamp, 0.0, 1.0) *
                         instrument.vibratoDepth * triangleWave(vibratoPhase);
        vibratoPhase += instrument.vibratoRate / sampleRate;
        if (vibratoPhase >= 1.0)
            vibratoPhase -= 1.0;
        // 2^(x/12) ~ 1 + x ln2/12 for the fraction of a semitone that vibrato bends.
        double dt = frequency * (1.0 + 0.057762265046662105 * vibrato) / sampleRate;
        double wave = instrument.waveform == Waveform::pulse ? pulseWave(phase, dt, instrument.duty)
                                                             : triangleWave(phase);
        voice[i] += level * wave;
        phase += dt;
        if (phase >= 1.0)
            phase -= 1.0;
    }
}

void addHit(std::vector<double>& voice, const Drum& drum, const Hit& hit, NoiseSource& noise,
            const Tune& tune) {
    long start = stepSample(tune, hit.step);
    long length = std::min(secondsToSamples(drum.length), stepSample(tune, tune.steps) - start);
    long attack = secondsToSamples(0.001);
    long fadeOut = std::min(secondsToSamples(0.005), length);
    double sweepFactor = fadeFactor(drum.toneSweep);
    double toneFactor = fadeFactor(drum.toneDecay);
    double noiseFactor = fadeFactor(drum.noiseDecay);
    double lowpass = onePoleCoefficient(drum.noiseLowpass);
    double highpass = onePoleCoefficient(drum.noiseHighpass);

    double phase = 0.0, sweep = 1.0, tone = 1.0, noiseLevel = 1.0;
    double lowBand = 0.0, smooth1 = 0.0, smooth2 = 0.0;
    for (long t = 0; t < length; t++) {
        double white = noise.next();
        lowBand += highpass * (white - lowBand);
        smooth1 += lowpass * (white - lowBand - smooth1);
        smooth2 += lowpass * (smooth1 - smooth2);
        double value =
            drum.toneLevel * tone * triangleWave(phase) + drum.noiseLevel * noiseLevel * smooth2;
        double shape = std::min(1.0, static_cast<double>(t) / attack) *
                       std::min(1.0, static_cast<double>(length - t) / fadeOut);
        voice[start + t] += hit.strength * shape * value;

        phase += (drum.toneEnd + (drum.toneStart - drum.toneEnd) * sweep) / sampleRate;
        if (phase >= 1.0)
            phase -= 1.0;
        sweep *= sweepFactor;
        tone *= toneFactor;
        noiseLevel *= noiseFactor;
    }
}

// Two one-pole low-passes in a row: a gentle 12 dB/octave roll-off.
void smoothVoice(std::vector<double>& voice, double cutoff) {
    double a = onePoleCoefficient(cutoff);
    double first = 0.0, second = 0.0;
    for (double& sample : voice) {
        first += a * (sample - first);
        second += a * (first - second);
        sample = second;
    }
}

// A 10 Hz high-pass: fading waves are lopsided (a kick's first swing is its
// loudest) and would leave a DC offset. Far below the lowest bass note.
void removeOffset(std::vector<double>& channel) {
    double keep = 1.0 - twoPi * 10.0 / sampleRate;
    double previousIn = 0.0, previousOut = 0.0;
    for (double& sample : channel) {
        double out = sample - previousIn + keep * previousOut;
        previousIn = sample;
        previousOut = out;
        sample = out;
    }
}

// Adds a mono voice at a stereo place; the power stays the same across the field.
void mixVoice(StereoSound& mix, const std::vector<double>& voice, double volume, double pan) {
    double left = volume * std::sqrt(1.0 - pan);
    double right = volume * std::sqrt(1.0 + pan);
    for (size_t i = 0; i < voice.size(); i++) {
        mix.left[i] += left * voice[i];
        mix.right[i] += right * voice[i];
    }
}

} // namespace

long stepSample(const Tune& tune, int step) {
    return static_cast<long>(static_cast<long long>(step) * sampleRate * 60 /
                             (static_cast<long long>(tune.tempo) * tune.stepsPerBeat));
}

StereoSound renderTune(const Tune& tune) {
    size_t length = static_cast<size_t>(stepSample(tune, tune.steps));
    StereoSound mix{std::vector<double>(length, 0.0), std::vector<double>(length, 0.0)};

    for (const Part& part : tune.parts) {
        const Instrument& instrument = tune.instruments[part.instrument];
        std::vector<double> voice(length, 0.0);
        for (const Note& note : part.notes)
            addNote(voice, instrument, note, tune);
        smoothVoice(voice, instrument.lowpass);
        mixVoice(mix, voice, instrument.volume, instrument.pan);
    }

    for (size_t d = 0; d < tune.drums.size(); d++) {
        const Drum& drum = tune.drums[d];
        NoiseSource noise(0x2545F491u + 0x9E3779B9u * static_cast<uint32_t>(d));
        std::vector<double> voice(length, 0.0);
        for (const Hit& hit : tune.hits)
            if (hit.drum == static_cast<int>(d))
                addHit(voice, drum, hit, noise, tune);
        mixVoice(mix, voice, drum.volume, drum.pan);
    }

    removeOffset(mix.left);
    removeOffset(mix.right);
    for (size_t i = 0; i < length; i++) {
        mix.left[i] *= tune.master;
        mix.right[i] *= tune.master;
    }
    return mix;
}

} // namespace music
