/*
 * Toolkit events change only the live state, while queries read only the snapshots, so answers
 * hold still between two calls of update(). applyEvent turns toolkit keys and buttons into live
 * entries; update() shifts current to previous, then builds the new current state from the live
 * one and the pads. A press and its release that both arrive between two updates therefore leave
 * no trace.
 */
#include "input/InputEngineCore.h"

#include "input/keyMap.h"
#include "input/toolkitEvents.h"

#include <cstring>

namespace ie {

namespace {

const unsigned keyCount = 256;
const unsigned buttonCount = 4;

// Negative keys and buttons become huge unsigned values, so one bound check
// rejects them too.
bool isKey(int key) {
    return static_cast<unsigned>(key) < keyCount;
}
bool isButton(int button) {
    return static_cast<unsigned>(button) < buttonCount;
}

// States have to be stored as exactly 0 or 1: a byte of 2 would match neither expectation.
bool matches(std::uint8_t state, bool expected) {
    return state == (expected ? 1 : 0);
}

} // namespace

InputEngineCore::InputEngineCore() : keyMap(makeKeyMap()) {}

void InputEngineCore::update() {
    snapshotX = liveX;
    snapshotY = liveY;
    // readHeldKeys only sets entries, so without this clearing a key let go on a pad would stay
    // down.
    std::memset(padKeys, 0, sizeof padKeys);
    // A player who switched to another window does not steer the game with a pad either.
    if (gamepads && keyboardFocus)
        gamepads->readHeldKeys(padKeys);
    // Has to run before keys is overwritten. A key newly held then has 0 here and 1 in keys, which
    // keyTransition(key, false, true) reports for that one snapshot.
    std::memcpy(previousKeys, keys, sizeof keys);
    for (unsigned key = 0; key < keyCount; ++key)
        keys[key] = liveKeys[key] | padKeys[key];
    std::memcpy(previousButtons, buttons, sizeof buttons);
    std::memcpy(buttons, liveButtons, sizeof buttons);
}

bool InputEngineCore::keyTransition(int key, bool wasDown, bool isDown) {
    return isKey(key) && matches(previousKeys[key], wasDown) && matches(keys[key], isDown);
}

bool InputEngineCore::keyWasDown(int key) {
    return isKey(key) && previousKeys[key] != 0;
}

bool InputEngineCore::keyDown(int key) {
    return isKey(key) && keys[key] != 0;
}

int InputEngineCore::mouseX() {
    return snapshotX;
}

int InputEngineCore::mouseY() {
    return snapshotY;
}

bool InputEngineCore::buttonTransition(int button, bool wasDown, bool isDown) {
    return isButton(button) && matches(previousButtons[button], wasDown) &&
           matches(buttons[button], isDown);
}

bool InputEngineCore::buttonWasDown(int button) {
    return isButton(button) && previousButtons[button] != 0;
}

bool InputEngineCore::buttonDown(int button) {
    return isButton(button) && buttons[button] != 0;
}

void InputEngineCore::applyEvent(int event, int x, int y, int button, int key) {
    switch (event) {
    case EventMove:
    case EventDrag:
        liveX = x;
        liveY = y;
        break;
    case EventPush:
        setButton(button, 1);
        break;
    case EventRelease:
        setButton(button, 0);
        break;
    case EventKeyDown:
        setKey(key, 1);
        break;
    case EventKeyUp:
        setKey(key, 0);
        break;
    case EventFocus:
        keyboardFocus = true;
        break;
    // Releases that happen while the window has no keyboard focus, or is
    // hidden, never reach it: forget what is held rather than hold it for ever.
    case EventUnfocus:
    case EventHide:
        // Only live state is cleared, so the next update() still moves the held keys into
        // previousKeys and queries see an ordinary release.
        releaseAll();
        keyboardFocus = false;
        break;
    default:
        break;
    }
}

void InputEngineCore::releaseAll() {
    std::memset(liveKeys, 0, sizeof liveKeys);
    std::memset(liveButtons, 0, sizeof liveButtons);
}

// Other toolkit buttons are ignored.
void InputEngineCore::setButton(int toolkitButton, std::uint8_t state) {
    if (toolkitButton == ToolkitLeftButton)
        liveButtons[0] = state;
    else if (toolkitButton == ToolkitRightButton)
        liveButtons[1] = state;
}

// Looks up with find, since operator[] would add unknown keys to the map with scan code 0.
void InputEngineCore::setKey(int toolkitKey, std::uint8_t state) {
    auto entry = keyMap.find(toolkitKey);
    if (entry != keyMap.end())
        liveKeys[entry->second] = state;
}

} // namespace ie
