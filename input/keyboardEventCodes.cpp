#include "input/keyboardEventCodes.h"

#include <cstring>

namespace ie {

namespace {

struct NamedCode {
    const char* code;
    int toolkitKey;
};

// The browser's names of the keys that type a character without Shift, with
// that character, which is how the toolkit reports them.
const NamedCode printableCodes[] = {
    {"Minus", '-'},     {"Equal", '='},      {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'}, {"Quote", '\''},     {"Comma", ','},       {"Period", '.'},
    {"Slash", '/'},     {"Backslash", '\\'}, {"Space", ' '},
};

// The toolkit's X11-style key values, as numbers, as input/keyMap.cpp writes them.
const NamedCode namedCodes[] = {
    {"Backspace", 0xff08},    {"Tab", 0xff09},        {"Enter", 0xff0d},
    {"Pause", 0xff13},        {"ScrollLock", 0xff14}, {"Escape", 0xff1b},
    {"Home", 0xff50},         {"ArrowLeft", 0xff51},  {"ArrowUp", 0xff52},
    {"ArrowRight", 0xff53},   {"ArrowDown", 0xff54},  {"PageUp", 0xff55},
    {"PageDown", 0xff56},     {"End", 0xff57},        {"Insert", 0xff63},
    {"ShiftLeft", 0xffe1},    {"ShiftRight", 0xffe2}, {"ControlLeft", 0xffe3},
    {"ControlRight", 0xffe4}, {"CapsLock", 0xffe5},   {"AltLeft", 0xffe9},
    {"AltRight", 0xffea},     {"Delete", 0xffff},
};

const int toolkitF1 = 0xffbe;
const int functionKeyCount = 10; // F11 and F12 are left alone, as on the desktop

bool startsWith(const char* text, const char* prefix, const char*& rest) {
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(text, prefix, length) != 0)
        return false;
    rest = text + length;
    return true;
}

} // namespace

int toolkitKeyOfCode(const char* code) {
    if (!code)
        return 0;
    const char* rest = nullptr;
    // "KeyA".."KeyZ" and "Digit0".."Digit9": one character after the prefix.
    if (startsWith(code, "Key", rest) && rest[0] >= 'A' && rest[0] <= 'Z' && rest[1] == '\0')
        return rest[0] - 'A' + 'a';
    if (startsWith(code, "Digit", rest) && rest[0] >= '0' && rest[0] <= '9' && rest[1] == '\0')
        return rest[0];
    // "F1".."F10": the number is read whole, so "F11" is not "F1" and a "1".
    if (startsWith(code, "F", rest) && rest[0] >= '1' && rest[0] <= '9') {
        int number = rest[0] - '0';
        if (rest[1] == '0' && rest[2] == '\0')
            number = 10;
        else if (rest[1] != '\0')
            return 0;
        return number <= functionKeyCount ? toolkitF1 + number - 1 : 0;
    }
    for (const NamedCode& named : printableCodes)
        if (std::strcmp(code, named.code) == 0)
            return named.toolkitKey;
    for (const NamedCode& named : namedCodes)
        if (std::strcmp(code, named.code) == 0)
            return named.toolkitKey;
    return 0;
}

} // namespace ie
