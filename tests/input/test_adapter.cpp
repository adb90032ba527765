/*
 * Checks the layer that sits on top of an input engine: mouse positions are mapped from a chosen
 * window area onto a 640 x 480 range, while key and button queries are answered by the engine
 * below. Events go into the engine through applyEvent, an update turns them into a snapshot, and
 * the tests then read the adapter's fields and queries. The engine belongs to the fixture, so it
 * outlives the adapters that point to it.
 */
#include "input/InputEngineCore.h"
#include "input/ZInputEngineAdapter.h"
#include "input/toolkitEvents.h"

#include <gtest/gtest.h>

namespace {

// The adapter around a real engine, the window mouse moved by move events.
struct Adapter : ::testing::Test {
    ie::InputEngineCore inner;

    void moveMouse(int x, int y) { inner.applyEvent(ie::EventMove, x, y, 0, 0); }
};

TEST_F(Adapter, StartsAtTheInnerPositionWithAnEmptyArea) {
    moveMouse(30, 40);
    // The adapter starts from the position it finds, so the move is put into the engine's snapshot
    // before the adapter is built.
    inner.update();
    ie::ZInputEngineAdapter adapter(&inner);
    EXPECT_EQ(adapter.inner, &inner);
    EXPECT_EQ(adapter.areaX, 0);
    EXPECT_EQ(adapter.areaY, 0);
    EXPECT_EQ(adapter.areaWidth, 0);
    EXPECT_EQ(adapter.areaHeight, 0);
    EXPECT_EQ(adapter.virtualX, 30);
    EXPECT_EQ(adapter.virtualY, 40);
    EXPECT_EQ(adapter.lastX, 30);
    EXPECT_EQ(adapter.lastY, 40);
}

TEST_F(Adapter, ResetTakesTheWholeWindowAndTheInnerPositionAgain) {
    ie::ZInputEngineAdapter adapter(&inner);
    adapter.areaX = 7;
    adapter.areaWidth = 100;
    // A stale value that the reset has to replace: the position must come out as 12, not 999.
    adapter.virtualX = 999;
    moveMouse(12, 34);
    // Only the engine is updated here, so the reset itself has to fetch (12, 34) from it.
    inner.update();
    adapter.resetArea(0, 0, 640, 480);
    EXPECT_EQ(adapter.areaX, 0);
    EXPECT_EQ(adapter.areaY, 0);
    EXPECT_EQ(adapter.areaWidth, 640);
    EXPECT_EQ(adapter.areaHeight, 480);
    EXPECT_EQ(adapter.virtualX, 12);
    EXPECT_EQ(adapter.virtualY, 34);
    EXPECT_EQ(adapter.lastX, 12);
    EXPECT_EQ(adapter.lastY, 34);
    EXPECT_EQ(adapter.mouseX(), 12);
    EXPECT_EQ(adapter.mouseY(), 34);
}

TEST_F(Adapter, UpdateSnapshotsTheInnerEngineAndFollowsItsMouse) {
    moveMouse(100, 200);
    inner.update();
    ie::ZInputEngineAdapter adapter(&inner);
    adapter.resetArea(0, 0, 640, 480);
    moveMouse(90, 215);
    inner.applyEvent(ie::EventKeyDown, 0, 0, 0, 'a');
    adapter.update();
    // Nothing but adapter.update() ran since the key event, so this press shows that it took the
    // engine's snapshot as well. Scan code 30 is A.
    EXPECT_TRUE(adapter.keyTransition(30, false, true));
    EXPECT_EQ(adapter.virtualX, 90);
    EXPECT_EQ(adapter.virtualY, 215);
    EXPECT_EQ(adapter.lastX, 90);
    EXPECT_EQ(adapter.lastY, 215);
}

TEST_F(Adapter, WholeWindowAreaGivesTheWindowXForEveryX) {
    ie::ZInputEngineAdapter adapter(&inner);
    adapter.resetArea(0, 0, 640, 480);
    for (int x = 0; x < 640; ++x) {
        moveMouse(x, 0);
        adapter.update();
        ASSERT_EQ(adapter.mouseX(), x);
    }
}

TEST_F(Adapter, WholeWindowAreaGivesTheWindowYButForFourRoundedDown) {
    ie::ZInputEngineAdapter adapter(&inner);
    adapter.resetArea(0, 0, 640, 480);
    for (int y = 0; y < 480; ++y) {
        // The quotient and the product round in double; truncation then loses
        // a pixel at exactly these heights.
        bool roundedDown = y == 123 || y == 245 || y == 246 || y == 247;
        // At 123, for example, the height comes out just below 123 and is cut to 122.
        moveMouse(0, y);
        adapter.update();
        ASSERT_EQ(adapter.mouseY(), roundedDown ? y - 1 : y) << "y " << y;
    }
}

TEST_F(Adapter, ScalesFromTheAreaAndGoesNegativeOutsideIt) {
    struct Case {
        int x, y;                 // window position
        int expectedX, expectedY; // on the 640 x 480 range
    };
    // An area of 320 x 240 at (100, 40): every window pixel counts twice.
    const Case cases[] = {
        {100, 40, 0, 0},     {260, 160, 320, 240}, {420, 280, 640, 480},
        {50, 20, -100, -40}, {0, 0, -200, -80},    {99, 39, -2, -2},
    };
    ie::ZInputEngineAdapter adapter(&inner);
    adapter.resetArea(100, 40, 320, 240);
    for (const Case& c : cases) {
        // For (50, 20) the result is (50 - 100) * 640 / 320 = -100 and (20 - 40) * 480 / 240 =
        // -40: nothing is clamped to the area.
        moveMouse(c.x, c.y);
        adapter.update();
        EXPECT_EQ(adapter.mouseX(), c.expectedX) << "x " << c.x;
        EXPECT_EQ(adapter.mouseY(), c.expectedY) << "y " << c.y;
    }
}

TEST_F(Adapter, KeyAndButtonQueriesAreTheInnerEnginesAnswers) {
    ie::ZInputEngineAdapter adapter(&inner);
    // Some keys and buttons pressed, held and released over three snapshots.
    inner.applyEvent(ie::EventKeyDown, 0, 0, 0, 'a');
    inner.applyEvent(ie::EventKeyDown, 0, 0, 0, 's');
    inner.applyEvent(ie::EventPush, 0, 0, 1, 0);
    adapter.update();
    inner.applyEvent(ie::EventKeyUp, 0, 0, 0, 'a');
    inner.applyEvent(ie::EventKeyDown, 0, 0, 0, ' ');
    inner.applyEvent(ie::EventPush, 0, 0, 3, 0);
    // In this second snapshot A has just come up, S and the first button are held, and Space and
    // the second button are new.
    adapter.update();
    // The range runs past both ends of the scan codes 0 to 255, so the two must also agree on
    // numbers that are no key.
    for (int key = -2; key < 260; ++key) {
        ASSERT_EQ(adapter.keyDown(key), inner.keyDown(key)) << key;
        ASSERT_EQ(adapter.keyWasDown(key), inner.keyWasDown(key)) << key;
        for (bool wasDown : {false, true})
            for (bool isDown : {false, true})
                ASSERT_EQ(adapter.keyTransition(key, wasDown, isDown),
                          inner.keyTransition(key, wasDown, isDown))
                    << key << " " << wasDown << " " << isDown;
    }
    for (int button = -1; button < 6; ++button) {
        ASSERT_EQ(adapter.buttonDown(button), inner.buttonDown(button)) << button;
        ASSERT_EQ(adapter.buttonWasDown(button), inner.buttonWasDown(button)) << button;
        for (bool wasDown : {false, true})
            for (bool isDown : {false, true})
                ASSERT_EQ(adapter.buttonTransition(button, wasDown, isDown),
                          inner.buttonTransition(button, wasDown, isDown))
                    << button << " " << wasDown << " " << isDown;
    }
    // The states above really differ, so a wrong forwarding would show.
    EXPECT_TRUE(adapter.keyTransition(30, true, false));
    EXPECT_TRUE(adapter.keyTransition(31, true, true));
    EXPECT_TRUE(adapter.keyTransition(57, false, true));
    // Toolkit button 1 has index 0 in these queries, and toolkit button 3 has index 1.
    EXPECT_TRUE(adapter.buttonTransition(0, true, true));
    EXPECT_TRUE(adapter.buttonTransition(1, false, true));
}

} // namespace
