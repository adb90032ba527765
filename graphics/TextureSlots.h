#pragma once

#include <cstdint>

namespace ge {

// The 256 numbered texture slots of the GL engines and what they select.
// Texture objects, glTexImage2D and nearest filtering are the same calls in
// desktop OpenGL 1.x and in WebGL (OpenGL ES 2), so TextureSlots.cpp is
// compiled once against each API's header, into the engine of that API. The
// fields are the OpenGL engine's, in its order: the engines derive from this.
class TextureSlots {
public:
    static const int slotCount = 256;
    static const int renderTextureWidth = 512;
    static const int renderTextureHeight = 256;

    // Every slot empty (scale 1, size 0), no texture selected and no render
    // target, for a width x height screen; no GL call.
    TextureSlots(int width, int height);

    // Makes the 512 x 256 render texture of RenderTextureSlot, without
    // texels, with nearest filtering; it stays bound.
    void createRenderTexture();
    // Reads the 24-bit bitmap at path with the alpha of alphaMode ("Auto",
    // "Null" or the path of a mask bitmap) and uploads it into the slot with
    // nearest filtering; it stays bound, and currentTexture is not changed. A
    // file that cannot be read ends the program before the slot is touched.
    void loadTextureFile(const char* alphaMode, int slot, const char* path);
    // Deletes every texture the slots hold; their names become 0.
    void deleteTextures();

    std::uint32_t textureId[slotCount];    // GL texture name; 0 = slot empty
    float uScale[slotCount];               // image width / texture width
    float vScale[slotCount];               // image height / texture height
    std::int32_t textureWidth[slotCount];  // a power of two
    std::int32_t textureHeight[slotCount]; // a power of two
    // The slot whose texture takes the frame at the next switch (OpenGL) or is
    // drawn into (WebGL), or -1.
    std::int32_t renderTarget;
    float screenWidth;
    float screenHeight;          // the y flip of the screen is taken against it
    std::int32_t currentTexture; // slot last selected with setTexture, or -1

private:
    // Gives the slot a new width x height texture of the RGBA texels (none:
    // undefined) with nearest filtering, and binds it. Each engine fills a
    // slot once, so an earlier texture in it is not looked for.
    void createTexture(int slot, int width, int height, const std::uint8_t* texels);
};

} // namespace ge
