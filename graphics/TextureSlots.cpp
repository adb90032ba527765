#include "graphics/TextureSlots.h"

#include "graphics/TextureImage.h"
#include "graphics/XGraphicEngine.h"
#include "shell/log.h"

// The browser's engine builds this with OpenGL ES 2's header, the desktop's
// with OpenGL's; every call below means the same in both.
#ifdef DRENCHWICK_GLES2
#include <GLES2/gl2.h>
#else
#include <GL/gl.h>
#endif
#include <string>

namespace ge {

TextureSlots::TextureSlots(int width, int height) {
    for (int slot = 0; slot < slotCount; ++slot) {
        textureId[slot] = 0;
        uScale[slot] = 1;
        vScale[slot] = 1;
        textureWidth[slot] = 0;
        textureHeight[slot] = 0;
    }
    renderTarget = -1;
    screenWidth = float(width);
    screenHeight = float(height);
    currentTexture = -1;
}

void TextureSlots::createTexture(int slot, int width, int height, const std::uint8_t* texels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    textureId[slot] = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Every picture is pixel art shown at whole multiples: nothing is smoothed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    textureWidth[slot] = width;
    textureHeight[slot] = height;
}

void TextureSlots::createRenderTexture() {
    createTexture(RenderTextureSlot, renderTextureWidth, renderTextureHeight, nullptr);
    uScale[RenderTextureSlot] = 1;
    vScale[RenderTextureSlot] = 1;
}

void TextureSlots::loadTextureFile(const char* alphaMode, int slot, const char* path) {
    // Decoded completely before the slot is touched, so a refused file leaves it as it was.
    const TextureImage image = loadTextureImage(alphaMode, path);
    uScale[slot] = image.uScale;
    vScale[slot] = image.vScale;
    createTexture(slot, image.textureWidth, image.textureHeight, image.texels.data());
    logMessage(("Texture " + std::string(path) + " is loaded.").c_str(), "GE");
}

void TextureSlots::deleteTextures() {
    for (int slot = 0; slot < slotCount; ++slot) {
        if (textureId[slot] != 0) {
            const GLuint name = textureId[slot];
            glDeleteTextures(1, &name);
            textureId[slot] = 0;
        }
    }
}

} // namespace ge
