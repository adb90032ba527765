#pragma once

#include <array>

// The seven keys the game reads, in the order a recording writes them.
enum GameKey : int {
    GameKeyUp,
    GameKeyDown,
    GameKeyLeft,
    GameKeyRight,
    GameKeyA,
    GameKeyS,
    GameKeySpace,
    gameKeyCount,
};

// The scan code the game queries for each GameKey.
int scanCodeOf(GameKey key);

// Which of the seven game keys are held in one frame.
struct KeySnapshot {
    std::array<bool, gameKeyCount> held{};

    bool operator==(const KeySnapshot& other) const { return held == other.held; }
    bool operator!=(const KeySnapshot& other) const { return held != other.held; }
    // A copy with this key held (or not).
    KeySnapshot with(GameKey key, bool isHeld = true) const {
        KeySnapshot copy = *this;
        copy.held[key] = isHeld;
        return copy;
    }
};
