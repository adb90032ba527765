#include "input/keyMap.h"

namespace ie {

namespace {

// A printable key arrives as the character it types without Shift; these are
// paired position by position with printableScanCodes.
const char printableKeys[] = "abcdefghijklmnopqrstuvwxyz1234567890-=[];',./\\ ";

const int printableScanCodes[] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, // a to z
    2,  3,  4,  5,  6,  7,  8,  9,  10, 11,             // 1 to 9, then 0
    12, 13, 26, 27, 39, 40, 51, 52, 53, 43, 57,
};

static_assert(sizeof(printableKeys) - 1 == sizeof(printableScanCodes) / sizeof(int),
              "every printable key needs its scan code");

struct NamedKey {
    int toolkitKey;
    int scanCode;
};

// The toolkit's X11-style key values, written as numbers so that this file
// needs no toolkit header.
const NamedKey namedKeys[] = {
    {0xff08, 14},  // BackSpace
    {0xff09, 15},  // Tab
    {0xff0d, 28},  // Enter
    {0xff13, 197}, // Pause
    {0xff14, 70},  // Scroll Lock
    {0xff1b, 1},   // Escape
    {0xff50, 199}, // Home
    {0xff51, 203}, // Left
    {0xff52, 200}, // Up
    {0xff53, 205}, // Right
    {0xff54, 208}, // Down
    {0xff55, 201}, // Page Up
    {0xff56, 209}, // Page Down
    {0xff57, 207}, // End
    {0xff63, 210}, // Insert
    {0xffe1, 42},  // Shift left
    {0xffe2, 54},  // Shift right
    {0xffe3, 29},  // Control left
    {0xffe4, 157}, // Control right
    {0xffe5, 58},  // Caps Lock
    {0xffe9, 56},  // Alt left
    {0xffea, 184}, // Alt right
    {0xffff, 211}, // Delete
};

const int toolkitF1 = 0xffbe;
const int scanCodeF1 = 59;
const int functionKeyCount = 10; // F11 and F12 have scan codes outside the old block

} // namespace

std::map<int, int> makeKeyMap() {
    std::map<int, int> keyMap;
    for (int i = 0; printableKeys[i] != '\0'; ++i)
        keyMap[static_cast<unsigned char>(printableKeys[i])] = printableScanCodes[i];
    for (const NamedKey& key : namedKeys)
        keyMap[key.toolkitKey] = key.scanCode;
    for (int i = 0; i < functionKeyCount; ++i)
        keyMap[toolkitF1 + i] = scanCodeF1 + i;
    return keyMap;
}

} // namespace ie
