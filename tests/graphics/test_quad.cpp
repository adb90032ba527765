#include "graphics/XGraphicEngine.h"

#include <gtest/gtest.h>

TEST(MakeQuad, CoversTheRectangleInCornerOrderWithWhiteAndFullTextureCoordinates) {
    const ge::Quad quad = ge::makeQuad(10, 20, 30, 40);
    const float expected[4][4] = {{10, 20, 0, 0}, {40, 20, 1, 0}, {10, 60, 0, 1}, {40, 60, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quad.vertices[i].x, expected[i][0]);
        EXPECT_EQ(quad.vertices[i].y, expected[i][1]);
        EXPECT_EQ(quad.vertices[i].u, expected[i][2]);
        EXPECT_EQ(quad.vertices[i].v, expected[i][3]);
        EXPECT_EQ(quad.vertices[i].colour, 0xFFFFFFFFu);
    }
}

TEST(TintQuad, MultipliesEachChannelOfEveryVertexAndCutsTowardZero) {
    struct Case {
        std::uint32_t colour;
        float r, g, b, a;
        std::uint32_t expected;
    };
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
