// What the player heard against the music file: a capture of the game's sound
// output (OpenAL Soft's wave output, written in real time) compared sample by
// sample with the decoded music. A game that feeds its stream late leaves
// silence in the capture where the source ran dry, and the music goes on
// where it stopped; so the capture is cut into pieces at its silences, each
// piece must be the music at some place, and the places must follow one
// another (the music comes back to its start only after its end). The gaps
// are counted, never judged: how long the silence lasts depends on how busy
// the machine was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace capture {

struct Pcm {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<int16_t> samples; // interleaved
};

// Reads a 16-bit PCM WAV, walking its chunks; false with the reason otherwise.
bool readWav(const std::string& path, Pcm& pcm, std::string& error);

// The mean of the channels of every frame, in sample units.
std::vector<float> monoMix(const Pcm& pcm);

// A stretch of the capture that is the music from musicAt on (in frames).
struct Piece {
    size_t at = 0;
    size_t length = 0;
    size_t musicAt = 0;
};

struct Comparison {
    bool matches = false;
    std::string failure;       // why not, naming the place in the capture
    std::vector<Piece> pieces; // in the capture's order
    int gaps = 0;              // silences the music itself does not have
    double addedSilence = 0;   // their length in seconds
    int loops = 0;             // times the music came back to its start
    double level = 0;          // the capture's loudness over the music's
    double leadingSilence = 0; // seconds before the first piece
};

// Compares a capture with the music it should hold from the music's start,
// both mono at the same rate.
Comparison compareCapture(const std::vector<float>& capture, const std::vector<float>& music,
                          int rate);

} // namespace capture
