#include "graphics/TextLayout.h"

namespace ge {

namespace {

const float cellSize = 0.0625f; // one sixteenth of the font image

} // namespace

float lineStartX(float x, int length) {
    // The run of glyphs spans 7 x length + 5 pixels; its middle lands at x + 0.5
    // for an even length and at x + 1 for an odd one.
    float penX = x - float(7 * (length / 2));
    penX = penX - float(3 * (length % 2));
    return penX - 2;
}

Quad makeGlyphQuad(float x, float y, unsigned char c) {
    const float left = float(c % 16) * cellSize;
    const float top = float(c / 16) * cellSize;
    return makeTexturedQuad(x, y, glyphSize, glyphSize, left, top, left + cellSize, top + cellSize);
}

std::vector<Quad> layoutText(float x, float y, const char* text, float r, float g, float b,
                             float a) {
    std::vector<Quad> quads;
    float lineY = y;
    const char* lineStart = text;
    for (const char* end = text;; ++end) {
        if (*end != '\n' && *end != '\0')
            continue;
        float penX = lineStartX(x, int(end - lineStart));
        for (const char* c = lineStart; c != end; ++c) {
            Quad quad = makeGlyphQuad(penX, lineY, static_cast<unsigned char>(*c));
            quads.push_back(tintQuad(quad, r, g, b, a));
            penX = penX + glyphAdvance;
        }
        if (*end == '\0')
            return quads;
        lineY = lineY + lineAdvance;
        lineStart = end + 1;
    }
}

void drawFontText(XGraphicEngine& engine, int selectedSlot, float x, float y, const char* text,
                  float r, float g, float b, float a) {
    engine.setTexture(FontSlot);
    for (const Quad& quad : layoutText(x, y, text, r, g, b, a))
        engine.drawQuad(quad);
    engine.setTexture(selectedSlot);
}

} // namespace ge
