#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ge {

// A decoded bitmap laid out as the texture that will hold it: the image sits
// in the top-left corner of a power-of-two texture, top row first.
struct TextureImage {
    int width = 0;         // of the image, pixels
    int height = 0;        // of the image, pixels
    int textureWidth = 0;  // smallest power of two not below width
    int textureHeight = 0; // smallest power of two not below height
    float uScale = 0;      // width / textureWidth
    float vScale = 0;      // height / textureHeight
    // textureWidth x textureHeight texels of red, green, blue, alpha; zero outside the image.
    std::vector<std::uint8_t> texels;
    // Empty when the image was decoded; otherwise the text to log.
    std::string error;
};

// The fixed size of the file and info headers in front of the pixel rows.
constexpr std::size_t bitmapHeaderSize = 54;

// Images wider or higher than this are refused as broken files, so that no
// header can demand an absurd buffer.
constexpr int largestBitmapSide = 16384;

// Checks the 54-byte header and returns the image's width and height in an
// otherwise empty image, or an image whose error says why it is refused.
TextureImage readBitmapHeader(const std::uint8_t* bytes, std::size_t size);

// Bytes of pixel rows that follow the header of an image this size.
std::size_t bitmapPixelBytes(int width, int height);

// Decodes a whole 24-bit bitmap file held in memory; every texel is opaque.
TextureImage decodeBitmap(const std::uint8_t* bytes, std::size_t size);

// Makes pure black transparent and everything else opaque.
void applyAutoAlpha(TextureImage& image);

// Takes each texel's alpha from the first byte of the mask pixel at the same
// file position; returns false (image unchanged) when the mask is too short.
bool applyMaskAlpha(TextureImage& image, const std::uint8_t* mask, std::size_t size);

// Reads the bitmap at path and gives it the alpha of alphaMode ("Auto",
// "Null", or the path of a mask bitmap); failures come back in the error.
TextureImage readBitmapFile(const char* alphaMode, const char* path);

// As readBitmapFile, but a failure is logged under "GE" and ends the program.
TextureImage loadTextureImage(const char* alphaMode, const char* path);

} // namespace ge
