/*
 * Drives the adapter with a recording engine behind it and checks the calls and values that arrive
 * there, so no window is needed. Quads and text are moved by (96, 8), which puts a 320 x 240
 * logical screen in the middle of the 512 x 256 render texture. endFrame then turns back to the
 * window and draws that region over the view given to the constructor. The fixture builds a new
 * recorder and adapter for each test, so the recorded lists start empty.
 */
#include "graphics/ZGraphicEngineAdapter.h"
#include "headless/RecordingGraphicEngine.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class PlayfieldAdapter : public ::testing::Test {
protected:
    // Stays above the adapter: members are built in this order and destroyed in reverse, so the
    // engine the adapter points to outlives it.
    RecordingGraphicEngine inner;
    ge::ZGraphicEngineAdapter adapter{&inner, 0, 0, 640, 480};
};

} // namespace

TEST_F(PlayfieldAdapter, ShiftsQuadsIntoTheCopiedRegionAndLeavesTheRestAlone) {
    ge::Quad quad = ge::makeQuad(0, 0, 320, 240);
    // One colour and one u differ from what makeQuad sets, so an adapter that built a new quad
    // instead of moving this one would fail.
    quad.vertices[1].colour = 0x80112233u;
    quad.vertices[2].u = 0.25f;
    const ge::Quad original = quad;

    adapter.drawQuad(quad);

    ASSERT_EQ(inner.quads.size(), 1u);
    const ge::QuadVertex* shifted = inner.quads[0].quad.vertices;
    const float expected[4][2] = {{96, 8}, {416, 8}, {96, 248}, {416, 248}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shifted[i].x, expected[i][0]);
        EXPECT_EQ(shifted[i].y, expected[i][1]);
        EXPECT_EQ(shifted[i].colour, original.vertices[i].colour);
        EXPECT_EQ(shifted[i].u, original.vertices[i].u);
        EXPECT_EQ(shifted[i].v, original.vertices[i].v);
        EXPECT_EQ(quad.vertices[i].x, original.vertices[i].x); // the caller's quad is untouched
    }
}

TEST_F(PlayfieldAdapter, ShiftsTextAndPassesEverythingElseUnchanged) {
    adapter.drawText(160, 0, "fps=60.000", 0, 1, 0, 0.94f);
    ASSERT_EQ(inner.texts.size(), 1u);
    const RecordingGraphicEngine::DrawnText& text = inner.texts[0];
    // 160 + 96 = 256 and 0 + 8 = 8, the same shift as for quads.
    EXPECT_EQ(text.x, 256);
    EXPECT_EQ(text.y, 8);
    EXPECT_EQ(text.text, "fps=60.000");
    EXPECT_EQ(text.r, 0);
    EXPECT_EQ(text.g, 1);
    EXPECT_EQ(text.b, 0);
    EXPECT_EQ(text.a, 0.94f);
}

TEST_F(PlayfieldAdapter, ForwardsClearAndTextureSelection) {
    adapter.clear(0.25f, 0.5f, 0.75f);
    adapter.setTexture(6);
    EXPECT_EQ(inner.calls, (Calls{"clear", "texture 6"}));
    ASSERT_EQ(inner.clears.size(), 1u);
    EXPECT_EQ(inner.clears[0].r, 0.25f);
    EXPECT_EQ(inner.clears[0].g, 0.5f);
    EXPECT_EQ(inner.clears[0].b, 0.75f);
}

TEST_F(PlayfieldAdapter, RenderTargetIsTheAdaptersAloneToChoose) {
    // The adapter swallows the call whatever the slot, because beginFrame and endFrame set the
    // target themselves.
    for (int slot : {-1, 0, 5, 255})
        adapter.setRenderTarget(slot);
    EXPECT_TRUE(inner.calls.empty());
}

TEST_F(PlayfieldAdapter, BeginFrameMakesTheRenderTextureTheTarget) {
    adapter.beginFrame();
    EXPECT_EQ(inner.calls, (Calls{"begin", "target 0"}));
}

TEST_F(PlayfieldAdapter, EndFrameCopiesAndDrawsTheLogicalScreenUpsideDownOverTheView) {
    adapter.endFrame();

    EXPECT_EQ(inner.calls, (Calls{"target -1", "texture 0", "clear", "quad", "end"}));
    ASSERT_EQ(inner.clears.size(), 1u);
    EXPECT_EQ(inner.clears[0].r + inner.clears[0].g + inner.clears[0].b, 0);
    ASSERT_EQ(inner.quads.size(), 1u);
    EXPECT_EQ(inner.quads[0].texture, 0);
    // The top corners take the bottom edge: the copied texture holds the lowest row first.
    const float expected[4][4] = {{0, 480, 0.1875f, 0.03125f},
                                  {640, 480, 0.8125f, 0.03125f},
                                  {0, 0, 0.1875f, 0.96875f},
                                  {640, 0, 0.8125f, 0.96875f}};
    // u runs from 96 / 512 = 0.1875 to 416 / 512 = 0.8125 and v from 8 / 256 = 0.03125 to 248 /
    // 256 = 0.96875. A float holds these exactly, so EXPECT_EQ needs no tolerance.
    const ge::QuadVertex* vertices = inner.quads[0].quad.vertices;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vertices[i].x, expected[i][0]);
        EXPECT_EQ(vertices[i].y, expected[i][1]);
        EXPECT_EQ(vertices[i].u, expected[i][2]);
        EXPECT_EQ(vertices[i].v, expected[i][3]);
        EXPECT_EQ(vertices[i].colour, 0xFFFFFFFFu);
    }
}

TEST_F(PlayfieldAdapter, PresentFlipsAboutTheMiddleOfAnOffsetView) {
    ge::ZGraphicEngineAdapter offsetView{&inner, 10, 20, 100, 50};
    offsetView.endFrame();
    ASSERT_EQ(inner.quads.size(), 1u);
    const ge::QuadVertex* vertices = inner.quads[0].quad.vertices;
    EXPECT_EQ(vertices[0].x, 10);
    // The view spans y 20 to 20 + 50 = 70, so corner 0 lands on the bottom edge and corner 3 on
    // the top one.
    EXPECT_EQ(vertices[0].y, 70);
    EXPECT_EQ(vertices[1].x, 110);
    EXPECT_EQ(vertices[3].y, 20);
}
