#pragma once

#include <cstdint>

namespace ie {

// The controls of a pad that hold keys, named by their place on the pad, so
// that every pad engine maps its own numbering onto the same table: south is
// A on an Xbox pad, Cross on a PlayStation pad and B on a Nintendo pad.
enum PadButton : int {
    PadSouth,
    PadWest,
    PadStart,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    PadButtonCount,
};

// Sticks run from -padAxisFullScale (left, up) to +padAxisFullScale; the
// trigger from 0 (let go) to +padAxisFullScale (pulled in).
enum PadAxis : int {
    PadLeftStickX,
    PadLeftStickY,
    PadRightTrigger,
    PadAxisCount,
};

// SDL's scale, so that the desktop's readings go in unchanged.
const int padAxisFullScale = 32767;

// Half of the axis either way: a stick resting a little off centre, or a
// trigger touched lightly, holds nothing.
const int padAxisThreshold = 16384;

// One pad as its engine read it, by place.
struct PadReading {
    bool buttons[PadButtonCount] = {};
    int axes[PadAxisCount] = {};
};

// Sets held[scanCode] to 1 for every key that the pad holds; the other
// entries stay as they are. Nothing on a pad quits.
void markHeldKeys(const PadReading& pad, std::uint8_t (&held)[256]);

} // namespace ie
