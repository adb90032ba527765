#pragma once

#include "input/XInputEngine.h"
#include "tools/replay/KeySnapshot.h"

// An input engine fed one KeySnapshot per frame: queueSnapshot names the keys
// of the coming frame, update() takes the snapshot as the shell's frame tick
// does (the current one becomes the previous one). The mouse never moves and
// no button is ever down.
class PlaybackInputEngine final : public ie::XInputEngine {
public:
    // The keys that the next update() takes as held.
    void queueSnapshot(const KeySnapshot& keys) { queued = keys; }

    // The queued snapshot becomes the current one, the current one the previous one.
    void update() override;
    // True when the key was wasDown before and is isDown now; false above 255.
    bool keyTransition(int key, bool wasDown, bool isDown) override;
    // The key in the previous snapshot; only the seven game keys are ever down.
    bool keyWasDown(int key) override;
    // The key in the current snapshot; only the seven game keys are ever down.
    bool keyDown(int key) override;
    // Always 0.
    int mouseX() override { return 0; }
    // Always 0.
    int mouseY() override { return 0; }
    // True only for "up before, up now", for buttons 0..3.
    bool buttonTransition(int button, bool wasDown, bool isDown) override;
    // Always false.
    bool buttonWasDown(int) override { return false; }
    // Always false.
    bool buttonDown(int) override { return false; }

private:
    KeySnapshot queued;
    KeySnapshot current;
    KeySnapshot previous;
};
