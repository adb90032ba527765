/*
 * Plays whole frames through runFrame and checks what they draw and whether play goes on. The
 * tests set fields of the fixture's game, feed it one key snapshot per frame, then read the
 * recorded texts, quads and order of calls together with the game's state. A key counts as a fresh
 * press when the snapshot before did not hold it, so the tests step the input beforehand or put in
 * an empty frame to decide which kind of press a frame sees.
 */
#include "tests/support/PlayFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int Space = ie::KeySpace;

const std::vector<std::string> titleLines = {
    "DRENCHWICK!",
    "by the Drenchwick team, 2026",
    "specially for Quillfest32",
    "HOW TO PLAY",
    "Come to hydrant and hold A.",
    "After mounting fire hose",
    "you will be able shot by water jets!",
    "Press S to do that.",
    "Press A again to unmount the hose.",
    "Kill as many zombies as you can!",
    "Collect bonuses to raise your abilities!",
    "Be careful!",
    "Your fire hose has limited lenght.",
    "Also every hydrant has",
    "limited amount of water.",
    "GOOD LUCK!",
    "press SPACE to start!",
};

using Frame = PlayFixture;

// Gives the position of the first call equal to the text, or -1 when there is none. Callers rule
// out -1 before they compare positions, or a missing call would pass as the earliest one.
int indexOfCall(const std::vector<std::string>& calls, const std::string& call) {
    const auto found = std::find(calls.begin(), calls.end(), call);
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
}

} // namespace

TEST_F(Frame, TheTitleShowsItsLinesAndWaitsForAFreshSpace) {
    const int clockBefore = zombieClock;
    // Puts SPACE down before the first frame, so none of the 40 frames sees it newly pressed.
    input.step({Space});
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_TRUE(runFrame({Space})) << "SPACE held from before";
    EXPECT_TRUE(game.showTitle);
    // The title is expected once after 40 frames, so this relies on the record covering the latest
    // frame alone.
    EXPECT_EQ(graphics.textLines(), titleLines);
    EXPECT_TRUE(graphics.quads.empty());
    for (const RecordingGraphicEngine::DrawnText& line : graphics.texts) {
        EXPECT_EQ(line.x, 160.0f);
        EXPECT_EQ(line.g, 1.0f);
        EXPECT_EQ(line.a, 0.94f);
    }
    EXPECT_EQ(graphics.texts.front().y, 20.0f);
    EXPECT_EQ(graphics.texts[1].y, 35.0f);
    EXPECT_EQ(graphics.texts.back().y, 220.0f);
    EXPECT_EQ(zombieClock, clockBefore) << "no play on the title screen";
    EXPECT_TRUE(game.zombies.empty());

    EXPECT_TRUE(runFrame({}));
    EXPECT_TRUE(runFrame({Space}));
    EXPECT_FALSE(game.showTitle);
    EXPECT_EQ(graphics.textLines(), titleLines) << "the frame of the press still shows the title";

    // SPACE is still down here, which no longer matters: the title flag is cleared, and the HUD
    // appears for the first time.
    EXPECT_TRUE(runFrame({Space}));
    EXPECT_FALSE(graphics.hasText("DRENCHWICK!"));
    EXPECT_TRUE(graphics.hasText("score 0"));
    EXPECT_TRUE(graphics.hasText("jet power 4"));
}

TEST_F(Frame, AFinishedGameRestartsOnAFreshSpace) {
    game.showTitle = false;
    game.gameOver = true;
    game.playerHp = 0;
    input.step({Space});
    EXPECT_TRUE(runFrame({Space})) << "SPACE held from before";
    EXPECT_TRUE(graphics.hasText("GAME OVER!"));
    EXPECT_TRUE(graphics.hasText("hose len 50"));
    EXPECT_TRUE(runFrame({}));
    // A false result asks for the restart. Drawing stops at the restart prompt in that frame, so
    // the hose and jet lines are missing from it.
    EXPECT_FALSE(runFrame({Space}));
    const std::vector<std::string> lines = graphics.textLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "press SPACE to restart!");
    EXPECT_FALSE(graphics.hasText("hose len 50"));
    EXPECT_FALSE(graphics.hasText("jet power 4"));

    // The window replaces the finished game; the new one waits on its title.
    game = Game();
    // The input outlives the replaced game and still has SPACE held, so the new title sees no
    // fresh press.
    EXPECT_TRUE(runFrame({Space}));
    EXPECT_TRUE(game.showTitle) << "the SPACE of the restart does not start the new game";
    EXPECT_EQ(graphics.textLines(), titleLines);
    EXPECT_TRUE(runFrame({}));
    EXPECT_TRUE(runFrame({Space}));
    EXPECT_FALSE(game.showTitle);
}

TEST_F(Frame, IndicatorsAndTheHudAreDrawnOverTheScene) {
    game.showTitle = false;
    game.playerX = 100;
    game.playerY = 108; // in reach of the hydrant at (100, 100)
    ASSERT_TRUE(runFrame({}));
    const std::vector<std::string>& calls = graphics.calls;
    const int scene = indexOfCall(calls, "texture 6");
    const int prompt = indexOfCall(calls, "text hold A");
    // No hose is mounted, so no water gauge uses the system image earlier and the first such call
    // belongs to the HUD.
    const int hud = indexOfCall(calls, "texture 5");
    ASSERT_NE(scene, -1);
    ASSERT_NE(prompt, -1);
    ASSERT_NE(hud, -1);
    EXPECT_LT(scene, prompt);
    EXPECT_LT(prompt, hud);
    EXPECT_EQ(calls.back(), "text jet power 4");
}

TEST_F(Frame, HoldingAThroughFramesMountsTheHoseAndShowsTheWaterGauge) {
    game.showTitle = false;
    game.playerX = 100;
    game.playerY = 108;
    // Progress grows by 1 a frame at the starting speed, so the mount falls exactly on the last of
    // these frames.
    for (int frame = 0; frame < 100; ++frame)
        ASSERT_TRUE(runFrame({ie::KeyA}));
    EXPECT_EQ(game.mountedHydrant, 0);
    ASSERT_TRUE(runFrame({}));
    // The scene's fireman wears the hose, and the gauge sits above the hydrant.
    bool gaugeDrawn = false;
    bool firemanWithHose = false;
    for (const RecordingGraphicEngine::DrawnQuad& drawn : graphics.quads) {
        firemanWithHose = firemanWithHose ||
                          (drawn.texture == ge::SpriteSlot && drawn.quad.vertices[0].u == 0.0f &&
                           drawn.quad.vertices[0].v == 0.125f);
        // The gauge's corner is the hydrant's (100, 100) less 11 and 30, with the camera still at
        // 0.
        gaugeDrawn =
            gaugeDrawn || (drawn.texture == ge::SystemSlot && drawn.quad.vertices[0].x == 89.0f &&
                           drawn.quad.vertices[0].y == 70.0f);
    }
    EXPECT_TRUE(firemanWithHose);
    EXPECT_TRUE(gaugeDrawn);
    EXPECT_FALSE(graphics.hasText("hold A"));
}
