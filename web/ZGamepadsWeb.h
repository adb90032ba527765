#pragma once

#include "input/XGamepads.h"

namespace ie {

// The game pads through the browser's Gamepad API. A pad that the browser
// knows has its "standard" layout, the same as SDL's controller database
// gives the desktop, so the pad-to-key table is the desktop's
// (input/ZGamepadsSDL2.cpp) in the browser's numbering of buttons and axes.
// Pads of other layouts are left alone: their buttons could be anything.
class ZGamepadsWeb final : public XGamepads {
public:
    // Samples the pads connected now and marks the keys they hold.
    void readHeldKeys(std::uint8_t (&held)[256]) override;
};

} // namespace ie
