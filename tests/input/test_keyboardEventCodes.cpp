#include "input/InputEngineCore.h"
#include "input/keyMap.h"
#include "input/keyboardEventCodes.h"
#include "input/toolkitEvents.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The scan code that a key down with this KeyboardEvent.code leaves held.
int scanCodeHeldAfter(const char* code) {
    ie::InputEngineCore engine;
    engine.applyEvent(ie::EventKeyDown, 0, 0, 0, ie::toolkitKeyOfCode(code));
    engine.update();
    int held = 0;
    for (int key = 0; key < 256; ++key) {
        if (engine.keyDown(key)) {
            EXPECT_EQ(held, 0) << code << " holds two keys";
            held = key;
        }
    }
    return held;
}

struct CodeCase {
    const char* code;
    int scanCode; // 0: the game leaves the key alone
};

const CodeCase codeCases[] = {
    // The game's own keys.
    {"Space", 57},
    {"KeyA", 30},
    {"KeyS", 31},
    {"ArrowUp", 200},
    {"ArrowDown", 208},
    {"ArrowLeft", 203},
    {"ArrowRight", 205},
    {"Escape", 1},
    // Letters and digits by place: "KeyQ" is Q's place, whatever the layout types there.
    {"KeyQ", 16},
    {"KeyZ", 44},
    {"Digit1", 2},
    {"Digit0", 11},
    // Function keys up to F10; F11 and F12 stay the browser's.
    {"F1", 59},
    {"F9", 67},
    {"F10", 68},
    {"F11", 0},
    {"F12", 0},
    {"Backslash", 43},
    {"Quote", 40},
    {"ShiftRight", 54},
    {"AltRight", 184},
    {"Delete", 211},
    // Left alone on the desktop too: the keypad, the grave accent, the system keys.
    {"Numpad1", 0},
    {"NumpadEnter", 0},
    {"Backquote", 0},
    {"MetaLeft", 0},
    {"ContextMenu", 0},
    // Not codes of any key.
    {"", 0},
    {"Key", 0},
    {"Keya", 0},
    {"KeyAB", 0},
    {"Digit10", 0},
    {"F0", 0},
    {"F", 0},
    {"F1x", 0},
    {"F100", 0},
    {"space", 0},
    {"Unidentified", 0},
};

TEST(KeyboardEventCodes, EachCodeHoldsItsScanCode) {
    for (const CodeCase& c : codeCases)
        EXPECT_EQ(scanCodeHeldAfter(c.code), c.scanCode) << "code \"" << c.code << "\"";
}

TEST(KeyboardEventCodes, NoCodeIsNoKey) {
    EXPECT_EQ(ie::toolkitKeyOfCode(nullptr), 0);
}

// Every key the desktop knows can be pressed in the browser, and through no
// other code than its own: the codes of a full keyboard reach each key once.
TEST(KeyboardEventCodes, ReachEveryKeyOfTheKeyMapOnce) {
    std::set<std::string> codes = {
        "Minus",     "Equal",   "BracketLeft", "BracketRight", "Semicolon",   "Quote",
        "Comma",     "Period",  "Slash",       "Backslash",    "Space",       "Backspace",
        "Tab",       "Enter",   "Pause",       "ScrollLock",   "Escape",      "Home",
        "ArrowLeft", "ArrowUp", "ArrowRight",  "ArrowDown",    "PageUp",      "PageDown",
        "End",       "Insert",  "ShiftLeft",   "ShiftRight",   "ControlLeft", "ControlRight",
        "CapsLock",  "AltLeft", "AltRight",    "Delete"};
    for (char c = 'A'; c <= 'Z'; ++c)
        codes.insert(std::string("Key") + c);
    for (char c = '0'; c <= '9'; ++c)
        codes.insert(std::string("Digit") + c);
    for (int n = 1; n <= 12; ++n)
        codes.insert("F" + std::to_string(n));

    std::set<int> reached;
    for (const std::string& code : codes) {
        const int toolkitKey = ie::toolkitKeyOfCode(code.c_str());
        if (toolkitKey != 0) {
            EXPECT_TRUE(reached.insert(toolkitKey).second) << code << " reaches a key twice";
        }
    }
    std::set<int> known;
    for (const auto& entry : ie::makeKeyMap())
        known.insert(entry.first);
    EXPECT_EQ(reached, known);
}

} // namespace
