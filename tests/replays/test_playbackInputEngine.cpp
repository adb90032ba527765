// The playback input engine answers the game's queries from the snapshots it
// is fed, one per update, as the window's input engine does.

#include "tools/replay/PlaybackInputEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaybackInputEngineTest, EachGameKeyIsHeldUnderItsScanCode) {
    // The order must be that of GameKey, because the same index is cast to a GameKey for the
    // snapshot and looks up the scan code here.
    const int scanCodes[gameKeyCount] = {ie::KeyUp, ie::KeyDown, ie::KeyLeft, ie::KeyRight,
                                         ie::KeyA,  ie::KeyS,    ie::KeySpace};
    for (int key = 0; key < gameKeyCount; ++key) {
        // A new engine for each key, so that no key from an earlier round is still held.
        PlaybackInputEngine input;
        input.queueSnapshot(KeySnapshot{}.with(static_cast<GameKey>(key)));
        input.update();
        for (int other = 0; other < gameKeyCount; ++other)
            EXPECT_EQ(input.keyDown(scanCodes[other]), other == key) << key << " " << other;
    }
}

TEST(PlaybackInputEngineTest, TheQueuedKeysCountOnlyFromTheNextUpdate) {
    PlaybackInputEngine input;
    input.queueSnapshot(KeySnapshot{}.with(GameKeySpace));
    EXPECT_FALSE(input.keyDown(ie::KeySpace));
    input.update();
    EXPECT_TRUE(input.keyDown(ie::KeySpace));
}

TEST(PlaybackInputEngineTest, PressHoldAndReleaseFollowTheSnapshots) {
    PlaybackInputEngine input;
    const KeySnapshot space = KeySnapshot{}.with(GameKeySpace);

    input.queueSnapshot(space);
    input.update();
    // The two flags are the state before the last update and the state after it: false, true is a
    // press, true, true a hold and true, false a release.
    EXPECT_TRUE(input.keyTransition(ie::KeySpace, false, true)); // pressed
    EXPECT_FALSE(input.keyWasDown(ie::KeySpace));

    input.update(); // the same keys again: held, no fresh press
    EXPECT_TRUE(input.keyTransition(ie::KeySpace, true, true));
    EXPECT_FALSE(input.keyTransition(ie::KeySpace, false, true));

    input.queueSnapshot(KeySnapshot{});
    input.update();
    EXPECT_TRUE(input.keyTransition(ie::KeySpace, true, false)); // released
    EXPECT_FALSE(input.keyDown(ie::KeySpace));
}

TEST(PlaybackInputEngineTest, OtherKeysOutOfRangeKeysAndButtonsAreNeverDown) {
    PlaybackInputEngine input;
    KeySnapshot all;
    all.held.fill(true);
    input.queueSnapshot(all);
    input.update();
    // After the second update the full snapshot is both the current and the previous state, so a
    // key wrongly tied to it would show in either.
    input.update();
    EXPECT_FALSE(input.keyDown(ie::KeyEscape));
    EXPECT_FALSE(input.keyDown(256));
    // Up before and up now is true for a valid key that is not touched, like Escape below, but
    // false for a code outside the range. Buttons follow the same rule: 0 is valid, 4 is not.
    EXPECT_FALSE(input.keyTransition(256, false, false));
    EXPECT_FALSE(input.keyTransition(-1, false, false));
    EXPECT_TRUE(input.keyTransition(ie::KeyEscape, false, false));
    EXPECT_FALSE(input.buttonDown(0));
    EXPECT_TRUE(input.buttonTransition(0, false, false));
    EXPECT_FALSE(input.buttonTransition(0, false, true));
    EXPECT_FALSE(input.buttonTransition(4, false, false));
}

} // namespace
