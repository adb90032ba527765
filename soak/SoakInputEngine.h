#pragma once

#include "input/XInputEngine.h"

#include <bitset>

// The scan codes (0..255) held in one frame.
using HeldKeys = std::bitset<256>;

// An input engine fed a set of held keys per frame, any scan code included:
// hold() names the keys of the coming frame, update() takes the snapshot as
// the shell's frame tick does. The mouse never moves and no button is ever down.
class SoakInputEngine final : public ie::XInputEngine {
public:
    // The keys that the next update() takes as held.
    void hold(const HeldKeys& keys) { queued = keys; }

    // The held keys become the current snapshot, the current one the previous one.
    void update() override {
        previous = current;
        current = queued;
    }
    // True when the key was wasDown before and is isDown now; false outside 0..255.
    bool keyTransition(int key, bool wasDown, bool isDown) override {
        return isScanCode(key) && previous[key] == wasDown && current[key] == isDown;
    }
    // The key in the previous snapshot; false outside 0..255.
    bool keyWasDown(int key) override { return isScanCode(key) && previous[key]; }
    // The key in the current snapshot; false outside 0..255.
    bool keyDown(int key) override { return isScanCode(key) && current[key]; }
    // Always 0.
    int mouseX() override { return 0; }
    // Always 0.
    int mouseY() override { return 0; }
    // True only for "up before, up now", for buttons 0..3.
    bool buttonTransition(int button, bool wasDown, bool isDown) override {
        return button >= 0 && button <= 3 && !wasDown && !isDown;
    }
    // Always false.
    bool buttonWasDown(int) override { return false; }
    // Always false.
    bool buttonDown(int) override { return false; }

private:
    static bool isScanCode(int key) { return key >= 0 && key <= 255; }

    HeldKeys queued;
    HeldKeys current;
    HeldKeys previous;
};
