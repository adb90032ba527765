#pragma once

#include "input/XGamepads.h"
#include "input/XInputEngine.h"

#include <cstdint>
#include <map>

namespace ie {

// The toolkit input engine without the toolkit: live key and button states set
// by events, frozen once per tick into the snapshot that every query reads.
// Keys are scan codes 0..255, buttons 0 (left) and 1 (right); 2 and 3 exist
// but are never set. Game pads, when there are any, are a second source of
// the same keys: a key is down while the keyboard or any pad holds it.
class InputEngineCore : public XInputEngine {
public:
    // Builds the key map; no key or button down, mouse at (0, 0).
    InputEngineCore();

    // Takes a new snapshot: previous <- current <- live, mouse included; the
    // pads are read here, while the window has the keyboard focus.
    void update() override;
    // True when key <= 255 was wasDown in the previous snapshot and is isDown now.
    bool keyTransition(int key, bool wasDown, bool isDown) override;
    // The key's state in the previous snapshot; false above 255.
    bool keyWasDown(int key) override;
    // The key's state in the current snapshot; false above 255.
    bool keyDown(int key) override;
    // Mouse x of the current snapshot, window pixels.
    int mouseX() override;
    // Mouse y of the current snapshot, window pixels.
    int mouseY() override;
    // True when button <= 3 was wasDown in the previous snapshot and is isDown now.
    bool buttonTransition(int button, bool wasDown, bool isDown) override;
    // The button's state in the previous snapshot; false above 3.
    bool buttonWasDown(int button) override;
    // The button's state in the current snapshot; false above 3.
    bool buttonDown(int button) override;

    // Applies one toolkit event (its number and the event data the toolkit
    // reports with it) to the live state.
    void applyEvent(int event, int x, int y, int button, int key);
    // Marks every live key and button up, for when the releases can no longer
    // reach the window.
    void releaseAll();

    // Read at every snapshot while keyboardFocus holds; none when null. Not owned.
    XGamepads* gamepads = nullptr;
    // Set by the focus event, cleared by losing the focus or hiding the window.
    bool keyboardFocus = false;

    std::map<int, int> keyMap; // toolkit key code -> scan code
    int snapshotX = 0;
    int snapshotY = 0;
    int liveX = 0;
    int liveY = 0;
    std::uint8_t keys[256] = {};
    std::uint8_t previousKeys[256] = {};
    std::uint8_t liveKeys[256] = {};
    std::uint8_t padKeys[256] = {}; // the keys the pads held at the last snapshot
    std::uint8_t buttons[4] = {};
    std::uint8_t previousButtons[4] = {};
    std::uint8_t liveButtons[4] = {};

private:
    void setButton(int toolkitButton, std::uint8_t state);
    void setKey(int toolkitKey, std::uint8_t state);
};

} // namespace ie
