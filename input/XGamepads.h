#pragma once

#include <cstdint>

namespace ie {

// Game pads as a second source of the keyboard's keys. Owners destroy the
// concrete sources; there is no virtual destructor.
class XGamepads {
public:
    // Reads every pad connected now, taking in the pads plugged in since the
    // last call and letting go of the ones unplugged, and sets held[scanCode]
    // to 1 for every key that a pad holds; the other 255 entries stay as they are.
    virtual void readHeldKeys(std::uint8_t (&held)[256]) = 0;

protected:
    ~XGamepads() = default;
};

} // namespace ie
