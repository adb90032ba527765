/*
 * Checks how held keys move, turn and animate the player and how the camera follows. walk feeds
 * one key snapshot and runs a frame's movement steps in their order, from movePlayer to
 * animatePlayer, which gives the pose. The steps share the Game's player position, cameraX,
 * walkCounter and walkPhase, so the order counts: the tether, the walking band and the camera work
 * on the position the keys have just produced.
 */
#include "tests/support/PlayFixture.h"

#include <vector>

namespace {

const int Down = ie::KeyDown;
const int Right = ie::KeyRight;
const int Up = ie::KeyUp;
const int Left = ie::KeyLeft;

// The movement steps of a frame in the frame's order, on a street without
// hydrants so that only the obstacles a test places are in the way.
class Movement : public PlayFixture {
protected:
    Movement() { game.hydrants.clear(); }

    // Returns the walking pose that frame shows.
    int walk(Keys keys) {
        nextSnapshot(std::move(keys));
        // stopWalking needs this result later in the same frame, after the position and the camera
        // are settled.
        const bool walkingFrame = movePlayer(game);
        tetherPlayer(game);
        clampPlayerY(game);
        scrollCamera(game);
        stopWalking(game, walkingFrame);
        return animatePlayer(game);
    }
};

} // namespace

TEST_F(Movement, HeldKeysCombineAxisByAxis) {
    struct Case {
        const char* name;
        Keys keys;
        float x, y;
        int direction, facingLeft;
    };
    // The player starts at (160, 120). Opposite keys undo each other's step, yet the turn remains:
    // left and right together end with direction 3 and facing left, so left has the last word.
    const Case cases[] = {
        {"down and right move diagonally", {Down, Right}, 161, 121, 1, 0},
        {"left and right cancel, facing left", {Left, Right}, 160, 120, 3, 1},
        {"up and down cancel, facing kept", {Up, Down}, 160, 120, 2, 0},
        {"up alone", {Up}, 160, 119, 2, 0},
    };
    for (const Case& c : cases) {
        // A new Game brings its own hydrants back, and the fixture's constructor does not run
        // again, so they are cleared once more.
        game = Game();
        game.hydrants.clear();
        walk(c.keys);
        EXPECT_EQ(game.playerX, c.x) << c.name;
        EXPECT_EQ(game.playerY, c.y) << c.name;
        EXPECT_EQ(game.direction, c.direction) << c.name;
        EXPECT_EQ(game.facingLeft, c.facingLeft) << c.name;
    }
}

TEST_F(Movement, StepsAreScaledByTheSpeed) {
    game.playerSpeed = 1.4f;
    walk({Down, Right});
    // Repeats the float addition of the step, since the literal 161.4f need not have the same
    // bits. Each axis gets the full 1.4, also on a diagonal.
    EXPECT_EQ(game.playerX, 160.0f + 1.4f);
    EXPECT_EQ(game.playerY, 120.0f + 1.4f);
}

TEST_F(Movement, ABlockedAxisStillSlidesAlongTheOther) {
    // A step right to 161 would bring the hydrant to 8 pixels, which still blocks; the step down
    // leaves it 9 away and goes through.
    game.hydrants.push_back({169, 120, 0, 1000});
    walk({Down, Right});
    EXPECT_EQ(game.playerX, 160.0f);
    EXPECT_EQ(game.playerY, 121.0f);
}

TEST_F(Movement, WalkingIntoAHydrantTurnsAndAnimatesOnTheSpot) {
    game.hydrants.push_back({169, 120, 0, 1000});
    game.facingLeft = 1;
    std::vector<int> poses;
    for (int frame = 0; frame < 4; ++frame)
        poses.push_back(walk({Right}));
    EXPECT_EQ(game.playerX, 160.0f);
    EXPECT_EQ(game.playerY, 120.0f);
    EXPECT_EQ(game.facingLeft, 0);
    EXPECT_EQ(game.direction, 1);
    // The poses match the first four of an unblocked walk, so the animation does not depend on the
    // step succeeding.
    EXPECT_EQ(poses, (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(Movement, WalkingStepsLastEightFramesAndAlternateTheLegs) {
    std::vector<int> poses;
    for (int frame = 0; frame < 18; ++frame)
        poses.push_back(walk({Right}));
    // After two opening frames a leg pose, 2 or 0, lasts four frames and pose 1 the next four.
    EXPECT_EQ(poses, (std::vector<int>{1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}));
    // Eighteen frames hold two full steps of eight and the start of a third, so the phase has
    // changed twice and is back at 1.
    EXPECT_EQ(game.walkPhase, 1);
    EXPECT_EQ(game.playerX, 178.0f);
}

TEST_F(Movement, OnlyReleasingTheLastKeyEndsTheStep) {
    walk({Right, Down});
    walk({Right, Down});
    // The counter runs down from 8 by one a frame, so two frames leave 6.
    EXPECT_EQ(game.walkCounter, 6);
    walk({Right});
    EXPECT_EQ(game.walkCounter, 5) << "another key still held";
    EXPECT_EQ(walk({}), 1);
    EXPECT_EQ(game.walkCounter, 0) << "last key released";
    EXPECT_EQ(game.walkPhase, 1) << "a step cut short keeps its leg";
    EXPECT_EQ(walk({Right}), 1);
    walk({Right});
    EXPECT_EQ(walk({Right}), 2) << "the next walk starts on the same leg";
}

TEST_F(Movement, AfterTheGameIsOverKeysNeitherMoveNorTurnButReleasesStillStop) {
    walk({Right});
    game.gameOver = true;
    // movePlayer is called on its own to see its result; the other steps wait for the empty walk
    // below.
    nextSnapshot({Left});
    EXPECT_FALSE(movePlayer(game));
    EXPECT_EQ(game.playerX, 161.0f);
    EXPECT_EQ(game.facingLeft, 0);
    EXPECT_EQ(game.direction, 1);
    EXPECT_GT(game.walkCounter, 0);
    walk({});
    EXPECT_EQ(game.walkCounter, 0);
}

TEST_F(Movement, TheWalkingBandHoldsThePlayer) {
    game.playerY = 40;
    walk({Up});
    EXPECT_EQ(game.playerY, 40.0f);
    game.playerY = 220;
    walk({Down});
    EXPECT_EQ(game.playerY, 220.0f);
    // A refused step would leave 40.5. Ending on 40 shows that the bound is applied after the
    // move.
    game.playerY = 40.5f;
    walk({Up});
    EXPECT_EQ(game.playerY, 40.0f);
}

TEST_F(Movement, TheLeftEdgePushesThePlayer) {
    game.cameraX = 100;
    game.playerX = 104;
    walk({Left});
    // The step to 103 is undone, because the player is kept at least 4 pixels right of the camera:
    // 100 + 4 = 104.
    EXPECT_EQ(game.playerX, 104.0f);
    EXPECT_EQ(game.cameraX, 100);
    // The push ignores obstacles.
    game.playerX = 90;
    Zombie zombie;
    // One pixel from the pushed player's new place, this zombie would block an ordinary step
    // there.
    zombie.x = 105;
    zombie.y = game.playerY;
    game.zombies.push_back(zombie);
    walk({});
    EXPECT_EQ(game.playerX, 104.0f);
}

TEST_F(Movement, TheCameraFollowsOncePastTheThreshold) {
    int firstScrollFrame = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        walk({Right});
        if (game.cameraX > 0 && firstScrollFrame == 0) {
            firstScrollFrame = frame;
            EXPECT_EQ(game.playerX, 251.0f);
        }
    }
    // 160 + 91 = 251 is the first x more than 250 past the camera. From then on the camera gains 1
    // a frame and reaches 10 in frame 100.
    EXPECT_EQ(firstScrollFrame, 91);
    EXPECT_EQ(game.playerX, 260.0f);
    EXPECT_EQ(game.cameraX, 10);
}

TEST_F(Movement, AFasterPlayerOutrunsTheCamera) {
    game.playerSpeed = 1.4f;
    int previousCameraX = game.cameraX;
    int frames = 0;
    // The player gains about 0.4 a frame on the camera; the limit of 2000 ends the loop if he
    // never gets away.
    while (game.playerX <= static_cast<float>(game.cameraX + 320) && frames < 2000) {
        walk({Right});
        ++frames;
        EXPECT_LE(game.cameraX - previousCameraX, 1);
        EXPECT_GE(game.cameraX, previousCameraX);
        previousCameraX = game.cameraX;
    }
    EXPECT_GT(game.playerX, static_cast<float>(game.cameraX + 320)) << "after " << frames;
}
