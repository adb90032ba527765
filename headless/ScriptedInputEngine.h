#pragma once

#include "headless/HeldKeys.h"
#include "input/XInputEngine.h"

#include <cstddef>
#include <vector>

// The input engine of every test, tool and benchmark that runs without a
// window: fed the held keys of each frame, it takes a snapshot on update() as
// the shell's frame tick does (the current one becomes the previous one). The
// mouse never moves and no button is ever down. In the real window it plays a
// recorded run, one recorded frame for each snapshot the shell asks for.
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
    // From now on each update() holds the next of these frames' keys (not
    // copied; they must outlive the engine's use), and none after the last.
    void playFrames(const std::vector<HeldKeys>& frames) {
        script = &frames;
        nextFrame = 0;
    }
    // The snapshots update() has taken so far.
    long snapshotsTaken() const { return snapshots; }

    // The held keys become the current snapshot, the current one the previous one.
    void update() override {
        if (script)
            queued = nextFrame < script->size() ? (*script)[nextFrame++] : HeldKeys();
        previous = current;
        current = queued;
        ++snapshots;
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
    const std::vector<HeldKeys>* script = nullptr;
    std::size_t nextFrame = 0;
    long snapshots = 0;
};
