// libFuzzer target for the bitmap decoder. An input is a colour bitmap file,
// optionally followed by a mask bitmap file of the same size. Every input is
// decoded from memory and given each of the three alpha modes ("Null", "Auto"
// and the mask); the result is compared with what the bytes say, so a wrong
// texel stops the fuzzer as surely as a read past the input. The same bytes
// are then read as files by the loader, which must give the same images.

#include "fuzz/MemoryFile.h"
#include "graphics/TextureImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stops the run with the broken expectation; libFuzzer saves the input.
void require(bool holds, const char* expectation) {
    if (holds)
        return;
    std::fprintf(stderr, "bitmap fuzzer: expected %s\n", expectation);
    std::abort();
}

bool isPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

std::uint32_t littleEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::size_t rowBytes(int width) {
    return 3 * std::size_t(width) + std::size_t(width) % 4;
}

const std::uint8_t* texelAt(const ge::TextureImage& image, int column, int row) {
    return &image.texels[(std::size_t(row) * std::size_t(image.textureWidth) + column) * 4];
}

void checkRefusal(const ge::TextureImage& image) {
    require(image.error == "Do not know this format", "a refusal to say so");
    require(image.texels.empty(), "no texels in a refused image");
}

// The texture's size follows from the header; the file's bytes are all there.
void checkLayout(const ge::TextureImage& image, const std::uint8_t* data, std::size_t size) {
    require(data[0] == 'B' && data[1] == 'M', "only files marked BM decoded");
    require(littleEndian(data + 28, 2) == 24 && littleEndian(data + 30, 4) == 0,
            "only uncompressed 24-bit files decoded");
    require(image.width == int(littleEndian(data + 18, 4)) &&
                image.height == int(littleEndian(data + 22, 4)),
            "the header's width and height");
    require(image.width >= 1 && image.height >= 1 && image.width <= ge::largestBitmapSide &&
                image.height <= ge::largestBitmapSide,
            "sides within 1..largestBitmapSide");
    require(size >= ge::bitmapHeaderSize + rowBytes(image.width) * std::size_t(image.height),
            "every pixel row in the file");
    require(isPowerOfTwo(image.textureWidth) && image.textureWidth >= image.width &&
                image.textureWidth < 2 * image.width + 1,
            "the smallest power of two not below the width");
    require(isPowerOfTwo(image.textureHeight) && image.textureHeight >= image.height &&
                image.textureHeight < 2 * image.height + 1,
            "the smallest power of two not below the height");
    require(image.uScale == float(image.width) / float(image.textureWidth) &&
                image.vScale == float(image.height) / float(image.textureHeight),
            "scales of image over texture size");
    require(image.texels.size() ==
                std::size_t(image.textureWidth) * std::size_t(image.textureHeight) * 4,
            "four bytes for every texel");
}

// File row i lands in texel row height-1-i as red, green, blue, opaque; the rest stays zero.
void checkTexels(const ge::TextureImage& image, const std::uint8_t* data) {
    for (int row = 0; row < image.textureHeight; ++row) {
        for (int column = 0; column < image.textureWidth; ++column) {
            const std::uint8_t* texel = texelAt(image, column, row);
            if (row >= image.height || column >= image.width) {
                require(texel[0] == 0 && texel[1] == 0 && texel[2] == 0 && texel[3] == 0,
                        "zero outside the image");
                continue;
            }
            const std::size_t fileRow = std::size_t(image.height - 1 - row);
            const std::uint8_t* pixel =
                data + ge::bitmapHeaderSize + fileRow * rowBytes(image.width) + 3 * column;
            require(texel[0] == pixel[2] && texel[1] == pixel[1] && texel[2] == pixel[0] &&
                        texel[3] == 255,
                    "the pixel's colour, opaque");
        }
    }
}

// Returns the image with the alpha of "Auto".
ge::TextureImage checkAutoAlpha(const ge::TextureImage& opaque) {
    ge::TextureImage image = opaque;
    ge::applyAutoAlpha(image);
    for (std::size_t i = 0; i < image.texels.size(); i += 4) {
        require(std::memcmp(&image.texels[i], &opaque.texels[i], 3) == 0,
                "Auto to leave the colours alone");
        const bool black =
            image.texels[i] == 0 && image.texels[i + 1] == 0 && image.texels[i + 2] == 0;
        // Outside the image the texels were zero and stay so.
        require(image.texels[i + 3] == (black ? 0 : 255) || opaque.texels[i + 3] == 0,
                "Auto alpha 0 for pure black only");
    }
    return image;
}

// The mask is whatever follows the colour file; its rows are taken in file
// order. Returns the masked image, or one that says why the mask was refused.
ge::TextureImage checkMaskAlpha(const ge::TextureImage& opaque, const std::uint8_t* mask,
                                std::size_t size) {
    ge::TextureImage image = opaque;
    const std::size_t needed = ge::bitmapHeaderSize + rowBytes(image.width) * image.height;
    const bool applied = ge::applyMaskAlpha(image, mask, size);
    require(applied == (size >= needed), "a mask applied exactly when it covers the image");
    if (!applied) {
        require(image.texels == opaque.texels, "a short mask to change nothing");
        ge::TextureImage refused;
        refused.error = "Do not know this format";
        return refused;
    }
    for (int row = 0; row < image.textureHeight; ++row) {
        for (int column = 0; column < image.textureWidth; ++column) {
            const std::uint8_t* texel = texelAt(image, column, row);
            const std::uint8_t* before = texelAt(opaque, column, row);
            require(std::memcmp(texel, before, 3) == 0, "the mask to leave the colours alone");
            const bool inImage = row < image.height && column < image.width;
            const std::uint8_t expected =
                inImage ? mask[ge::bitmapHeaderSize + std::size_t(row) * rowBytes(image.width) +
                               3 * std::size_t(column)]
                        : before[3];
            require(texel[3] == expected, "alpha from the mask pixel's first byte");
        }
    }
    return image;
}

void requireSameImage(const ge::TextureImage& read, const ge::TextureImage& decoded,
                      const char* expectation) {
    require(read.error == decoded.error && read.texels == decoded.texels &&
                read.width == decoded.width && read.height == decoded.height &&
                read.textureWidth == decoded.textureWidth &&
                read.textureHeight == decoded.textureHeight,
            expectation);
}

// The loader's file reading gives what decoding the bytes in memory gave, in every mode.
void checkFileReading(const std::uint8_t* data, std::size_t size, std::size_t colourSize,
                      const ge::TextureImage& opaque, const ge::TextureImage& automatic,
                      const ge::TextureImage& masked) {
    static MemoryFile colourFile("colour");
    static MemoryFile maskFile("mask");
    colourFile.fill(data, size);
    requireSameImage(ge::readBitmapFile("Null", colourFile.name()), opaque,
                     "the file read with \"Null\" as decoded");
    requireSameImage(ge::readBitmapFile("Auto", colourFile.name()), automatic,
                     "the file read with \"Auto\" as decoded");
    if (!opaque.error.empty())
        return;
    maskFile.fill(data + colourSize, size - colourSize);
    requireSameImage(ge::readBitmapFile(maskFile.name(), colourFile.name()), masked,
                     "the file read with a mask file as decoded");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ge::TextureImage image = ge::decodeBitmap(data, size);
    if (!image.error.empty()) {
        checkRefusal(image);
        checkFileReading(data, size, 0, image, image, image);
        return 0;
    }
    checkLayout(image, data, size);
    checkTexels(image, data);
    const ge::TextureImage automatic = checkAutoAlpha(image);
    const std::size_t colourSize =
        ge::bitmapHeaderSize + rowBytes(image.width) * std::size_t(image.height);
    const ge::TextureImage masked = checkMaskAlpha(image, data + colourSize, size - colourSize);
    checkFileReading(data, size, colourSize, image, automatic, masked);
    return 0;
}
