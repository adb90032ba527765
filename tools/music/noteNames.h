#pragma once

#include <string>

namespace music {

// MIDI key number of a note name such as "A4", "C#5" or "Eb3" (A4 = 69), or -1
// when the text is no note name.
int keyOfNoteName(const std::string& name);

// Equal-tempered frequency in Hz of a MIDI key, A4 = 440 Hz. Built from exact
// constants rather than pow() so that every C library renders the same samples.
double frequencyOfKey(int key);

} // namespace music
