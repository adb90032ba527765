/*
 * Checks the plain functions that build a quad and change it, without an engine. A quad is four
 * vertices in the order top-left, top-right, bottom-left, bottom-right, each with a place, texture
 * coordinates and a packed colour. The make functions return a new white quad; mirroring and
 * tinting change the quad they are given and return a reference to it, so calls can be chained.
 */
#include "graphics/XGraphicEngine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each corner's x, y, u and v as given, in the quad's corner order, all white.
void expectWhiteCorners(const ge::Quad& quad, const float (&expected)[4][4]) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quad.vertices[i].x, expected[i][0]);
        EXPECT_EQ(quad.vertices[i].y, expected[i][1]);
        EXPECT_EQ(quad.vertices[i].u, expected[i][2]);
        EXPECT_EQ(quad.vertices[i].v, expected[i][3]);
        EXPECT_EQ(quad.vertices[i].colour, 0xFFFFFFFFu);
    }
}

} // namespace

TEST(MakeQuad, CoversTheRectangleInCornerOrderWithWhiteAndFullTextureCoordinates) {
    // The arguments are x, y, width and height: the right edge is 10 + 30 = 40 and the bottom 20 +
    // 40 = 60.
    const ge::Quad quad = ge::makeQuad(10, 20, 30, 40);
    const float expected[4][4] = {{10, 20, 0, 0}, {40, 20, 1, 0}, {10, 60, 0, 1}, {40, 60, 1, 1}};
    expectWhiteCorners(quad, expected);
}

TEST(MakeTexturedQuad, ShowsTheTextureRectangleCornerByCorner) {
    // The last four arguments are the left, top, right and bottom edges in the texture, not a
    // size. They are sums of powers of two, so the comparison can be exact.
    const ge::Quad quad = ge::makeTexturedQuad(10, 20, 30, 40, 0.25f, 0.5f, 0.375f, 0.5625f);
    const float expected[4][4] = {{10, 20, 0.25f, 0.5f},
                                  {40, 20, 0.375f, 0.5f},
                                  {10, 60, 0.25f, 0.5625f},
                                  {40, 60, 0.375f, 0.5625f}};
    expectWhiteCorners(quad, expected);
}

TEST(MirrorQuad, FlipsThePlacesOnOneAxisAndKeepsEverythingElse) {
    struct Case {
        ge::MirrorAxis axis;
        float expected[4][2]; // x and y of each corner after the flip
    };
    // Only places are swapped while u and v stay with their vertex, which is what turns the
    // picture round. Left-right sends corner 0 from x 10 to x 40.
    const Case cases[] = {
        {ge::MirrorLeftRight, {{40, 20}, {10, 20}, {40, 60}, {10, 60}}},
        {ge::MirrorUpsideDown, {{10, 60}, {40, 60}, {10, 20}, {40, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        ge::Quad quad = ge::makeTexturedQuad(10, 20, 30, 40, 0.25f, 0.5f, 0.375f, 0.5625f);
        // One corner gets a colour of its own, so that colours moved along with the places would
        // be noticed.
        quad.vertices[3].colour = 0x80FF0000u;
        const ge::Quad before = quad;
        EXPECT_EQ(&ge::mirrorQuad(quad, c.axis), &quad);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quad.vertices[i].x, c.expected[i][0]);
            EXPECT_EQ(quad.vertices[i].y, c.expected[i][1]);
            EXPECT_EQ(quad.vertices[i].u, before.vertices[i].u);
            EXPECT_EQ(quad.vertices[i].v, before.vertices[i].v);
            EXPECT_EQ(quad.vertices[i].colour, before.vertices[i].colour);
        }
        ge::mirrorQuad(quad, c.axis);
        // Compares bytes, which is stricter than comparing floats: flipping back must leave no
        // rounding behind.
        EXPECT_EQ(std::memcmp(&quad, &before, sizeof quad), 0) << "twice is the quad itself";
    }
}

TEST(TintQuad, MultipliesEachChannelOfEveryVertexAndCutsTowardZero) {
    struct Case {
        std::uint32_t colour;
        float r, g, b, a;
        std::uint32_t expected;
    };
    // Colours are packed as alpha, red, green, blue from the highest byte down. 255 * 0.5 = 127.5
    // is cut to 0x7F and 255 * 0.94 = 239.7 to 0xEF; rounding would give 0x80 and 0xF0.
    const Case cases[] = {
        {0x80402010u, 1, 1, 1, 1, 0x80402010u},
        {0xFFFFFFFFu, 0.5f, 0.5f, 0.5f, 0.94f, 0xEF7F7F7Fu},
        {0xFFFFFFFFu, 0, 0, 0, 0, 0x00000000u},
        // Distinct factors show a channel taken for another.
        {0xFF804020u, 0.5f, 0.25f, 1, 0.94f, 0xEF401020u},
        {0xFFFFFFFFu, 0, 1, 0, 0.5f, 0x7F00FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.colour << " " << c.r << " " << c.g << " "
                                          << c.b << " " << c.a);
        ge::Quad quad = ge::makeQuad(0, 0, 1, 1);
        for (ge::QuadVertex& vertex : quad.vertices)
            vertex.colour = c.colour;
        ge::Quad& result = ge::tintQuad(quad, c.r, c.g, c.b, c.a);
        EXPECT_EQ(&result, &quad);
        for (const ge::QuadVertex& vertex : quad.vertices)
            EXPECT_EQ(vertex.colour, c.expected);
    }
}
