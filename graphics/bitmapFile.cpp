#include "graphics/TextureImage.h"
#include "shell/log.h"

#include <cstdio>
#include <cstring>

namespace ge {

namespace {

const char* const cannotOpen = "Cannot open texture file";
const char* const unknownFormat = "Do not know this format";

TextureImage refused(const char* message) {
    TextureImage image;
    image.error = message;
    return image;
}

// Appends count bytes of the file to bytes; false when the file ends first.
// Reading in pieces lets a header that promises more than the file holds fail at
// the end of the file, without first reserving the whole promised size.
bool readBytes(std::FILE* file, std::size_t count, std::vector<std::uint8_t>& bytes) {
    const std::size_t piece = std::size_t(1) << 20;
    while (count > 0) {
        const std::size_t wanted = count < piece ? count : piece;
        const std::size_t start = bytes.size();
        bytes.resize(start + wanted);
        if (std::fread(bytes.data() + start, 1, wanted, file) != wanted)
            return false;
        count -= wanted;
    }
    return true;
}

// The header and exactly the pixel rows it announces, decoded with opaque texels.
TextureImage readOpaqueBitmap(std::FILE* file) {
    std::vector<std::uint8_t> bytes;
    if (!readBytes(file, bitmapHeaderSize, bytes))
        return refused(unknownFormat);
    const TextureImage header = readBitmapHeader(bytes.data(), bytes.size());
    if (!header.error.empty())
        return header;
    if (!readBytes(file, bitmapPixelBytes(header.width, header.height), bytes))
        return refused(unknownFormat);
    return decodeBitmap(bytes.data(), bytes.size());
}

// Gives the image the alpha of the mask bitmap at path, which must cover the image.
const char* applyMaskFile(TextureImage& image, const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return cannotOpen;
    std::vector<std::uint8_t> mask;
    const std::size_t size = bitmapHeaderSize + bitmapPixelBytes(image.width, image.height);
    const bool complete = readBytes(file, size, mask);
    std::fclose(file);
    if (!complete || !applyMaskAlpha(image, mask.data(), mask.size()))
        return unknownFormat;
    return nullptr;
}

} // namespace

TextureImage readBitmapFile(const char* alphaMode, const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return refused(cannotOpen);
    TextureImage image = readOpaqueBitmap(file);
    std::fclose(file);
    if (!image.error.empty())
        return image;

    if (std::strcmp(alphaMode, "Auto") == 0) {
        applyAutoAlpha(image);
    } else if (std::strcmp(alphaMode, "Null") != 0) {
        if (const char* error = applyMaskFile(image, alphaMode))
            return refused(error);
    }
    return image;
}

TextureImage loadTextureImage(const char* alphaMode, const char* path) {
    TextureImage image = readBitmapFile(alphaMode, path);
    if (!image.error.empty())
        logError(image.error.c_str(), "GE");
    return image;
}

} // namespace ge
