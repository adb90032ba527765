/*
 * Feeds toolkit events to the engine core and checks what its queries answer frame by frame. An
 * event changes only the live state; update() takes that state as the new snapshot and keeps the
 * one before it. Key and button queries compare these two snapshots, so each test applies its
 * events, calls update() and only then asks. The mouse position also waits for update().
 */
#include "input/InputEngineCore.h"
#include "input/toolkitEvents.h"

#include <gtest/gtest.h>

namespace {

// Events carry toolkit key numbers while queries take scan codes, and the two must not be mixed: A
// goes in as 'a', which is 97, and is asked for as 30.
const int toolkitA = 'a';
const int toolkitShiftLeft = 0xffe1;
const int scanA = 30;
const int scanShiftLeft = 42;
const int eventLeave = 4; // the pointer left the window

// An engine fed with toolkit events as the window would hand them over.
struct Snapshots : ::testing::Test {
    ie::InputEngineCore engine;

    void press(int toolkitKey) { engine.applyEvent(ie::EventKeyDown, 0, 0, 0, toolkitKey); }
    void release(int toolkitKey) { engine.applyEvent(ie::EventKeyUp, 0, 0, 0, toolkitKey); }
    void push(int button) { engine.applyEvent(ie::EventPush, 0, 0, button, 0); }
    void releaseButton(int button) { engine.applyEvent(ie::EventRelease, 0, 0, button, 0); }
    // The two flags are the state wanted in the previous snapshot and in the latest one. The four
    // helpers cover the four combinations, so a key within range answers true to exactly one of
    // them.
    bool pressed(int key) { return engine.keyTransition(key, false, true); }
    bool held(int key) { return engine.keyTransition(key, true, true); }
    bool released(int key) { return engine.keyTransition(key, true, false); }
    bool untouched(int key) { return engine.keyTransition(key, false, false); }
};

TEST_F(Snapshots, StartWithEverythingUpAndTheMouseAtTheOrigin) {
    engine.update();
    for (int key = 0; key < 256; ++key)
        EXPECT_TRUE(untouched(key)) << key;
    for (int button = 0; button < 4; ++button)
        EXPECT_TRUE(engine.buttonTransition(button, false, false)) << button;
    EXPECT_EQ(engine.mouseX(), 0);
    EXPECT_EQ(engine.mouseY(), 0);
}

TEST_F(Snapshots, KeyHeldBeforeTheFirstSnapshotIsPressedInTheFirstFrame) {
    // No update() comes first on purpose. The snapshot before the first one counts as all up, so a
    // key already down reads as newly pressed, not as held.
    press(toolkitA);
    engine.update();
    EXPECT_TRUE(pressed(scanA));
    EXPECT_TRUE(engine.keyDown(scanA));
    EXPECT_FALSE(engine.keyWasDown(scanA));
}

TEST_F(Snapshots, PressHoldReleaseTakeOneFrameEach) {
    engine.update();
    press(toolkitA);
    engine.update();
    EXPECT_TRUE(pressed(scanA));
    // Key repeat sends more key-downs while the key is held: they change nothing.
    press(toolkitA);
    press(toolkitA);
    engine.update();
    EXPECT_TRUE(held(scanA));
    EXPECT_FALSE(pressed(scanA));
    press(toolkitA);
    engine.update();
    EXPECT_TRUE(held(scanA));
    release(toolkitA);
    engine.update();
    EXPECT_TRUE(released(scanA));
    EXPECT_TRUE(engine.keyWasDown(scanA));
    EXPECT_FALSE(engine.keyDown(scanA));
    // With no event in between, this update() moves the released state into the previous snapshot
    // too. A release therefore shows for one frame only.
    engine.update();
    EXPECT_TRUE(untouched(scanA));
}

// Both events fall on the live state between two updates, so the snapshots on either side show the
// key up. A tap shorter than a frame is lost, and the second update() checks that it does not turn
// up late.
TEST_F(Snapshots, PressAndReleaseBetweenTwoSnapshotsLeaveNoTrace) {
    engine.update();
    press(toolkitA);
    release(toolkitA);
    engine.update();
    EXPECT_TRUE(untouched(scanA));
    engine.update();
    EXPECT_TRUE(untouched(scanA));
}

// Shift must not change which key A is: it stays scan code 30 while Shift is down and stays held
// after Shift goes up.
TEST_F(Snapshots, ModifiersAreKeysOfTheirOwn) {
    press(toolkitShiftLeft);
    press(toolkitA);
    engine.update();
    EXPECT_TRUE(pressed(scanShiftLeft));
    EXPECT_TRUE(pressed(scanA));
    release(toolkitShiftLeft);
    engine.update();
    EXPECT_TRUE(released(scanShiftLeft));
    EXPECT_TRUE(held(scanA));
}

TEST_F(Snapshots, QueriesOutsideTheRangeAreFalse) {
    // Everything held, so that a query reading past the arrays would likely see a 1.
    for (int key = 0; key < 256; ++key)
        engine.liveKeys[key] = 1;
    for (int button = 0; button < 4; ++button)
        engine.liveButtons[button] = 1;
    // Two updates are needed to fill both snapshots with ones: the first sets the latest, the
    // second carries it into the previous. After one, keyWasDown would be false for any key and
    // prove nothing.
    engine.update();
    engine.update();
    // These would also catch an index cut down to a byte: 256 and -256 would become 0, 300 would
    // become 44 and -1 would become 255, all of them held here.
    const int keys[] = {256, 300, -1, -256, 1000000};
    for (int key : keys) {
        EXPECT_FALSE(engine.keyDown(key)) << key;
        EXPECT_FALSE(engine.keyWasDown(key)) << key;
        // Even the combination up and up must be false, so a key out of range is not "untouched"
        // either.
        for (bool wasDown : {false, true})
            for (bool isDown : {false, true})
                EXPECT_FALSE(engine.keyTransition(key, wasDown, isDown)) << key;
    }
    const int buttons[] = {4, 5, -1, 300};
    for (int button : buttons) {
        EXPECT_FALSE(engine.buttonDown(button)) << button;
        EXPECT_FALSE(engine.buttonWasDown(button)) << button;
        for (bool wasDown : {false, true})
            for (bool isDown : {false, true})
                EXPECT_FALSE(engine.buttonTransition(button, wasDown, isDown)) << button;
    }
    // The last valid indices still answer, so the range check does not cut off one too many.
    EXPECT_TRUE(engine.keyDown(255));
    EXPECT_TRUE(engine.buttonDown(3));
}

TEST_F(Snapshots, LeftAndRightButtonsAreZeroAndOneOthersIgnored) {
    struct Case {
        int toolkitButton;
        int index; // -1: ignored
    };
    const Case cases[] = {{1, 0}, {3, 1}, {2, -1}, {0, -1}, {4, -1}};
    for (const Case& c : cases) {
        ie::InputEngineCore fresh;
        // The rows share the fixture's engine, so each starts from a fresh state; otherwise a
        // release from the row before would still be in the snapshots.
        engine = fresh;
        engine.update();
        push(c.toolkitButton);
        engine.update();
        // All four indices are checked in each row. Toolkit button 3 must show at index 1 and
        // nowhere else, and for an ignored button the -1 matches no index, so every answer must be
        // false.
        for (int button = 0; button < 4; ++button)
            EXPECT_EQ(engine.buttonTransition(button, false, true), button == c.index)
                << "toolkit button " << c.toolkitButton << ", index " << button;
        releaseButton(c.toolkitButton);
        engine.update();
        for (int button = 0; button < 4; ++button)
            EXPECT_EQ(engine.buttonTransition(button, true, false), button == c.index)
                << "toolkit button " << c.toolkitButton << ", index " << button;
    }
}

TEST_F(Snapshots, MouseMovesOnlyOnMoveAndDragAndOnlyAtTheNextSnapshot) {
    struct Case {
        int event;
        bool moves;
    };
    const Case cases[] = {
        {ie::EventMove, true},     {ie::EventDrag, true},     {ie::EventPush, false},
        {ie::EventRelease, false}, {ie::EventKeyDown, false}, {eventLeave, false},
    };
    for (const Case& c : cases) {
        // Puts the mouse back at 10, 20 for every row, since a row that moves it leaves it at 300,
        // 400.
        engine.applyEvent(ie::EventMove, 10, 20, 0, 0);
        engine.update();
        // Every event carries the new position, so a row that expects no move shows that the
        // event's kind decides. Until the next update() the old position must still be read.
        engine.applyEvent(c.event, 300, 400, 1, toolkitA);
        EXPECT_EQ(engine.mouseX(), 10) << "event " << c.event;
        EXPECT_EQ(engine.mouseY(), 20) << "event " << c.event;
        engine.update();
        EXPECT_EQ(engine.mouseX(), c.moves ? 300 : 10) << "event " << c.event;
        EXPECT_EQ(engine.mouseY(), c.moves ? 400 : 20) << "event " << c.event;
    }
}

TEST_F(Snapshots, LosingFocusOrHidingReleasesEverythingHeld) {
    for (int event : {ie::EventUnfocus, ie::EventHide}) {
        press(toolkitA);
        press(toolkitShiftLeft);
        push(1);
        push(3);
        engine.update();
        // One event stands for four releases: no key-up or button release is sent, so the engine
        // has to clear its live state itself.
        engine.applyEvent(event, 0, 0, 0, 0);
        engine.update();
        EXPECT_TRUE(released(scanA)) << "event " << event;
        EXPECT_TRUE(released(scanShiftLeft)) << "event " << event;
        EXPECT_TRUE(engine.buttonTransition(0, true, false)) << "event " << event;
        EXPECT_TRUE(engine.buttonTransition(1, true, false)) << "event " << event;
        // Lets the releases pass out of the snapshots, so the second event starts with everything
        // untouched.
        engine.update();
    }
}

TEST_F(Snapshots, PointerLeavingTheWindowKeepsKeysHeld) {
    press(toolkitA);
    push(1);
    engine.update();
    engine.applyEvent(eventLeave, 0, 0, 0, 0);
    engine.update();
    EXPECT_TRUE(held(scanA));
    EXPECT_TRUE(engine.buttonTransition(0, true, true));
}

} // namespace
