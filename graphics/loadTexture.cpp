#include "graphics/TextureImage.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "shell/log.h"

#include <GL/gl.h>
#include <string>

void loadTexture(const char* alphaMode, int slot, const char* path) {
    // Decoded completely before the slot is touched, so a refused file leaves it as it was.
    const ge::TextureImage image = ge::loadTextureImage(alphaMode, path);
    ge::ZGraphicEngineOpenGL& engine = *openGLEngine;
    engine.uScale[slot] = image.uScale;
    engine.vScale[slot] = image.vScale;
    engine.textureWidth[slot] = image.textureWidth;
    engine.textureHeight[slot] = image.textureHeight;

    // Each engine loads a slot once, so an earlier texture in it is not looked for.
    GLuint name = 0;
    glGenTextures(1, &name);
    engine.textureId[slot] = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.textureWidth, image.textureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    logMessage(("Texture " + std::string(path) + " is loaded.").c_str(), "GE");
}
