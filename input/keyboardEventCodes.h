#pragma once

namespace ie {

// The toolkit key code (as input/keyMap.h pairs them with scan codes) of the
// key that a browser's KeyboardEvent.code names: "KeyA" is 'a', "ArrowLeft"
// the toolkit's Left. A code names a place on the keyboard, not what it types,
// so "KeyA" is the key left of S on any layout, as a scan code is. 0 for
// codes of keys the game leaves alone (the keypad, F11, F12, "Backquote") and
// for anything else.
int toolkitKeyOfCode(const char* code);

} // namespace ie
