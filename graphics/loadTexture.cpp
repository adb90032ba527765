/*
 * Forwards texture loading to the global engine, which must already exist.
 */
#include "graphics/ZGraphicEngineOpenGL.h"

void loadTexture(const char* alphaMode, int slot, const char* path) {
    openGLEngine->loadTextureFile(alphaMode, slot, path);
}
