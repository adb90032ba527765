#include "web/ZGamepadsWeb.h"

#include "input/XInputEngine.h"

#include <cstring>
#include <emscripten/html5.h>

namespace ie {

namespace {

enum class PadControl { Button, AxisBelow, AxisAbove };

struct PadBinding {
    PadControl control;
    int index; // button or axis of the standard layout
    int scanCode;
};

// The standard layout's numbers.
enum StandardButton {
    SouthButton = 0,
    WestButton = 2,
    RightTrigger = 7,
    StartButton = 9,
    DpadUp = 12,
    DpadDown = 13,
    DpadLeft = 14,
    DpadRight = 15,
};
enum StandardAxis { LeftStickX = 0, LeftStickY = 1 };

// Half of the axis either way, as on the desktop: a stick resting a little off
// centre, or a trigger touched lightly, holds nothing.
const double axisThreshold = 0.5;

// The desktop's table, binding for binding; the right trigger is an analog
// button here, read against the same threshold.
const PadBinding padMapping[] = {
    {PadControl::Button, DpadUp, KeyUp},          {PadControl::Button, DpadDown, KeyDown},
    {PadControl::Button, DpadLeft, KeyLeft},      {PadControl::Button, DpadRight, KeyRight},
    {PadControl::AxisBelow, LeftStickY, KeyUp},   {PadControl::AxisAbove, LeftStickY, KeyDown},
    {PadControl::AxisBelow, LeftStickX, KeyLeft}, {PadControl::AxisAbove, LeftStickX, KeyRight},
    {PadControl::Button, SouthButton, KeyA},      {PadControl::Button, WestButton, KeyS},
    {PadControl::AxisAbove, RightTrigger, KeyS},  {PadControl::Button, StartButton, KeySpace},
};

bool holds(const EmscriptenGamepadEvent& pad, const PadBinding& binding) {
    switch (binding.control) {
    case PadControl::Button:
        return binding.index < pad.numButtons && pad.digitalButton[binding.index];
    case PadControl::AxisBelow:
        return binding.index < pad.numAxes && pad.axis[binding.index] < -axisThreshold;
    case PadControl::AxisAbove:
        // The trigger is a button with a value in the standard layout.
        if (binding.index == RightTrigger)
            return binding.index < pad.numButtons &&
                   pad.analogButton[binding.index] > axisThreshold;
        return binding.index < pad.numAxes && pad.axis[binding.index] > axisThreshold;
    }
    return false;
}

} // namespace

void ZGamepadsWeb::readHeldKeys(std::uint8_t (&held)[256]) {
    // Without the Gamepad API there are simply no pads.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    // The count is of the browser's slots, not of the pads in them.
    const int slots = emscripten_get_num_gamepads();
    for (int slot = 0; slot < slots; ++slot) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(slot, &pad) != EMSCRIPTEN_RESULT_SUCCESS ||
            !pad.connected || std::strcmp(pad.mapping, "standard") != 0)
            continue;
        for (const PadBinding& binding : padMapping)
            if (holds(pad, binding))
                held[binding.scanCode] = 1;
    }
}

} // namespace ie
