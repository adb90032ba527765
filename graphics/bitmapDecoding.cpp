/*
 * Decodes uncompressed 24-bit bitmaps held in memory into four-byte RGBA texels, without touching
 * files. The header is checked first, and the size it gives then tells how many pixel bytes must
 * follow. Decoding yields an opaque picture in a texture padded to power-of-two sides; an alpha
 * pass may afterwards rewrite the alpha of the picture's own texels. Failure shows in the image's
 * error text or, for a mask, as a false result.
 */
#include "graphics/TextureImage.h"

namespace ge {

namespace {

const char* const unknownFormat = "Do not know this format";

std::uint32_t readLittleEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    // Starts at the most significant byte, the last one: 0x40 0x01 gives 0x01, then 0x0140, which
    // is 320.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

int smallestPowerOfTwoNotBelow(int size) {
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

// Pixel rows are padded to a multiple of four bytes: 3 x width + width mod 4 always is one.
std::size_t bitmapRowBytes(int width) {
    return 3 * std::size_t(width) + std::size_t(width % 4);
}

TextureImage refused(const char* message) {
    TextureImage image;
    image.error = message;
    return image;
}

} // namespace

TextureImage readBitmapHeader(const std::uint8_t* bytes, std::size_t size) {
    if (size < bitmapHeaderSize)
        return refused(unknownFormat);
    const bool isBitmap = bytes[0] == 'B' && bytes[1] == 'M';
    const std::uint32_t bitsPerPixel = readLittleEndian(bytes + 28, 2);
    const std::uint32_t compression = readLittleEndian(bytes + 30, 4);
    if (!isBitmap || bitsPerPixel != 24 || compression != 0)
        return refused(unknownFormat);

    // Bottom-up rows are the only layout we read; a negative height (top-down) is refused too.
    const auto width = static_cast<std::int32_t>(readLittleEndian(bytes + 18, 4));
    const auto height = static_cast<std::int32_t>(readLittleEndian(bytes + 22, 4));
    if (width < 1 || height < 1 || width > largestBitmapSide || height > largestBitmapSide)
        return refused(unknownFormat);

    TextureImage image;
    image.width = width;
    image.height = height;
    return image;
}

std::size_t bitmapPixelBytes(int width, int height) {
    return bitmapRowBytes(width) * std::size_t(height);
}

TextureImage decodeBitmap(const std::uint8_t* bytes, std::size_t size) {
    TextureImage image = readBitmapHeader(bytes, size);
    if (!image.error.empty())
        return image;
    const int width = image.width;
    const int height = image.height;
    // The subtraction cannot wrap around: readBitmapHeader has already refused anything shorter
    // than a header.
    if (size - bitmapHeaderSize < bitmapPixelBytes(width, height))
        return refused(unknownFormat);

    // A 320 x 240 picture gets a 512 x 256 texture, so uScale is 0.625 and vScale 0.9375: the
    // share of each side that the picture fills.
    image.textureWidth = smallestPowerOfTwoNotBelow(width);
    image.textureHeight = smallestPowerOfTwoNotBelow(height);
    image.uScale = float(width) / float(image.textureWidth);
    image.vScale = float(height) / float(image.textureHeight);
    // Zero filling leaves the padding to the right of and below the picture transparent black.
    image.texels.assign(std::size_t(image.textureWidth) * std::size_t(image.textureHeight) * 4, 0);

    // The file stores the bottom row first; the texture holds the top row first.
    const std::size_t rowBytes = bitmapRowBytes(width);
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* pixel = bytes + bitmapHeaderSize + std::size_t(i) * rowBytes;
        std::uint8_t* texel =
            image.texels.data() + std::size_t(height - 1 - i) * image.textureWidth * 4;
        for (int j = 0; j < width; ++j, pixel += 3, texel += 4) {
            // The file stores blue, green, red; the texel wants red first.
            texel[0] = pixel[2];
            texel[1] = pixel[1];
            texel[2] = pixel[0];
            texel[3] = 255;
        }
    }
    return image;
}

// Only exact black (0, 0, 0) turns transparent; (1, 0, 0) stays opaque. Padding texels are
// skipped, as decodeBitmap left their alpha at 0.
void applyAutoAlpha(TextureImage& image) {
    for (int i = 0; i < image.height; ++i) {
        std::uint8_t* texel = image.texels.data() + std::size_t(i) * image.textureWidth * 4;
        for (int j = 0; j < image.width; ++j, texel += 4) {
            const bool black = texel[0] == 0 && texel[1] == 0 && texel[2] == 0;
            texel[3] = black ? 0 : 255;
        }
    }
}

// Takes the first byte of each mask pixel as alpha: 255 is opaque, 0 transparent. The mask is
// measured by the image's size, and one too short returns false before any texel changes.
bool applyMaskAlpha(TextureImage& image, const std::uint8_t* mask, std::size_t size) {
    if (size < bitmapHeaderSize + bitmapPixelBytes(image.width, image.height))
        return false;
    // The mask's header is not examined, and its rows are taken in file order.
    const std::size_t rowBytes = bitmapRowBytes(image.width);
    for (int i = 0; i < image.height; ++i) {
        const std::uint8_t* pixel = mask + bitmapHeaderSize + std::size_t(i) * rowBytes;
        std::uint8_t* texel = image.texels.data() + std::size_t(i) * image.textureWidth * 4;
        for (int j = 0; j < image.width; ++j, pixel += 3, texel += 4)
            texel[3] = pixel[0];
    }
    return true;
}

} // namespace ge
