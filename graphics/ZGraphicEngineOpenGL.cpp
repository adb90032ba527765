#include "graphics/ZGraphicEngineOpenGL.h"

#include "graphics/TextLayout.h"
#include "shell/log.h"

#include <GL/gl.h>

ge::ZGraphicEngineOpenGL* openGLEngine = nullptr;

namespace ge {

ZGraphicEngineOpenGL::ZGraphicEngineOpenGL(int width, int height) : TextureSlots(width, height) {
    logMessage("Loading Graphic Engine...", "GE");
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glOrtho(0, screenWidth, 0, screenHeight, -1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    createRenderTexture();
    logMessage("Graphic Engine is ready!", "GE");
}

ZGraphicEngineOpenGL::~ZGraphicEngineOpenGL() {
    deleteTextures();
    logMessage("Graphic Engine is destroyed.", "GE");
}

void ZGraphicEngineOpenGL::beginFrame() {}

void ZGraphicEngineOpenGL::clear(float r, float g, float b) {
    glClearColor(r, g, b, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ZGraphicEngineOpenGL::endFrame() {}

void ZGraphicEngineOpenGL::setTexture(int slot) {
    // The only state cache: text and sprites select the same slot again and again.
    if (slot == currentTexture)
        return;
    currentTexture = slot;
    glBindTexture(GL_TEXTURE_2D, slot < 0 ? 0 : textureId[slot]);
}

void ZGraphicEngineOpenGL::drawQuad(const Quad& quad) {
    // Before any selection there is no slot to scale for; coordinates pass unchanged.
    const float uFactor = currentTexture < 0 ? 1 : uScale[currentTexture];
    const float vFactor = currentTexture < 0 ? 1 : vScale[currentTexture];
    // Every quad is textured, so texturing stays on after the quad: switching
    // it off again made the driver draw each quad on its own, while quads in a
    // row now reach it as one batch, until a texture switch or a read of the
    // frame buffer. Enabling what is already on is no state change.
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_POLYGON);
    // Around the edge: top-left, top-right, bottom-right, bottom-left.
    for (int corner : {0, 1, 3, 2}) {
        const QuadVertex& vertex = quad.vertices[corner];
        const std::uint32_t colour = vertex.colour;
        glColor4f(float((colour >> 16) & 255) / 255, float((colour >> 8) & 255) / 255,
                  float(colour & 255) / 255, float(colour >> 24) / 255);
        glTexCoord2f(vertex.u * uFactor, vertex.v * vFactor);
        glVertex2f(vertex.x, screenHeight - vertex.y);
    }
    glEnd();
}

void ZGraphicEngineOpenGL::setRenderTarget(int slot) {
    if (renderTarget != -1) {
        // Bound directly: the selection of setTexture stays as it was.
        glBindTexture(GL_TEXTURE_2D, textureId[renderTarget]);
        const int bottom = int(screenHeight - float(textureHeight[renderTarget]));
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, bottom, textureWidth[renderTarget],
                         textureHeight[renderTarget], 0);
    }
    renderTarget = slot;
}

void ZGraphicEngineOpenGL::drawText(float x, float y, const char* text, float r, float g, float b,
                                    float a) {
    drawFontText(*this, currentTexture, x, y, text, r, g, b, a);
}

void ZGraphicEngineOpenGL::readFrame(std::vector<unsigned char>& rgb) const {
    const int width = int(screenWidth);
    const int height = int(screenHeight);
    rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL's rows run bottom to top: each is read into its place from the top.
    for (int row = 0; row < height; ++row)
        glReadPixels(0, height - 1 - row, width, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     rgb.data() + std::size_t(row) * std::size_t(width) * 3);
}

} // namespace ge
