#pragma once

namespace ie {

// Scan codes in DirectInput's keyboard numbering, the ones the game and the
// shell use by name.
enum ScanCode : int {
    KeyEscape = 1,
    KeyA = 30,
    KeyS = 31,
    KeySpace = 57,
    KeyUp = 200,
    KeyLeft = 203,
    KeyRight = 205,
    KeyDown = 208,
};

// Per-frame snapshots of the keyboard (by scan code, 0..255) and the mouse
// buttons (0 left, 1 right). A key is pressed in a frame when
// keyTransition(key, false, true) holds, released when keyTransition(key,
// true, false) holds, held when keyDown(key) holds. Owners destroy the
// concrete engines; there is no virtual destructor.
class XInputEngine {
public:
    // Takes a new snapshot: the current one becomes the previous one.
    virtual void update() = 0;
    // True when the key was wasDown in the previous snapshot and is isDown now; false above 255.
    virtual bool keyTransition(int key, bool wasDown, bool isDown) = 0;
    // The key's state in the previous snapshot; false above 255.
    virtual bool keyWasDown(int key) = 0;
    // The key's state in the current snapshot; false above 255.
    virtual bool keyDown(int key) = 0;
    // Mouse x of the current snapshot.
    virtual int mouseX() = 0;
    // Mouse y of the current snapshot.
    virtual int mouseY() = 0;
    // As keyTransition, for buttons 0..3; false above 3.
    virtual bool buttonTransition(int button, bool wasDown, bool isDown) = 0;
    // The button's state in the previous snapshot; false above 3.
    virtual bool buttonWasDown(int button) = 0;
    // The button's state in the current snapshot; false above 3.
    virtual bool buttonDown(int button) = 0;

protected:
    ~XInputEngine() = default;
};

} // namespace ie
