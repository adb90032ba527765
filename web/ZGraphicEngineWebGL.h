#pragma once

#include "graphics/TextureSlots.h"
#include "graphics/XGraphicEngine.h"

#include <cstdint>
#include <vector>

namespace ge {

// Draws with WebGL 1 (OpenGL ES 2 shaders) what the desktop's OpenGL engine
// draws with the fixed-function pipeline, pixel for pixel: quads textured with
// nearest filtering and modulated by their vertex colours, blended by alpha.
// Textures live in 256 numbered slots; slot 0 is the 512 x 256 render texture.
// Where the desktop copies the window's top-left corner into the render
// texture at the switch, this engine draws into the texture itself, through a
// frame buffer object, while the texture is the render target.
class ZGraphicEngineWebGL final : public XGraphicEngine, public TextureSlots {
public:
    // Compiles the shaders, sets up blending and the render texture in slot 0
    // for a width x height canvas; needs a current WebGL context.
    ZGraphicEngineWebGL(int width, int height);
    // Deletes every texture the slots hold, the frame buffer and the shaders.
    ~ZGraphicEngineWebGL();
    ZGraphicEngineWebGL(const ZGraphicEngineWebGL&) = delete;
    ZGraphicEngineWebGL& operator=(const ZGraphicEngineWebGL&) = delete;

    // Does nothing.
    void beginFrame() override;
    // Clears the colour of the current target to (r, g, b); the render
    // texture keeps its opaque alpha.
    void clear(float r, float g, float b) override;
    // Draws the quads still waiting; the browser shows the canvas afterwards.
    void endFrame() override;
    // Selects the slot's texture for the following quads unless it is already
    // selected; -1 or an empty slot draws untextured.
    void setTexture(int slot) override;
    // Queues the quad, textured with the selected slot, at targetHeight - y.
    void drawQuad(const Quad& quad) override;
    // Draws what is queued, then makes the slot's texture (or, with -1, the
    // canvas, whose whole drawing buffer the logical screen is stretched
    // over) the surface that the following drawing goes to.
    void setRenderTarget(int slot) override;
    // Draws the text with the font of slot 4 and selects the previous slot again.
    void drawText(float x, float y, const char* text, float r, float g, float b, float a) override;

    // Draws the queued quads with the selected texture; the engine does it
    // before every change of state that the queued quads must not see.
    void flushQuads();

    // Draws what is queued, then reads the canvas (after endFrame: the frame
    // just drawn, before the browser shows it) into rgb, three bytes a pixel,
    // the top row first; the surface drawn into stays as it was. The canvas's
    // drawing buffer is the logical screen's size, as on the frame page.
    void readFrame(std::vector<unsigned char>& rgb);

    float targetHeight; // of the surface drawn into: the y flip is taken against it

private:
    // One corner as the vertex shader reads it.
    struct Vertex {
        float x;
        float y;
        float u;
        float v;
        std::uint8_t colour[4]; // red, green, blue, alpha
    };

    void useSurface(int width, int height);

    std::uint32_t program = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::uint32_t frameBuffer = 0;
    int viewScaleLocation = -1;
    int texturedLocation = -1;
    std::vector<Vertex> queued;
};

} // namespace ge

// The page's one WebGL engine; the shell creates it and the texture loader fills its slots.
extern ge::ZGraphicEngineWebGL* webGLEngine;

// Reads the 24-bit bitmap at path, gives it the alpha of alphaMode ("Auto": black
// transparent; "Null": opaque; else the path of a mask bitmap) and uploads it into
// webGLEngine's slot, as the desktop's loadTexture does, once the quads queued
// with the slot's earlier texture are drawn. A file that cannot be read ends
// the program.
void loadWebGLTexture(const char* alphaMode, int slot, const char* path);
