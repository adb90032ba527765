/*
 * Drives handleHose and tetherPlayer step by step through the life of the hose. Within reach of a
 * hydrant, holding A gathers mountProgress until the hose is mounted, and a fresh press of A takes
 * it off again. Each hoseFrame feeds one key snapshot before it runs handleHose, so a result
 * depends on the keys of the frame before as well. mountedHydrant holds the index of the hydrant
 * in use, or -1 for none, and tetherPlayer uses it to keep the player within hoseLength of that
 * hydrant.
 */
#include "tests/support/PlayFixture.h"

namespace {

const int A = ie::KeyA;

// One hydrant at (100, 100) with the player standing 8 below it, within reach.
class Hose : public PlayFixture {
protected:
    Hose() {
        game.hydrants.clear();
        game.hydrants.push_back({100, 100, 0, 1000});
        game.playerX = 100;
        game.playerY = 108;
    }

    void hoseFrame(Keys keys) {
        nextSnapshot(std::move(keys));
        handleHose(game);
    }

    // Holds A until the hose is mounted; returns the frame of the mount, or 0.
    int holdAUntilMounted(int maxFrames) {
        // Frames count from 1, which leaves 0 free to mean that no mount came in time.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            hoseFrame({A});
            if (game.mountedHydrant != -1)
                return frame;
        }
        return 0;
    }

    bool promptShown() const { return graphics.hasText("hold A"); }
    // The mount bar is two quads; the second is the fill.
    bool barShown() const { return graphics.quads.size() == 2; }
    // at() throws when no second quad was drawn, so the tests assert barShown() before they ask
    // for the width.
    float barFill() const {
        const ge::Quad& fill = graphics.quads.at(1).quad;
        return fill.vertices[1].x - fill.vertices[0].x;
    }
};

} // namespace

TEST_F(Hose, MountingTakesAHundredProgressOfUnbrokenHolding) {
    struct Case {
        float mountSpeed;
        int mountFrame;
    };
    // At speed 1.2 the progress is 99.6 after 83 frames and 100.8 after 84, so the 84th mounts.
    for (const Case& c : {Case{1.0f, 100}, Case{1.2f, 84}}) {
        game.mountedHydrant = -1;
        game.hydrants[0].mountProgress = 0;
        game.mountSpeed = c.mountSpeed;
        // Releases the A still held from the case before, so that each count begins with a fresh
        // press.
        hoseFrame({});
        EXPECT_EQ(holdAUntilMounted(200), c.mountFrame) << "mountSpeed " << c.mountSpeed;
        EXPECT_EQ(game.mountedHydrant, 0);
        EXPECT_EQ(game.hydrants[0].mountProgress, 0.0f);
        ASSERT_TRUE(barShown()) << "the bar shows in the frame of the mount, empty";
        EXPECT_EQ(barFill(), 0.0f);
        EXPECT_FALSE(promptShown());
    }
}

TEST_F(Hose, TheBarGrowsWhileAIsHeldAndThePromptShowsOtherwise) {
    hoseFrame({});
    EXPECT_TRUE(promptShown());
    EXPECT_FALSE(barShown());
    for (int frame = 0; frame < 50; ++frame)
        hoseFrame({A});
    EXPECT_EQ(game.hydrants[0].mountProgress, 50.0f);
    ASSERT_TRUE(barShown());
    // Progress 50 of 100 fills 10 pixels, half of the full 20.
    EXPECT_EQ(barFill(), 10.0f);
    EXPECT_FALSE(promptShown());
}

TEST_F(Hose, ReleasingABeforeTheMountResetsTheProgress) {
    for (int frame = 0; frame < 98; ++frame)
        hoseFrame({A});
    hoseFrame({}); // the 99th frame
    EXPECT_EQ(game.hydrants[0].mountProgress, 0.0f);
    EXPECT_EQ(game.mountedHydrant, -1);
    EXPECT_FALSE(promptShown()) << "no prompt in the frame of the release";
    EXPECT_FALSE(barShown());
    hoseFrame({});
    EXPECT_TRUE(promptShown()) << "the prompt is back in the next frame";
    EXPECT_EQ(holdAUntilMounted(200), 100) << "the next mount starts from scratch";
}

TEST_F(Hose, SteppingAwayResetsTheProgress) {
    for (int frame = 0; frame < 50; ++frame)
        hoseFrame({A});
    // Half a pixel beyond the reach of 8 is enough to lose the progress, although A stays held.
    game.playerY = 108.5f;
    hoseFrame({A});
    EXPECT_EQ(game.hydrants[0].mountProgress, 0.0f);
    EXPECT_FALSE(promptShown());
    EXPECT_FALSE(barShown());
    game.playerY = 108;
    // Back in reach the progress starts again at once; A need not be released first.
    hoseFrame({A});
    EXPECT_EQ(game.hydrants[0].mountProgress, 1.0f);
}

TEST_F(Hose, ReachIsEightPixelsPerAxisBoundIncluded) {
    struct Case {
        float dx, dy;
        bool inReach;
    };
    // The axes are compared separately, so the corner (-8, 8) is in reach though it lies about
    // 11.3 pixels away.
    const Case cases[] = {
        {-8, 8, true}, {8, -8, true}, {0, 0, true}, {-8.5f, 8, false}, {0, 8.5f, false},
    };
    for (const Case& c : cases) {
        game.playerX = 100 + c.dx;
        game.playerY = 100 + c.dy;
        hoseFrame({});
        EXPECT_EQ(promptShown(), c.inReach) << c.dx << ", " << c.dy;
    }
}

TEST_F(Hose, ThePromptSitsAboveTheHydrantInWhite) {
    // Text is placed relative to the camera: 100 - 40 = 60 across, and 30 above the hydrant's y of
    // 100.
    game.cameraX = 40;
    hoseFrame({});
    ASSERT_EQ(graphics.texts.size(), 1u);
    const RecordingGraphicEngine::DrawnText& prompt = graphics.texts[0];
    EXPECT_EQ(prompt.x, 60.0f);
    EXPECT_EQ(prompt.y, 70.0f);
    EXPECT_EQ(prompt.r, 1.0f);
    EXPECT_EQ(prompt.g, 1.0f);
    EXPECT_EQ(prompt.b, 1.0f);
    EXPECT_EQ(prompt.a, 0.94f);
}

TEST_F(Hose, EveryHydrantInReachIsWorkedEvenAfterAMountInThePass) {
    // The player at y 108 stands 8 below the first hydrant and 4 above this one, so both are in
    // reach.
    game.hydrants.push_back({100, 112, 0, 1000});
    // From 98 the first hydrant mounts in the second frame, the same pass in which the other must
    // still gain its second step.
    game.hydrants[0].mountProgress = 98;
    hoseFrame({A});
    hoseFrame({A});
    EXPECT_EQ(game.mountedHydrant, 0);
    EXPECT_EQ(game.hydrants[1].mountProgress, 2.0f);
}

TEST_F(Hose, UnmountingNeedsAFreshPress) {
    ASSERT_EQ(holdAUntilMounted(200), 100);
    for (int frame = 0; frame < 10; ++frame)
        hoseFrame({A});
    EXPECT_EQ(game.mountedHydrant, 0) << "A still held from the mount";
    hoseFrame({});
    EXPECT_EQ(game.mountedHydrant, 0);
    EXPECT_TRUE(graphics.texts.empty() && graphics.quads.empty()) << "nothing shows while mounted";
    hoseFrame({A});
    EXPECT_EQ(game.mountedHydrant, -1);
    hoseFrame({A});
    EXPECT_EQ(game.hydrants[0].mountProgress, 1.0f) << "a new mount starts in the next frame";
}

TEST_F(Hose, AfterTheGameIsOverAUnmountsButNeverMounts) {
    ASSERT_EQ(holdAUntilMounted(200), 100);
    hoseFrame({});
    game.gameOver = true;
    hoseFrame({A});
    EXPECT_EQ(game.mountedHydrant, -1);
    // In play 100 held frames would mount the hose; here the prompt keeps showing in place of the
    // bar.
    for (int frame = 0; frame < 150; ++frame) {
        hoseFrame({A});
        ASSERT_TRUE(promptShown());
        ASSERT_FALSE(barShown());
    }
    EXPECT_EQ(game.mountedHydrant, -1);
    EXPECT_EQ(game.hydrants[0].mountProgress, 0.0f);
}

TEST_F(Hose, TheTetherPullsThePlayerBackOntoTheCircle) {
    struct Case {
        float x, y, expectedX, expectedY;
    };
    // Offsets are taken from the hydrant at (100, 100) with the starting length of 50. The point
    // (160, 180) is off by (60, 80), a distance of 100, so the offset is halved to (30, 40).
    const Case cases[] = {
        {151, 100, 150, 100}, // one pixel too far, straight right
        {150, 100, 150, 100}, // exactly the hose's length
        {130, 140, 130, 140}, // exactly the length on a diagonal
        {160, 180, 130, 140}, // twice the length on the same diagonal
        {100, 40, 100, 50},   // straight up
    };
    game.mountedHydrant = 0;
    for (const Case& c : cases) {
        game.playerX = c.x;
        game.playerY = c.y;
        tetherPlayer(game);
        EXPECT_EQ(game.playerX, c.expectedX) << c.x << ", " << c.y;
        EXPECT_EQ(game.playerY, c.expectedY) << c.x << ", " << c.y;
    }
    game.mountedHydrant = -1;
    game.playerX = 300;
    tetherPlayer(game);
    EXPECT_EQ(game.playerX, 300.0f) << "no hose, no tether";
}

TEST_F(Hose, TheTetherFollowsTheHoseLength) {
    game.mountedHydrant = 0;
    game.hoseLength = 60;
    // The player is 65 out. A tether fixed at the starting length would put him at 150 instead of
    // 160.
    game.playerX = 165;
    game.playerY = 100;
    tetherPlayer(game);
    EXPECT_EQ(game.playerX, 160.0f);
}
