#pragma once

#include "graphics/XGraphicEngine.h"

#include <vector>

namespace ge {

// The bitmap font (FontSlot) holds byte c's glyph in column c mod 16 and row
// c div 16 of its 16 x 16 cells.
constexpr float glyphSize = 12;   // pixels, width and height of a glyph quad
constexpr float glyphAdvance = 7; // pixels from one glyph to the next; glyphs overlap
constexpr float lineAdvance = 14; // pixels from one line's top to the next

// Left edge of the first glyph of a line of length bytes centred on x.
float lineStartX(float x, int length);

// The white 12 x 12 quad of byte c's font cell with its top-left corner at (x, y).
Quad makeGlyphQuad(float x, float y, unsigned char c);

// The tinted glyph quads of text, in drawing order: each line (ended by "\n" or
// the end) centred on x, the first line's top at y.
std::vector<Quad> layoutText(float x, float y, const char* text, float r, float g, float b,
                             float a);

// Draws text with the font through engine, then selects selectedSlot again.
void drawFontText(XGraphicEngine& engine, int selectedSlot, float x, float y, const char* text,
                  float r, float g, float b, float a);

} // namespace ge
