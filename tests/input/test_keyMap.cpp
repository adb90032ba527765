#include "input/InputEngineCore.h"
#include "input/keyMap.h"
#include "input/toolkitEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Every key the game knows, as the toolkit reports it, with the scan code of
// the same key on a PC keyboard.
const std::map<int, int> expectedKeyMap = {
    {'a', 30},     {'b', 48},     {'c', 46},     {'d', 32},     {'e', 18},     {'f', 33},
    {'g', 34},     {'h', 35},     {'i', 23},     {'j', 36},     {'k', 37},     {'l', 38},
    {'m', 50},     {'n', 49},     {'o', 24},     {'p', 25},     {'q', 16},     {'r', 19},
    {'s', 31},     {'t', 20},     {'u', 22},     {'v', 47},     {'w', 17},     {'x', 45},
    {'y', 21},     {'z', 44},     {'1', 2},      {'2', 3},      {'3', 4},      {'4', 5},
    {'5', 6},      {'6', 7},      {'7', 8},      {'8', 9},      {'9', 10},     {'0', 11},
    {'-', 12},     {'=', 13},     {'[', 26},     {']', 27},     {';', 39},     {'\'', 40},
    {',', 51},     {'.', 52},     {'/', 53},     {'\\', 43},    {' ', 57},     {0xff08, 14},
    {0xff09, 15},  {0xff0d, 28},  {0xff13, 197}, {0xff14, 70},  {0xff1b, 1},   {0xff50, 199},
    {0xff51, 203}, {0xff52, 200}, {0xff53, 205}, {0xff54, 208}, {0xff55, 201}, {0xff56, 209},
    {0xff57, 207}, {0xff63, 210}, {0xffbe, 59},  {0xffbf, 60},  {0xffc0, 61},  {0xffc1, 62},
    {0xffc2, 63},  {0xffc3, 64},  {0xffc4, 65},  {0xffc5, 66},  {0xffc6, 67},  {0xffc7, 68},
    {0xffe1, 42},  {0xffe2, 54},  {0xffe3, 29},  {0xffe4, 157}, {0xffe5, 58},  {0xffe9, 56},
    {0xffea, 184}, {0xffff, 211},
};

// Keys the game leaves alone: the grave accent, F11, F12, the whole keypad
// (digits, Enter, operators, and its arrows and Home/End/Insert/Delete as sent
// with Num Lock off), Num Lock, Print, Menu, the system keys, and codes that
// are not keys at all.
const int ignoredKeys[] = {
    '`',    0xffc8, 0xffc9, 0xffb0, 0xffb1, 0xffb2, 0xffb3, 0xffb4, 0xffb5, 0xffb6,
    0xffb7, 0xffb8, 0xffb9, 0xff8d, 0xffaa, 0xffab, 0xffad, 0xffae, 0xffaf, 0xff95,
    0xff96, 0xff97, 0xff98, 0xff99, 0xff9c, 0xff9e, 0xff9f, 0xff7f, 0xff61, 0xff67,
    0xffe7, 0xffe8, 0xffeb, 0xffec, 'A',    0,      -1,     256,
};

TEST(KeyMap, IsExactlyTheKnownKeys) {
    ASSERT_EQ(expectedKeyMap.size(), 80u);
    EXPECT_EQ(ie::makeKeyMap(), expectedKeyMap);
}

TEST(KeyMap, NoTwoKeysShareAScanCode) {
    std::set<int> scanCodes;
    for (const auto& entry : ie::makeKeyMap()) {
        EXPECT_TRUE(scanCodes.insert(entry.second).second) << "scan code " << entry.second;
        EXPECT_GE(entry.second, 1);
        EXPECT_LE(entry.second, 255);
    }
}

TEST(KeyMap, EveryKnownKeySetsItsScanCodeAndNothingElse) {
    for (const auto& [toolkitKey, scanCode] : expectedKeyMap) {
        ie::InputEngineCore engine;
        engine.applyEvent(ie::EventKeyDown, 0, 0, 0, toolkitKey);
        engine.update();
        for (int key = 0; key < 256; ++key)
            EXPECT_EQ(engine.keyDown(key), key == scanCode)
                << "toolkit key " << toolkitKey << ", scan code " << key;
    }
}

TEST(KeyMap, IgnoredKeysChangeNoState) {
    for (int toolkitKey : ignoredKeys) {
        ie::InputEngineCore engine;
        engine.applyEvent(ie::EventKeyDown, 0, 0, 0, toolkitKey);
        engine.update();
        for (int key = 0; key < 256; ++key)
            EXPECT_FALSE(engine.keyDown(key)) << "toolkit key " << toolkitKey;
    }
}

} // namespace
