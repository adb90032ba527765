// The scripted input engine answers the game's queries from the held keys it
// is fed, one snapshot per update, as the window's input engine does.

#include "headless/ScriptedInputEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScriptedInputEngineTest, EachHeldKeyIsDownUnderItsScanCodeAlone) {
    for (int key : gameKeys) {
        ScriptedInputEngine input;
        input.step({key});
        for (int other : gameKeys)
            EXPECT_EQ(input.keyDown(other), other == key) << key << " " << other;
    }
}

TEST(ScriptedInputEngineTest, HeldKeysCountOnlyFromTheNextUpdate) {
    ScriptedInputEngine input;
    input.hold({ie::KeySpace});
    EXPECT_FALSE(input.keyDown(ie::KeySpace));
    input.update();
    EXPECT_TRUE(input.keyDown(ie::KeySpace));
    EXPECT_TRUE(input.heldNow().isHeld(ie::KeySpace));
}

TEST(ScriptedInputEngineTest, PressHoldAndReleaseFollowTheSnapshots) {
    ScriptedInputEngine input;
    input.step({ie::KeySpace});
    EXPECT_TRUE(input.keyTransition(ie::KeySpace, false, true)); // pressed
    EXPECT_FALSE(input.keyWasDown(ie::KeySpace));

    input.update(); // the same keys again: held, no fresh press
    EXPECT_TRUE(input.keyTransition(ie::KeySpace, true, true));
    EXPECT_FALSE(input.keyTransition(ie::KeySpace, false, true));

    input.step({});
    EXPECT_TRUE(input.keyTransition(ie::KeySpace, true, false)); // released
    EXPECT_FALSE(input.keyDown(ie::KeySpace));
}

TEST(ScriptedInputEngineTest, AnyScanCodeCanBeHeldButNoneOutOfRangeNorAnyButton) {
    ScriptedInputEngine input;
    input.step({ie::KeyEscape, 0, 255, 256, -1});
    input.update();
    EXPECT_TRUE(input.keyDown(ie::KeyEscape));
    EXPECT_TRUE(input.keyDown(0));
    EXPECT_TRUE(input.keyTransition(255, true, true));
    EXPECT_FALSE(input.keyDown(256));
    EXPECT_FALSE(input.keyDown(-1));
    EXPECT_FALSE(input.keyTransition(256, false, false));
    EXPECT_FALSE(input.keyTransition(-1, false, false));
    EXPECT_TRUE(input.keyTransition(ie::KeySpace, false, false));
    EXPECT_FALSE(input.buttonDown(0));
    EXPECT_TRUE(input.buttonTransition(0, false, false));
    EXPECT_FALSE(input.buttonTransition(0, false, true));
    EXPECT_FALSE(input.buttonTransition(4, false, false));
}

TEST(HeldKeysTest, SetReleaseAndCompare) {
    HeldKeys keys{ie::KeyS, ie::KeyRight};
    EXPECT_EQ(keys, HeldKeys{}.with(ie::KeyRight).with(ie::KeyS));
    keys.release(ie::KeyS);
    EXPECT_EQ(keys, HeldKeys{ie::KeyRight});
    EXPECT_NE(keys, HeldKeys{});
    keys.releaseAll();
    EXPECT_TRUE(keys.none());
    EXPECT_EQ(keys.with(300), HeldKeys{}) << "no scan code above 255";
}

// In the window replay the shell asks for the snapshots: each takes the next
// recorded frame, and after the last no key is held.
TEST(ScriptedInputEngineTest, PlaysRecordedFramesOneASnapshotThenHoldsNothing) {
    const std::vector<HeldKeys> frames = {{ie::KeySpace}, {ie::KeyLeft, ie::KeyS}, {}};
    ScriptedInputEngine input;
    input.hold({ie::KeyA}); // the script takes over from what was held
    input.playFrames(frames);
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        input.update();
        EXPECT_EQ(input.heldNow(), frames[frame]) << "frame " << frame + 1;
        EXPECT_EQ(input.snapshotsTaken(), long(frame) + 1);
    }
    EXPECT_TRUE(input.keyTransition(ie::KeyS, true, false));
    input.update();
    input.update();
    EXPECT_TRUE(input.heldNow().none());
    EXPECT_EQ(input.snapshotsTaken(), 5);
}

} // namespace
