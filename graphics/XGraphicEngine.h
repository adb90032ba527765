#pragma once

#include <cstdint>

namespace ge {

// One corner of a quad. Coordinates are pixels, origin top-left, y downward;
// u and v run 0..1 across the loaded image (not its power-of-two texture).
struct QuadVertex {
    float x;
    float y;
    std::uint32_t colour; // ARGB: alpha in bits 31..24, red 23..16, green 15..8, blue 7..0
    float u;
    float v;
};

// Four corners in the order top-left, top-right, bottom-left, bottom-right.
struct Quad {
    QuadVertex vertices[4];
};

// The texture slots the program fills at start-up.
enum TextureSlot : int {
    RenderTextureSlot = 0, // receives the frame buffer, 512 x 256
    FontSlot = 4,          // a 16 x 16 grid of glyph cells
    SystemSlot = 5,        // HUD panels and the plain white bar region
    SpriteSlot = 6,        // the 128 x 128 sprite atlas
};

// A white quad covering (x, y)..(x + w, y + h) with texture coordinates 0..1.
Quad makeQuad(float x, float y, float w, float h);

// A white quad covering (x, y)..(x + w, y + h) that shows the texture's
// rectangle (left, top)..(right, bottom).
Quad makeTexturedQuad(float x, float y, float w, float h, float left, float top, float right,
                      float bottom);

// Flips the quad about its middle, left to right (MirrorLeftRight) or top to
// bottom; each vertex keeps its colour and texture coordinates, so the picture
// turns while its place stays. Returns the same quad.
enum MirrorAxis { MirrorLeftRight, MirrorUpsideDown };
Quad& mirrorQuad(Quad& quad, MirrorAxis axis);

// Multiplies each vertex colour channel by the factor (cut toward zero); returns the same quad.
Quad& tintQuad(Quad& quad, float r, float g, float b, float a);

// The game's only drawing interface: textured quads and bitmap text.
// Owners destroy the concrete engines; there is no virtual destructor.
class XGraphicEngine {
public:
    // Starts a frame.
    virtual void beginFrame() = 0;
    // Clears the whole frame buffer to the colour (components 0..1).
    virtual void clear(float r, float g, float b) = 0;
    // Ends the frame and presents what was drawn.
    virtual void endFrame() = 0;
    // Selects the texture slot (0..255) that the following quads sample.
    virtual void setTexture(int slot) = 0;
    // Draws one textured, coloured quad with the selected texture.
    virtual void drawQuad(const Quad& quad) = 0;
    // Makes the slot's texture the render target, or none with -1: from the
    // next switch on, the texture holds, at its top-left corner, what was
    // drawn while it was the target. The OpenGL engine copies the frame
    // buffer into it at the switch; the WebGL engine draws into it directly.
    virtual void setRenderTarget(int slot) = 0;
    // Draws lines of bitmap text, each centred on x, the first line's top at y.
    virtual void drawText(float x, float y, const char* text, float r, float g, float b,
                          float a) = 0;

protected:
    ~XGraphicEngine() = default;
};

} // namespace ge
