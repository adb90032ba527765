/*
 * Builds quads as plain values and edits them in place, without touching the engine.
 * makeTexturedQuad takes makeQuad's white corners and replaces only their texture coordinates.
 * mirrorQuad changes positions alone and tintQuad colours alone, so the two can be applied in
 * either order.
 */
#include "graphics/XGraphicEngine.h"

namespace ge {

Quad makeQuad(float x, float y, float w, float h) {
    const std::uint32_t white = 0xFFFFFFFFu;
    Quad quad;
    quad.vertices[0] = {x, y, white, 0, 0};
    quad.vertices[1] = {x + w, y, white, 1, 0};
    quad.vertices[2] = {x, y + h, white, 0, 1};
    quad.vertices[3] = {x + w, y + h, white, 1, 1};
    return quad;
}

Quad makeTexturedQuad(float x, float y, float w, float h, float left, float top, float right,
                      float bottom) {
    Quad quad = makeQuad(x, y, w, h);
    quad.vertices[0].u = left;
    quad.vertices[0].v = top;
    quad.vertices[1].u = right;
    quad.vertices[1].v = top;
    quad.vertices[2].u = left;
    quad.vertices[2].v = bottom;
    quad.vertices[3].u = right;
    quad.vertices[3].v = bottom;
    return quad;
}

Quad& mirrorQuad(Quad& quad, MirrorAxis axis) {
    float QuadVertex::*const coordinate = axis == MirrorLeftRight ? &QuadVertex::x : &QuadVertex::y;
    float sum = 0;
    for (const QuadVertex& vertex : quad.vertices)
        sum += vertex.*coordinate;
    // Each edge occurs twice among the corners, so their average is the centre: x 10 with width 8
    // gives 56 / 4 = 14, and 10 and 18 trade places.
    const float middle = sum / 4.0f;
    for (QuadVertex& vertex : quad.vertices)
        vertex.*coordinate = 2.0f * middle - vertex.*coordinate;
    return quad;
}

namespace {

// The factor must stay within 0..1, since a result above 255 would leave the channel's eight bits;
// 255 at 0.5 gives 127.
std::uint32_t scaleChannel(std::uint32_t colour, int shift, float factor) {
    const std::uint32_t channel = (colour >> shift) & 255u;
    return static_cast<std::uint32_t>(static_cast<float>(channel) * factor) << shift;
}

} // namespace

Quad& tintQuad(Quad& quad, float r, float g, float b, float a) {
    // Tints compound, because each call scales the colour already stored.
    for (QuadVertex& vertex : quad.vertices) {
        const std::uint32_t c = vertex.colour;
        vertex.colour = scaleChannel(c, 24, a) | scaleChannel(c, 16, r) | scaleChannel(c, 8, g) |
                        scaleChannel(c, 0, b);
    }
    return quad;
}

} // namespace ge
