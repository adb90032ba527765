#include "tools/replay/PlaybackInputEngine.h"

namespace {

// The held state of a scan code in a snapshot; keys the game does not read are never down.
bool isHeld(const KeySnapshot& keys, int scanCode) {
    for (int key = 0; key < gameKeyCount; ++key)
        if (scanCodeOf(static_cast<GameKey>(key)) == scanCode)
            return keys.held[key];
    return false;
}

} // namespace

void PlaybackInputEngine::update() {
    previous = current;
    current = queued;
}

bool PlaybackInputEngine::keyTransition(int key, bool wasDown, bool isDown) {
    if (key < 0 || key > 255)
        return false;
    return keyWasDown(key) == wasDown && keyDown(key) == isDown;
}

bool PlaybackInputEngine::keyWasDown(int key) {
    return isHeld(previous, key);
}

bool PlaybackInputEngine::keyDown(int key) {
    return isHeld(current, key);
}

bool PlaybackInputEngine::buttonTransition(int button, bool wasDown, bool isDown) {
    // Buttons are always up: only "up before, up now" holds, and nothing above 3.
    return button >= 0 && button <= 3 && !wasDown && !isDown;
}
