#pragma once

#include <string>
#include <vector>

// A tune as the synthesiser sees it: the sounds, and every note and drum hit
// laid out on one loop counted in steps (a step is a fixed fraction of a beat).
namespace music {

enum class Waveform { pulse, triangle };

// How one melodic voice sounds: oscillator, envelope, tone colour and stereo place.
struct Instrument {
    std::string name;
    Waveform waveform = Waveform::pulse;
    double duty = 0.5;          // pulse only: the share of each cycle spent high
    double volume = 0.5;        // gain of the voice in the mix
    double pan = 0.0;           // -1 left .. 0 centre .. +1 right
    double attack = 0.005;      // seconds from silence to the peak
    double decay = 0.1;         // seconds: time constant of the fall from peak to sustain
    double sustain = 0.7;       // level held while the note is on, 0..1
    double release = 0.05;      // seconds from note off to silence
    double lowpass = 8000.0;    // Hz: tames the upper harmonics of the wave
    double vibratoDepth = 0.0;  // semitones either way
    double vibratoRate = 5.0;   // Hz
    double vibratoDelay = 0.25; // seconds a note holds still before it starts to waver
};

// One drum sound: a triangle tone whose pitch falls, plus a band of noise; both decay.
struct Drum {
    std::string name;
    double volume = 0.5;
    double pan = 0.0;
    double toneLevel = 0.0;
    double toneStart = 150.0; // Hz at the hit
    double toneEnd = 50.0;    // Hz the pitch falls towards
    double toneSweep = 0.03;  // seconds: time constant of the pitch fall
    double toneDecay = 0.1;   // seconds: time constant of the tone's fade
    double noiseLevel = 0.0;
    double noiseDecay = 0.05; // seconds: time constant of the noise's fade
    double noiseLowpass = 8000.0;
    double noiseHighpass = 200.0;
    double length = 0.3; // seconds until the hit is faded out completely
};

// A note of one instrument: MIDI key number, from step for the given number of steps.
struct Note {
    int step = 0;
    int steps = 1;
    int key = 69;
};

// A stroke of one drum at a step, strength 0..1.
struct Hit {
    int step = 0;
    int drum = 0;
    double strength = 1.0;
};

// Everything one instrument plays during the loop.
struct Part {
    int instrument = 0;
    std::vector<Note> notes;
};

struct Tune {
    int tempo = 120; // beats per minute
    int stepsPerBeat = 4;
    int steps = 0;       // length of the loop
    double master = 1.0; // gain of the whole mix
    std::vector<Instrument> instruments;
    std::vector<Drum> drums;
    std::vector<Part> parts;
    std::vector<Hit> hits;
};

} // namespace music
