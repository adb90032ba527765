#include "headless/RandomKeys.h"

namespace {

// Percent chance of each key being held in a new set; RIGHT leads so that the
// run gets down the street, and SPACE is rare so that play lasts.
const unsigned holdPercent[gameKeys.size()] = {25, 25, 25, 45, 30, 40, 8};
const unsigned longestHold = 40; // frames

} // namespace

HeldKeys RandomKeys::nextKeys() {
    if (framesLeft == 0) {
        // Raw generator output, not a std distribution: those differ between libraries.
        for (std::size_t key = 0; key < gameKeys.size(); ++key)
            keys.set(gameKeys[key], random() % 100 < holdPercent[key]);
        framesLeft = 1 + static_cast<int>(random() % longestHold);
    }
    --framesLeft;
    return keys;
}
