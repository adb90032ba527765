/*
 * Converts note names to key numbers for the tune parser and key numbers to pitches for the
 * synthesiser, each with a table for the place within the octave and arithmetic for the octave.
 */
#include "tools/music/noteNames.h"

#include <cctype>

namespace music {

int keyOfNoteName(const std::string& name) {
    static const int semitoneOfLetter[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return -1;
    int semitone = semitoneOfLetter[name[0] - 'A'];
    size_t next = 1;
    if (name[next] == '#') {
        semitone += 1;
        next++;
    } else if (name[next] == 'b') {
        semitone -= 1;
        next++;
    }
    if (next + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[next])))
        return -1;
    int octave = name[next] - '0';
    // Octaves start at C: C4 is 12 * 5 + 0 = 60, and B#4 runs over to 72, the same key as C5.
    return 12 * (octave + 1) + semitone;
}

double frequencyOfKey(int key) {
    // 2^(k/12) for k = 0..11.
    static const double semitoneRatio[12] = {
        1.0,
        1.0594630943592953,
        1.122462048309373,
        1.189207115002721,
        1.2599210498948732,
        1.3348398541700344,
        1.4142135623730951,
        1.4983070768766815,
        1.5874010519681994,
        1.681792830507429,
        1.7817974362806785,
        1.8877486253633868,
    };
    int fromA4 = key - 69;
    // Rounds down below A4 too, so the table index stays in 0..11: key 60 gives fromA4 -9, octaves
    // -1 and index 3.
    int octaves = fromA4 >= 0 ? fromA4 / 12 : -((11 - fromA4) / 12);
    double frequency = 440.0 * semitoneRatio[fromA4 - 12 * octaves];
    for (; octaves > 0; octaves--)
        frequency *= 2.0;
    for (; octaves < 0; octaves++)
        frequency *= 0.5;
    return frequency;
}

} // namespace music
