/*
 * Calls drawHud, drawWaterGauge and drawMountBar on a prepared Game and checks the recorded texts
 * and quads. drawHud writes the status lines, puts a timed message or the game-over lines between
 * them, and counts the message timer down. Its result is true to go on and false when a fresh
 * SPACE asks to restart a finished game. The gauge and the bar are both a dark back quad followed
 * by a light fill whose width shows the amount.
 */
#include "tests/support/PlayFixture.h"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// In these colours the lowest byte is blue and the one above it green: 0xFF19197F has 0x7F in
// blue, 0xFF197F19 has it in green.
const std::uint32_t darkBlue = 0xFF19197Fu;
const std::uint32_t lightBlue = 0xFF7F7FFFu;
const std::uint32_t darkGreen = 0xFF197F19u;
const std::uint32_t lightGreen = 0xFF7FFF7Fu;

class Hud : public PlayFixture {
protected:
    Hud() { game.showTitle = false; }

    // The snapshot advances first, because drawHud judges SPACE against the frame before.
    bool hudFrame(Keys keys) {
        nextSnapshot(std::move(keys));
        return drawHud(game);
    }
};

// The tests rely on vertex 0 being the top-left corner, vertex 1 lying on the right side and
// vertex 3 being the bottom-right corner.
float quadWidth(const ge::Quad& quad) {
    return quad.vertices[1].x - quad.vertices[0].x;
}

} // namespace

TEST_F(Hud, StartingValuesInGreenAtTheirPlaces) {
    EXPECT_TRUE(hudFrame({}));
    const Lines expected = {"score 0", "distance 0", "HP 100%", "hose len 50", "jet power 4"};
    EXPECT_EQ(graphics.textLines(), expected);
    // One x, y pair for each expected line in drawing order; 160 is the middle of the 320 pixel
    // wide playfield.
    const float places[5][2] = {{50, 0}, {50, 10}, {160, 10}, {270, 0}, {270, 10}};
    for (std::size_t i = 0; i < graphics.texts.size(); ++i) {
        const RecordingGraphicEngine::DrawnText& text = graphics.texts[i];
        EXPECT_EQ(text.x, places[i][0]) << text.text;
        EXPECT_EQ(text.y, places[i][1]) << text.text;
        EXPECT_EQ(text.r, 0.0f);
        EXPECT_EQ(text.g, 1.0f);
        EXPECT_EQ(text.b, 0.0f);
        EXPECT_EQ(text.a, 0.94f);
    }
}

TEST_F(Hud, TwoUntintedPanelsFromTheSystemImageComeFirst) {
    hudFrame({});
    ASSERT_EQ(graphics.quads.size(), 2u);
    EXPECT_EQ(graphics.calls.front(), "texture 5");
    // The lower panel ends at 226 + 14 = 240, the bottom of the playfield.
    const float panels[2][2] = {{0, 30}, {226, 14}}; // top, height
    for (int i = 0; i < 2; ++i) {
        const ge::Quad& quad = graphics.quads[i].quad;
        EXPECT_EQ(graphics.quads[i].texture, ge::SystemSlot);
        EXPECT_EQ(quad.vertices[0].x, 0.0f);
        EXPECT_EQ(quad.vertices[0].y, panels[i][0]);
        EXPECT_EQ(quad.vertices[3].x, 320.0f);
        EXPECT_EQ(quad.vertices[3].y, panels[i][0] + panels[i][1]);
        EXPECT_EQ(quad.vertices[0].u, 0.0f);
        EXPECT_EQ(quad.vertices[3].u, 0.25f);
        EXPECT_EQ(quad.vertices[3].v, 0.25f);
        EXPECT_EQ(quad.vertices[0].colour, 0xFFFFFFFFu);
    }
}

TEST_F(Hud, StatusLinesFollowTheGame) {
    game.score = 1234;
    // The distance line follows nextHydrantX, not the player's position, which stays untouched
    // here.
    game.nextHydrantX = 555;
    game.playerHp = 7;
    game.hoseLength = 70;
    game.jetPower = 6.2f;
    hudFrame({});
    const Lines expected = {"score 1234", "distance 35", "HP 7%", "hose len 70", "jet power 6"};
    EXPECT_EQ(graphics.textLines(), expected);
}

TEST_F(Hud, JetPowerIsRoundedUpOnlyFromATenthBelow) {
    struct Case {
        float jetPower;
        const char* line;
    };
    // These lines fit adding a tenth and cutting off the fraction: 4.95 becomes 5.05 and shows 5,
    // while 4.85 becomes 4.95 and shows 4. Plain rounding would show 5 for both.
    const Case cases[] = {{4.95f, "jet power 5"}, {4.85f, "jet power 4"}, {4.0f, "jet power 4"}};
    for (const Case& c : cases) {
        game.jetPower = c.jetPower;
        hudFrame({});
        EXPECT_TRUE(graphics.hasText(c.line)) << c.jetPower;
    }
}

TEST_F(Hud, AMessageShowsForItsFramesBelowTheStreet) {
    game.message = "faster walking!";
    game.messageTimer = 60;
    // Each drawn frame takes one off the timer, so the 60th still shows the message and leaves 0,
    // and the next shows nothing.
    for (int frame = 1; frame <= 60; ++frame) {
        hudFrame({});
        ASSERT_TRUE(graphics.hasText("faster walking!")) << "frame " << frame;
    }
    EXPECT_EQ(game.messageTimer, 0);
    // The message is the fourth text, between the HP and the hose length.
    EXPECT_EQ(graphics.texts[3].x, 160.0f);
    EXPECT_EQ(graphics.texts[3].y, 228.0f);
    hudFrame({});
    EXPECT_FALSE(graphics.hasText("faster walking!"));
}

// The game-over lines take the message's place, so no frame of the message is used up.
TEST_F(Hud, GameOverHidesTheMessageAndKeepsItsTimer) {
    game.gameOver = true;
    game.message = "faster walking!";
    game.messageTimer = 60;
    EXPECT_TRUE(hudFrame({}));
    EXPECT_FALSE(graphics.hasText("faster walking!"));
    EXPECT_EQ(game.messageTimer, 60);
    const Lines expected = {
        "score 0",     "distance 0", "HP 100%", "GAME OVER!", "press SPACE to restart!",
        "hose len 50", "jet power 4"};
    EXPECT_EQ(graphics.textLines(), expected);
    EXPECT_EQ(graphics.texts[3].y, 20.0f);
    EXPECT_EQ(graphics.texts[4].y, 228.0f);
}

TEST_F(Hud, SpaceRestartsOnlyAFinishedGame) {
    EXPECT_TRUE(hudFrame({ie::KeySpace})) << "a game in play ignores SPACE";
    game.gameOver = true;
    EXPECT_TRUE(hudFrame({ie::KeySpace})) << "SPACE held from before";
    EXPECT_TRUE(hudFrame({}));
    // The restart returns before the hose length and jet power are drawn, which is why the
    // expected list ends at the prompt.
    EXPECT_FALSE(hudFrame({ie::KeySpace}));
    const Lines expected = {"score 0", "distance 0", "HP 100%", "GAME OVER!",
                            "press SPACE to restart!"};
    EXPECT_EQ(graphics.textLines(), expected);
}

TEST_F(Hud, TheWaterGaugeShowsTheMountedHydrantsWater) {
    struct Case {
        int water;
        float fill;
    };
    // Fifty units of water make one whole pixel: 1000 / 50 = 20, and 999 gives 19.98, which is cut
    // to 19.
    const Case cases[] = {{1000, 20}, {500, 10}, {0, 0}, {999, 19}};
    game.cameraX = 30;
    game.mountedHydrant = 1; // (200, 200)
    for (const Case& c : cases) {
        game.hydrants[1].water = c.water;
        nextSnapshot({});
        drawWaterGauge(game);
        ASSERT_EQ(graphics.quads.size(), 2u);
        EXPECT_EQ(graphics.quads[0].texture, ge::SystemSlot);
        const ge::Quad& back = graphics.quads[0].quad;
        const ge::Quad& fill = graphics.quads[1].quad;
        // The back is centred on the hydrant in camera coordinates: 200 - 30 - 11 = 159. The fill
        // starts one pixel inside it, at 160.
        EXPECT_EQ(back.vertices[0].x, 159.0f);
        EXPECT_EQ(back.vertices[0].y, 170.0f);
        EXPECT_EQ(quadWidth(back), 22.0f);
        EXPECT_EQ(back.vertices[3].y, 180.0f);
        EXPECT_EQ(back.vertices[0].colour, darkBlue);
        EXPECT_EQ(fill.vertices[0].x, 160.0f);
        EXPECT_EQ(fill.vertices[0].y, 171.0f);
        EXPECT_EQ(quadWidth(fill), c.fill) << c.water;
        EXPECT_EQ(fill.vertices[3].y, 179.0f);
        EXPECT_EQ(fill.vertices[0].colour, lightBlue);
        // Both quads take the same patch of the system image, so the vertex colours alone tell
        // back from fill.
        for (const ge::Quad* quad : {&back, &fill}) {
            EXPECT_EQ(quad->vertices[0].u, 0.75f);
            EXPECT_EQ(quad->vertices[3].u, 1.0f);
            EXPECT_EQ(quad->vertices[3].v, 0.25f);
        }
    }
    game.mountedHydrant = -1;
    // Starts a new record; otherwise the quads of the last case would still be counted below.
    nextSnapshot({});
    drawWaterGauge(game);
    EXPECT_TRUE(graphics.quads.empty());
}

TEST_F(Hud, TheMountBarFillsWithTheProgress) {
    // Full progress is 100, so this is half of the bar's 20 pixels.
    game.hydrants[0].mountProgress = 50;
    drawMountBar(game, game.hydrants[0]);
    ASSERT_EQ(graphics.quads.size(), 2u);
    EXPECT_EQ(graphics.quads[0].quad.vertices[0].colour, darkGreen);
    EXPECT_EQ(graphics.quads[1].quad.vertices[0].colour, lightGreen);
    EXPECT_EQ(quadWidth(graphics.quads[1].quad), 10.0f);
}
