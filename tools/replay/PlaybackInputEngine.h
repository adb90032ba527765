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

    void update() override;
    bool keyTransition(int key, bool wasDown, bool isDown) override;
    bool keyWasDown(int key) override;
    bool keyDown(int key) override;
    int mouseX() override { return 0; }
    int mouseY() override { return 0; }
    bool buttonTransition(int button, bool wasDown, bool isDown) override;
    bool buttonWasDown(int) override { return false; }
    bool buttonDown(int) override { return false; }

private:
    KeySnapshot queued;
    KeySnapshot current;
    KeySnapshot previous;
};
