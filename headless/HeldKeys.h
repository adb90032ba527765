#pragma once

#include "input/XInputEngine.h"

#include <array>
#include <bitset>
#include <initializer_list>

// The seven keys the game reads, in the order a recording writes them:
// UP DOWN LEFT RIGHT A S SPACE.
constexpr std::array<int, 7> gameKeys = {ie::KeyUp, ie::KeyDown, ie::KeyLeft, ie::KeyRight,
                                         ie::KeyA,  ie::KeyS,    ie::KeySpace};

// The scan codes (0..255) held in one frame: what an input snapshot holds.
// Scan codes outside 0..255 are never held; naming one changes nothing.
class HeldKeys {
public:
    HeldKeys() = default;
    // Exactly these scan codes held: HeldKeys{ie::KeyS, ie::KeyRight}.
    HeldKeys(std::initializer_list<int> scanCodes) {
        for (int scanCode : scanCodes)
            set(scanCode);
    }

    // True when the scan code is held.
    bool isHeld(int scanCode) const { return isScanCode(scanCode) && keys[scanCode]; }
    // Holds the scan code (or lets it go).
    void set(int scanCode, bool held = true) {
        if (isScanCode(scanCode))
            keys[scanCode] = held;
    }
    // Lets the scan code go.
    void release(int scanCode) { set(scanCode, false); }
    // Lets every key go.
    void releaseAll() { keys.reset(); }
    // A copy with this scan code held (or not).
    HeldKeys with(int scanCode, bool held = true) const {
        HeldKeys copy = *this;
        copy.set(scanCode, held);
        return copy;
    }
    // True when no key is held.
    bool none() const { return keys.none(); }

    bool operator==(const HeldKeys& other) const { return keys == other.keys; }
    bool operator!=(const HeldKeys& other) const { return keys != other.keys; }

private:
    static bool isScanCode(int scanCode) { return scanCode >= 0 && scanCode <= 255; }

    std::bitset<256> keys;
};
