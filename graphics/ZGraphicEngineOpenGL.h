#pragma once

#include "graphics/TextureSlots.h"
#include "graphics/XGraphicEngine.h"

#include <vector>

namespace ge {

// Draws with OpenGL 1.x immediate mode into the current context's frame
// buffer. Textures live in 256 numbered slots; slot 0 is the 512 x 256 render
// texture that receives the frame buffer when the render target is switched.
class ZGraphicEngineOpenGL final : public XGraphicEngine, public TextureSlots {
public:
    // Sets up a pixel projection (origin bottom-left) for a width x height
    // viewport, blending, and the render texture in slot 0; needs a current context.
    ZGraphicEngineOpenGL(int width, int height);
    // Deletes every texture the slots hold.
    ~ZGraphicEngineOpenGL();
    ZGraphicEngineOpenGL(const ZGraphicEngineOpenGL&) = delete;
    ZGraphicEngineOpenGL& operator=(const ZGraphicEngineOpenGL&) = delete;

    // Does nothing.
    void beginFrame() override;
    // Clears the colour buffer to (r, g, b).
    void clear(float r, float g, float b) override;
    // Does nothing: the window shows the frame.
    void endFrame() override;
    // Binds the slot's texture unless the slot is already selected; -1 binds none.
    void setTexture(int slot) override;
    // Draws the quad, textured with the selected slot, at screenHeight - y.
    void drawQuad(const Quad& quad) override;
    // Copies the frame buffer's top-left corner into the previous target's texture,
    // then records slot (or -1) as the target.
    void setRenderTarget(int slot) override;
    // Draws the text with the font of slot 4 and selects the previous slot again.
    void drawText(float x, float y, const char* text, float r, float g, float b, float a) override;

    // Reads the width x height view of the frame buffer being drawn (after
    // endFrame: the frame just drawn, not yet swapped) into rgb, three bytes a
    // pixel, the top row first.
    void readFrame(std::vector<unsigned char>& rgb) const;
};

} // namespace ge

// The program's one OpenGL engine; the shell creates it and the texture loader fills its slots.
extern ge::ZGraphicEngineOpenGL* openGLEngine;

// Reads the 24-bit bitmap at path, gives it the alpha of alphaMode ("Auto": black
// transparent; "Null": opaque; else the path of a mask bitmap) and uploads it into
// openGLEngine's slot. A file that cannot be read ends the program.
void loadTexture(const char* alphaMode, int slot, const char* path);
