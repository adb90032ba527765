/*
 * Checks where text puts its glyph quads, which font cell each one shows, and how drawFontText
 * sends them to an engine. layoutText only computes quads, so most tests look at its result
 * directly. drawFontText selects the font, draws one quad for each glyph and then selects the slot
 * its caller names, which a recording engine makes visible as a list of calls.
 */
#include "graphics/TextLayout.h"
#include "headless/RecordingGraphicEngine.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

const float white[4] = {1, 1, 1, 1};

std::vector<ge::Quad> layoutWhite(float x, float y, const char* text) {
    return ge::layoutText(x, y, text, white[0], white[1], white[2], white[3]);
}

} // namespace

TEST(TextLayout, CentresEachLineOnX) {
    struct Case {
        const char* text;
        float x;
        float firstPenX;
    };
    // The first pen position is x - 7 * (n / 2) - 3 * (n % 2) - 2 for n characters, with
    // whole-number division. For the ten of "fps=60.000" that is 256 - 35 - 0 - 2 = 219. The 3 is
    // half a step of 7 cut down, so lines of odd length are not centred to the half pixel.
    const Case cases[] = {
        {"Loading...", 40, 3}, // 40 - 35 - 0 - 2
        {"x", 100, 95},        // 100 - 0 - 3 - 2
        {"ab", 100, 91},       // 100 - 7 - 0 - 2
        {"abc", 100, 88},      // 100 - 7 - 3 - 2
        {"fps=60.000", 256, 219},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<ge::Quad> quads = layoutWhite(c.x, 30, c.text);
        ASSERT_EQ(quads.size(), std::strlen(c.text));
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // Glyphs are 12 x 12 and overlap: each starts 7 after the one before.
            const ge::Quad& quad = quads[i];
            // Corner 0 is the glyph's top-left and corner 3 its bottom-right, so these four checks
            // fix its whole rectangle.
            EXPECT_EQ(quad.vertices[0].x, c.firstPenX + 7 * float(i));
            EXPECT_EQ(quad.vertices[0].y, 30);
            EXPECT_EQ(quad.vertices[3].x, c.firstPenX + 7 * float(i) + 12);
            EXPECT_EQ(quad.vertices[3].y, 42);
        }
    }
}

TEST(TextLayout, LineFeedStartsANewCentredLine14Lower) {
    const std::vector<ge::Quad> quads = layoutWhite(100, 50, "ab\nc");
    // The line feed itself gives no quad.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].vertices[0].x, 91);
    EXPECT_EQ(quads[0].vertices[0].y, 50);
    EXPECT_EQ(quads[1].vertices[0].x, 98);
    EXPECT_EQ(quads[1].vertices[0].y, 50);
    // Centred by its own length of one, 100 - 3 - 2 = 95, and not by that of the line above.
    EXPECT_EQ(quads[2].vertices[0].x, 95);
    EXPECT_EQ(quads[2].vertices[0].y, 64);
}

TEST(TextLayout, EmptyLinesAdvanceButDrawNothing) {
    EXPECT_TRUE(layoutWhite(100, 50, "").empty());
    EXPECT_TRUE(layoutWhite(100, 50, "\n").empty());

    // A trailing line feed ends with one more, empty line.
    const std::vector<ge::Quad> trailing = layoutWhite(100, 50, "ab\n");
    // The empty line after the feed adds no quad, so the last one is still the 'b' at y 50.
    ASSERT_EQ(trailing.size(), 2u);
    EXPECT_EQ(trailing[1].vertices[0].y, 50);

    const std::vector<ge::Quad> gap = layoutWhite(100, 50, "ab\n\nc");
    ASSERT_EQ(gap.size(), 3u);
    // Two line feeds move down twice, the empty line included: 50 + 2 * 14 = 78.
    EXPECT_EQ(gap[2].vertices[0].y, 78);
}

TEST(TextLayout, EveryByteDrawsTheCellOfItsUnsignedValue) {
    struct Case {
        const char* text;
        float left, top;
    };
    // The font is a grid of 16 x 16 cells, so a cell is 1 / 16 = 0.0625 wide and high. Its column
    // is the byte modulo 16 and its row the byte divided by 16: 200 gives 8 / 16 = 0.5 and 12 / 16
    // = 0.75.
    const Case cases[] = {
        {"A", 0.0625f, 0.25f}, // 65: column 1, row 4
        {" ", 0.0f, 0.125f},   // 32: the space draws its cell too
        {"\xC8", 0.5f, 0.75f}, // 200: column 8, row 12, not a negative char
        {"\xFF", 0.9375f, 0.9375f},
    };
    for (const Case& c : cases) {
        // Goes through unsigned char so that the trace shows 200, where a signed char would give
        // -56.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.text[0])));
        const std::vector<ge::Quad> quads = layoutWhite(0, 0, c.text);
        ASSERT_EQ(quads.size(), 1u);
        const ge::QuadVertex* v = quads[0].vertices;
        EXPECT_EQ(v[0].u, c.left);
        EXPECT_EQ(v[0].v, c.top);
        EXPECT_EQ(v[1].u, c.left + 0.0625f);
        EXPECT_EQ(v[1].v, c.top);
        EXPECT_EQ(v[2].u, c.left);
        EXPECT_EQ(v[2].v, c.top + 0.0625f);
        EXPECT_EQ(v[3].u, c.left + 0.0625f);
        EXPECT_EQ(v[3].v, c.top + 0.0625f);
    }
}

TEST(TextLayout, TintsEveryGlyphCorner) {
    // The line feed makes sure that glyphs on a second line are tinted too. 0.5 is packed as 0x7F
    // and 0.94 as 0xEF, as both are cut toward zero.
    for (const ge::Quad& quad : ge::layoutText(40, 220, "Lo\nad", 0.5f, 0.5f, 0.5f, 0.94f))
        for (const ge::QuadVertex& vertex : quad.vertices)
            EXPECT_EQ(vertex.colour, 0xEF7F7F7Fu);
    for (const ge::Quad& quad : ge::layoutText(0, 0, "ok", 0, 1, 0, 0.94f))
        for (const ge::QuadVertex& vertex : quad.vertices)
            EXPECT_EQ(vertex.colour, 0xEF00FF00u);
}

TEST(DrawFontText, DrawsWithTheFontAndSelectsThePreviousSlotAgain) {
    RecordingGraphicEngine engine;
    engine.setTexture(6);
    // Drops the "texture 6" just recorded, leaving only what drawFontText does.
    engine.calls.clear();

    // The slot to go back to is passed in, so the caller has to know its current selection.
    ge::drawFontText(engine, 6, 100, 50, "ab\nc", 1, 1, 1, 1);

    const std::vector<std::string> expected = {"texture 4", "quad", "quad", "quad", "texture 6"};
    EXPECT_EQ(engine.calls, expected);
    for (const RecordingGraphicEngine::DrawnQuad& drawn : engine.quads)
        EXPECT_EQ(drawn.texture, 4);
    // The quads must be those of layoutText, in the same order, so that the layout tests above
    // hold for drawn text as well.
    const std::vector<ge::Quad> layout = ge::layoutText(100, 50, "ab\nc", 1, 1, 1, 1);
    ASSERT_EQ(engine.quads.size(), layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i)
        EXPECT_EQ(engine.quads[i].quad.vertices[0].x, layout[i].vertices[0].x);
}

TEST(DrawFontText, EmptyTextDrawsNothingAndKeepsTheSelection) {
    RecordingGraphicEngine engine;
    // -1, no texture, is a valid slot to go back to and is what the recorder must hold afterwards.
    ge::drawFontText(engine, -1, 40, 220, "", 1, 1, 1, 1);
    EXPECT_TRUE(engine.quads.empty());
    EXPECT_EQ(engine.texture, -1);
}
