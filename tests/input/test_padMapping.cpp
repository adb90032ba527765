// The one pad table that both pad engines read through, by place on the pad.
#include "input/XInputEngine.h"
#include "input/padMapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Keys = std::vector<int>;

// Starts from an array of zeros, so the list holds just what markHeldKeys marks. The scan runs
// upward from 0, so keys come out in ascending number and expected lists must be written in that
// order.
Keys keysHeldBy(const ie::PadReading& pad) {
    std::uint8_t held[256] = {};
    ie::markHeldKeys(pad, held);
    Keys keys;
    for (int key = 0; key < 256; ++key)
        if (held[key])
            keys.push_back(key);
    return keys;
}

// Counts on a new PadReading being at rest everywhere: another control left set would add its key
// to the row's list. The "nothing" row checks that resting state by itself.
ie::PadReading pressing(ie::PadButton button) {
    ie::PadReading pad;
    pad.buttons[button] = true;
    return pad;
}

ie::PadReading pushing(ie::PadAxis axis, int value) {
    ie::PadReading pad;
    pad.axes[axis] = value;
    return pad;
}

TEST(PadMapping, EachPlaceHoldsItsKeyAndTheAxesOnlyPastHalfway) {
    // The smallest value that holds a key. The "half" rows use the threshold itself and expect no
    // key, so the comparison has to be strict in both directions, -past and past.
    const int past = ie::padAxisThreshold + 1;
    const struct {
        const char* control;
        ie::PadReading pad;
        Keys keys;
    } cases[] = {
        {"nothing", ie::PadReading{}, Keys{}},
        {"south", pressing(ie::PadSouth), Keys{ie::KeyA}},
        {"west", pressing(ie::PadWest), Keys{ie::KeyS}},
        {"Start", pressing(ie::PadStart), Keys{ie::KeySpace}},
        {"D-pad up", pressing(ie::PadDpadUp), Keys{ie::KeyUp}},
        {"D-pad down", pressing(ie::PadDpadDown), Keys{ie::KeyDown}},
        {"D-pad left", pressing(ie::PadDpadLeft), Keys{ie::KeyLeft}},
        {"D-pad right", pressing(ie::PadDpadRight), Keys{ie::KeyRight}},
        {"stick up", pushing(ie::PadLeftStickY, -past), Keys{ie::KeyUp}},
        {"stick down", pushing(ie::PadLeftStickY, past), Keys{ie::KeyDown}},
        {"stick left", pushing(ie::PadLeftStickX, -past), Keys{ie::KeyLeft}},
        {"stick right", pushing(ie::PadLeftStickX, past), Keys{ie::KeyRight}},
        {"trigger pulled in", pushing(ie::PadRightTrigger, ie::padAxisFullScale), Keys{ie::KeyS}},
        // Halfway exactly is still resting.
        {"stick half left", pushing(ie::PadLeftStickX, -ie::padAxisThreshold), Keys{}},
        {"stick half down", pushing(ie::PadLeftStickY, ie::padAxisThreshold), Keys{}},
        {"trigger half in", pushing(ie::PadRightTrigger, ie::padAxisThreshold), Keys{}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.control);
        EXPECT_EQ(keysHeldBy(row.pad), row.keys);
    }
}

// Escape is in none of the rows above, so it can only be in the result if markHeldKeys leaves
// existing marks alone. The button and both stick axes must each add their own key in the same
// call.
TEST(PadMapping, AddsToTheKeysAlreadyHeldAndLetsNoneGo) {
    ie::PadReading pad;
    pad.buttons[ie::PadSouth] = true;
    pad.axes[ie::PadLeftStickX] = -ie::padAxisFullScale;
    pad.axes[ie::PadLeftStickY] = ie::padAxisFullScale;
    std::uint8_t held[256] = {};
    held[ie::KeyEscape] = 1;
    ie::markHeldKeys(pad, held);
    Keys keys;
    for (int key = 0; key < 256; ++key)
        if (held[key])
            keys.push_back(key);
    EXPECT_EQ(keys, (Keys{ie::KeyEscape, ie::KeyA, ie::KeyLeft, ie::KeyDown}));
}

} // namespace
