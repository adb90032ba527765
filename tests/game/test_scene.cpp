/*
 * Draws scenes through the game's drawing functions and inspects the quads and calls the recording
 * graphics engine kept. The fixture sets a bare street with one fireman. A test changes the game's
 * state, then either collects items and draws the whole scene or calls a single drawing function.
 * The street fills the first quads of a scene, so the helper drops them and the picture searches
 * see just items and hose. Expected positions are in screen pixels with the camera already
 * subtracted, and pictures are told apart by their atlas coordinates.
 */
#include "tests/support/PlayFixture.h"

#include <cstdlib>
#include <vector>

namespace {

// Quad counts of the street: three strips and four rows of twenty tiles.
const std::size_t stripCount = 3;
const std::size_t backgroundQuadCount = stripCount + 80;

// The fireman at (100, 100) on an empty street with the camera at 0.
class Scene : public PlayFixture {
protected:
    // With the hydrants cleared and no hose mounted, a scene holds the street and one fireman
    // quad, which the quad counts in the tests rely on.
    Scene() {
        game.showTitle = false;
        game.hydrants.clear();
        game.playerX = 100;
        game.playerY = 100;
    }

    // Builds this frame's player and hydrant items plus the extra ones and
    // draws the scene; returns the quads drawn after the street.
    std::vector<ge::Quad> drawSceneWith(const DrawList& extraItems = {}, int walkPose = 1) {
        // Quads from an earlier draw would shift the indices and spoil the counts when a test
        // draws several cases in a loop, so the recording is emptied first.
        graphics.reset();
        DrawList drawList;
        addPlayerAndHydrantItems(game, walkPose, drawList);
        // The extra items go in last whatever their height on the street, so an order by depth in
        // the result can only come from drawScene.
        drawList.insert(drawList.end(), extraItems.begin(), extraItems.end());
        drawScene(game, drawList);
        std::vector<ge::Quad> items;
        // If fewer quads than the street needs were recorded, the loop does not run and the result
        // is empty.
        for (std::size_t i = backgroundQuadCount; i < graphics.quads.size(); ++i)
            items.push_back(graphics.quads[i].quad);
        return items;
    }
};

// A zombie's picture standing on the ground point (x, y), camera at 0.
DrawItem zombieItem(float x, float y) {
    DrawItem item;
    // The anchor is the ground point's offset inside the picture, so position plus anchor gives
    // back (x, y): for (100, 101) the corner is (92, 87), and 87 + 14 is 101.
    item.x = x - 8;
    item.y = y - 14;
    item.w = 16;
    item.h = 16;
    item.u = 0.5f;
    item.v = 0.25f;
    item.anchorX = 8;
    item.anchorY = 14;
    return item;
}

bool showsPicture(const ge::Quad& quad, float u, float v) {
    // Exact float comparison works here because the atlas coordinates searched for, such as
    // 0.3125, are exact binary fractions.
    return quad.vertices[0].v == v &&
           (quad.vertices[0].u == u || quad.vertices[1].u == u); // mirrored or not
}

int indexOfPicture(const std::vector<ge::Quad>& quads, float u, float v) {
    for (std::size_t i = 0; i < quads.size(); ++i)
        if (showsPicture(quads[i], u, v))
            return static_cast<int>(i);
    // Callers assert that the index is not -1 before using it, since it would otherwise index
    // outside the vector or falsify an order comparison.
    return -1;
}

// The hose's outer band is the only quad whose top-left corner samples u 0.25 at v 0.
int indexOfHose(const std::vector<ge::Quad>& quads) {
    // The inner band starts at u 0.3125, so it does not match, and the index found is that of the
    // outer band, which is drawn first of the two.
    for (std::size_t i = 0; i < quads.size(); ++i)
        if (quads[i].vertices[0].u == 0.25f && quads[i].vertices[2].v == 0.0625f &&
            quads[i].vertices[1].u == 0.3125f)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST_F(Scene, LowerItemsAreDrawnLater) {
    struct Case {
        float zombieY;
        bool afterFireman;
    };
    // One pixel either side of the fireman's ground line at y 100 is enough to change the order.
    // In the second case the zombie is last in the list yet must be drawn first.
    for (const Case& c : {Case{101, true}, Case{99, false}}) {
        const std::vector<ge::Quad> quads = drawSceneWith({zombieItem(100, c.zombieY)});
        ASSERT_EQ(quads.size(), 2u);
        const int fireman = indexOfPicture(quads, 0.125f, 0.125f);
        const int zombie = indexOfPicture(quads, 0.5f, 0.25f);
        ASSERT_NE(fireman, -1);
        ASSERT_NE(zombie, -1);
        EXPECT_EQ(zombie > fireman, c.afterFireman) << "zombie at y " << c.zombieY;
    }
}

TEST_F(Scene, TheStreetComesFirstFromTheSpriteAtlas) {
    drawSceneWith();
    ASSERT_EQ(graphics.calls.front(), "texture 6");
    for (const RecordingGraphicEngine::DrawnQuad& drawn : graphics.quads)
        EXPECT_EQ(drawn.texture, ge::SpriteSlot);
    ASSERT_EQ(graphics.quads.size(), backgroundQuadCount + 1);
    const float strips[3][2] = {{39, 41}, {128, 132}, {219, 221}};
    for (std::size_t i = 0; i < stripCount; ++i) {
        const ge::Quad& strip = graphics.quads[i].quad;
        EXPECT_EQ(strip.vertices[0].x, 0.0f);
        EXPECT_EQ(strip.vertices[3].x, 320.0f);
        EXPECT_EQ(strip.vertices[0].y, strips[i][0]);
        EXPECT_EQ(strip.vertices[3].y, strips[i][1]);
        EXPECT_EQ(strip.vertices[0].u, 0.3125f);
        EXPECT_EQ(strip.vertices[3].u, 0.375f);
        EXPECT_EQ(strip.vertices[3].v, 0.0625f);
    }
}

TEST_F(Scene, StreetTilesScrollWithTheCameraAndWrapEverySixHundredPixels) {
    struct Case {
        int cameraX;
        std::size_t row; // index among the drawn rows 0, 1, 3, 4
        int j;
        float x, top;
    };
    // A tile's x is 30 * j + 20 * street row - camera, and 600 is added while that is below -100.
    // Camera 700 gives -700, then -100, which stays; camera 701 gives -101 after one step and so
    // goes on to 499. Street row 2 has no tiles, so the third drawn row starts at x 60 and y 156.
    const Case cases[] = {
        {0, 0, 0, 0, 66},      {0, 0, 1, 30, 66},    {0, 0, 19, 570, 66},
        {0, 1, 0, 20, 96},     {0, 2, 0, 60, 156},   {0, 3, 19, 650, 186},
        {150, 0, 0, 450, 66},  {150, 0, 2, -90, 66}, {150, 0, 1, -120 + 600, 66},
        {700, 0, 0, -100, 66}, {701, 0, 0, 499, 66}, {1901, 0, 0, 499, 66},
        {100, 0, 0, -100, 66},
    };
    for (const Case& c : cases) {
        game.cameraX = c.cameraX;
        graphics.reset();
        drawBackground(game);
        ASSERT_EQ(graphics.quads.size(), backgroundQuadCount);
        // The tiles follow the strips row by row, twenty to a row: drawn row 3 with j 19 is quad 3
        // + 60 + 19 = 82, the last of the 83.
        const ge::Quad& tile = graphics.quads[stripCount + 20 * c.row + c.j].quad;
        EXPECT_EQ(tile.vertices[0].x, c.x)
            << "camera " << c.cameraX << " row " << c.row << " j " << c.j;
        EXPECT_EQ(tile.vertices[0].y, c.top);
        EXPECT_EQ(tile.vertices[3].x, c.x + 16);
        EXPECT_EQ(tile.vertices[3].y, c.top + 8);
        EXPECT_EQ(tile.vertices[0].u, 0.375f);
        EXPECT_EQ(tile.vertices[3].u, 0.5f);
        EXPECT_EQ(tile.vertices[3].v, 0.0625f);
    }
}

TEST_F(Scene, PlayerAndHydrantItems) {
    struct Case {
        const char* name;
        int mountedHydrant, facingLeft, walkPose;
        bool gameOver;
        float u, v;
        bool mirrored, isPlayer;
    };
    // While the game runs, u is 0 with the hose and 0.125 without, and v is the walk pose times
    // 0.125. Game over overrides hose, pose and facing, which the third case proves by setting all
    // three.
    const Case cases[] = {
        {"no hose, pose 2", -1, 0, 2, false, 0.125f, 0.25f, false, true},
        {"hose, pose 0, facing left", 0, 1, 0, false, 0.0f, 0.0f, true, true},
        {"fallen, never mirrored, no hose", 0, 1, 2, true, 0.25f, 0.125f, false, false},
    };
    game.cameraX = 20;
    game.hydrants.push_back({150, 60, 0, 1000});
    game.hydrants.push_back({300, 200, 0, 1000});
    for (const Case& c : cases) {
        game.mountedHydrant = c.mountedHydrant;
        game.facingLeft = c.facingLeft;
        game.gameOver = c.gameOver;
        DrawList drawList;
        addPlayerAndHydrantItems(game, c.walkPose, drawList);
        ASSERT_EQ(drawList.size(), 3u);
        const DrawItem& player = drawList[0];
        // World x 100 less camera 20 less anchor 8 gives 72, and y 100 less anchor 14 gives 86.
        // The hydrants follow the same sum: 150 - 20 - 8 is 122.
        EXPECT_EQ(player.x, 72.0f) << c.name;
        EXPECT_EQ(player.y, 86.0f) << c.name;
        EXPECT_EQ(player.w, 16.0f);
        EXPECT_EQ(player.h, 16.0f);
        EXPECT_EQ(player.anchorX, 8.0f);
        EXPECT_EQ(player.anchorY, 14.0f);
        EXPECT_EQ(player.u, c.u) << c.name;
        EXPECT_EQ(player.v, c.v) << c.name;
        EXPECT_EQ(player.mirrored, c.mirrored) << c.name;
        EXPECT_EQ(player.isPlayer, c.isPlayer) << c.name;
        EXPECT_EQ(drawList[1].x, 122.0f);
        EXPECT_EQ(drawList[1].y, 46.0f);
        EXPECT_EQ(drawList[2].x, 272.0f);
        EXPECT_EQ(drawList[2].y, 186.0f);
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(drawList[i].u, 0.875f);
            EXPECT_EQ(drawList[i].v, 0.0f);
            EXPECT_FALSE(drawList[i].mirrored);
            EXPECT_FALSE(drawList[i].isPlayer);
        }
    }
}

TEST_F(Scene, AnItemsQuadSpansItsPictureInTheAtlas) {
    DrawItem item = zombieItem(18, 100);
    item.w = 8;
    // The fractional height must reach both the screen edge and the atlas edge unrounded, as a
    // picture cut off part way down a pixel would need.
    item.h = 4.4f;
    item.u = 0.3125f;
    item.v = 0.0625f;
    const std::vector<ge::Quad> quads = drawSceneWith({item});
    const int index = indexOfPicture(quads, 0.3125f, 0.0625f);
    ASSERT_NE(index, -1);
    const ge::Quad& quad = quads[index];
    EXPECT_EQ(quad.vertices[0].x, 10.0f);
    EXPECT_EQ(quad.vertices[3].x, 18.0f);
    EXPECT_EQ(quad.vertices[3].y, 86.0f + 4.4f);
    EXPECT_EQ(quad.vertices[1].u, 0.3125f + 8.0f / 128.0f);
    EXPECT_EQ(quad.vertices[3].v, 0.0625f + 4.4f / 128.0f);
    EXPECT_EQ(quad.vertices[0].colour, 0xFFFFFFFFu);
}

TEST_F(Scene, AMirroredItemKeepsItsPlaceAndSwapsItsPictureSides) {
    DrawItem item = zombieItem(18, 100); // x 10 to 26
    item.mirrored = true;
    const std::vector<ge::Quad> quads = drawSceneWith({item});
    const int index = indexOfPicture(quads, 0.5f, 0.25f);
    ASSERT_NE(index, -1);
    const ge::Quad& quad = quads[index];
    // Vertices run top left, top right, bottom left, bottom right for a plain item. Mirroring
    // exchanges the x values and leaves each vertex its u, so the picture flips within the same 10
    // to 26 span.
    const float expectedX[4] = {26, 10, 26, 10};
    const float expectedU[4] = {0.5f, 0.625f, 0.5f, 0.625f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.vertices[i].x, expectedX[i]) << i;
        EXPECT_EQ(quad.vertices[i].u, expectedU[i]) << i;
    }
}

TEST_F(Scene, TheHoseIsBehindTheFiremanOnlyWhenItsHydrantIsAboveHim) {
    struct Case {
        float hydrantY;
        bool hoseBeforeFireman;
    };
    game.playerX = 130; // clear of the hydrant's column, so the tether case stays plain
    // A hydrant at y 100 is level with the fireman, and the tie puts the hose in front of him.
    for (const Case& c : {Case{90, true}, Case{100, false}, Case{110, false}}) {
        game.hydrants = {{100, c.hydrantY, 0, 1000}};
        game.mountedHydrant = 0;
        const std::vector<ge::Quad> quads = drawSceneWith();
        ASSERT_EQ(quads.size(), 4u) << "fireman, hydrant and two hose bands";
        const int fireman = indexOfPicture(quads, 0.0f, 0.125f);
        const int hose = indexOfHose(quads);
        ASSERT_NE(fireman, -1);
        ASSERT_NE(hose, -1);
        EXPECT_EQ(hose < fireman, c.hoseBeforeFireman) << "hydrant at y " << c.hydrantY;
        // The index found is the outer band's. Behind the fireman the order is outer, inner,
        // fireman, a distance of 2; in front it is fireman, outer, inner, a distance of 1.
        EXPECT_EQ(std::abs(hose - fireman), hose < fireman ? 2 : 1) << "the bands hug the fireman";
    }
}

TEST_F(Scene, TheHoseIsABandFromTheHydrantToTheFireman) {
    game.cameraX = 10;
    game.hydrants = {{100, 60, 0, 1000}};
    game.mountedHydrant = 0;
    graphics.reset();
    drawHose(game);
    ASSERT_EQ(graphics.quads.size(), 2u);
    struct Band {
        float halfWidth, left, right;
    };
    const Band bands[2] = {{2, 0.25f, 0.3125f}, {1, 0.3125f, 0.375f}};
    for (int b = 0; b < 2; ++b) {
        const ge::Quad& quad = graphics.quads[b].quad;
        // Hydrant and fireman both stand at world x 100, so the band is centred on 90 with the
        // camera at 10. Its ends lie 4 pixels above the ground points, at y 56 and 96.
        const float k = bands[b].halfWidth;
        // Straight up from the fireman: the band's normal points along x.
        const float expected[4][2] = {{90 - k, 56}, {90 + k, 56}, {90 - k, 96}, {90 + k, 96}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(quad.vertices[i].x, expected[i][0]) << "band " << b << " vertex " << i;
            EXPECT_EQ(quad.vertices[i].y, expected[i][1]) << "band " << b << " vertex " << i;
            EXPECT_EQ(quad.vertices[i].colour, 0xFFFFFFFFu);
        }
        EXPECT_EQ(quad.vertices[0].u, bands[b].left);
        EXPECT_EQ(quad.vertices[1].u, bands[b].right);
        EXPECT_EQ(quad.vertices[0].v, 0.0f);
        EXPECT_EQ(quad.vertices[3].v, 0.0625f);
    }
}

TEST_F(Scene, TheFallenFiremanHasNoHose) {
    game.hydrants = {{100, 90, 0, 1000}};
    game.playerX = 130;
    game.mountedHydrant = 0;
    game.gameOver = true;
    // The hydrant stays mounted, so game over alone has to suppress the hose; the two quads left
    // are the fallen fireman and the hydrant.
    const std::vector<ge::Quad> quads = drawSceneWith();
    EXPECT_EQ(quads.size(), 2u);
    EXPECT_EQ(indexOfHose(quads), -1);
    EXPECT_NE(indexOfPicture(quads, 0.25f, 0.125f), -1);
}
