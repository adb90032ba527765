#include "web/ZGamepadsWeb.h"

#include "input/padMapping.h"

#include <cstring>
#include <emscripten/html5.h>

namespace ie {

namespace {

// The standard layout's numbers for the places of the pad table, in its order.
const int standardButtons[PadButtonCount] = {
    0,  // south
    2,  // west
    9,  // Start
    12, // D-pad up
    13, // D-pad down
    14, // D-pad left
    15, // D-pad right
};
const int standardLeftStickX = 0;
const int standardLeftStickY = 1;
// The right trigger is a button with a value from 0 to 1 in the standard layout.
const int standardRightTrigger = 7;

// An axis from -1 to 1 on the table's scale.
int scaled(double value) {
    return static_cast<int>(value * padAxisFullScale);
}

PadReading read(const EmscriptenGamepadEvent& pad) {
    PadReading reading;
    for (int place = 0; place < PadButtonCount; ++place)
        reading.buttons[place] =
            standardButtons[place] < pad.numButtons && pad.digitalButton[standardButtons[place]];
    if (standardLeftStickX < pad.numAxes)
        reading.axes[PadLeftStickX] = scaled(pad.axis[standardLeftStickX]);
    if (standardLeftStickY < pad.numAxes)
        reading.axes[PadLeftStickY] = scaled(pad.axis[standardLeftStickY]);
    if (standardRightTrigger < pad.numButtons)
        reading.axes[PadRightTrigger] = scaled(pad.analogButton[standardRightTrigger]);
    return reading;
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
        markHeldKeys(read(pad), held);
    }
}

} // namespace ie
