#pragma once

#include "headless/HeldKeys.h"
#include "input/XInputEngine.h"

// The input engine of every test, tool and benchmark that runs without a
// window: fed the held keys of each frame, it takes a snapshot on update() as
// the shell's frame tick does (the current one becomes the previous one). The
// mouse never moves and no button is ever down.
class ScriptedInputEngine final : public ie::XInputEngine {
public:
    // The keys that the next update() takes as held.
    void hold(const HeldKeys& keys) { queued = keys; }
    // Takes a snapshot with exactly these keys held, at once.
    void step(const HeldKeys& keys) {
        hold(keys);
        update();
    }
    // The keys of the current snapshot.
    const HeldKeys& heldNow() const { return current; }

    // The held keys become the current snapshot, the current one the previous one.
    void update() override {
        previous = current;
        current = queued;
    }
    // True when the key was wasDown before and is isDown now; false outside 0..255.
    bool keyTransition(int key, bool wasDown, bool isDown) override {
        return key >= 0 && key <= 255 && previous.isHeld(key) == wasDown &&
               current.isHeld(key) == isDown;
    }
    // The key in the previous snapshot; false outside 0..255.
    bool keyWasDown(int key) override { return previous.isHeld(key); }
    // The key in the current snapshot; false outside 0..255.
    bool keyDown(int key) override { return current.isHeld(key); }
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
    HeldKeys queued;
    HeldKeys current;
    HeldKeys previous;
};
