#include "input/padMapping.h"

#include "input/XInputEngine.h"

namespace ie {

namespace {

enum class PadControl { Button, AxisBelow, AxisAbove };

// One way of holding a key on a pad: a button, or an axis pushed past the
// threshold towards one side.
struct PadBinding {
    PadControl control;
    int place; // PadButton or PadAxis
    int scanCode;
};

// The whole mapping from a pad to the keyboard.
const PadBinding padMapping[] = {
    {PadControl::Button, PadDpadUp, KeyUp},
    {PadControl::Button, PadDpadDown, KeyDown},
    {PadControl::Button, PadDpadLeft, KeyLeft},
    {PadControl::Button, PadDpadRight, KeyRight},
    {PadControl::AxisBelow, PadLeftStickY, KeyUp},
    {PadControl::AxisAbove, PadLeftStickY, KeyDown},
    {PadControl::AxisBelow, PadLeftStickX, KeyLeft},
    {PadControl::AxisAbove, PadLeftStickX, KeyRight},
    {PadControl::Button, PadSouth, KeyA},
    {PadControl::Button, PadWest, KeyS},
    {PadControl::AxisAbove, PadRightTrigger, KeyS},
    {PadControl::Button, PadStart, KeySpace},
};

bool holds(const PadReading& pad, const PadBinding& binding) {
    switch (binding.control) {
    case PadControl::Button:
        return pad.buttons[binding.place];
    case PadControl::AxisBelow:
        return pad.axes[binding.place] < -padAxisThreshold;
    case PadControl::AxisAbove:
        return pad.axes[binding.place] > padAxisThreshold;
    }
    return false;
}

} // namespace

void markHeldKeys(const PadReading& pad, std::uint8_t (&held)[256]) {
    for (const PadBinding& binding : padMapping)
        if (holds(pad, binding))
            held[binding.scanCode] = 1;
}

} // namespace ie
