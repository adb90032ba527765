#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Builds small bitmap files for the loader's tests, so no binary fixture is checked in.

struct Rgb {
    std::uint8_t r, g, b;
};

// Colour of the pixel in column x, row y (row 0 at the top of the image).
using PixelColour = std::function<Rgb(int x, int y)>;

// A different colour for every pixel of images up to 256 wide, so that a misplaced byte shows.
inline Rgb distinctColour(int x, int y) {
    return {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x * 7 + y * 13 + 1)};
}

struct BitmapLayout {
    int width;
    int height;
    int bitsPerPixel = 24;
    int compression = 0;
};

inline void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value,
                            int count) {
    for (int i = 0; i < count; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

// The 54 header bytes of a bitmap file of this layout, the file size left at 0.
inline std::vector<std::uint8_t> makeBitmapHeader(const BitmapLayout& layout) {
    std::vector<std::uint8_t> bytes(54);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 10, 54, 4);
    putLittleEndian(bytes, 14, 40, 4);
    putLittleEndian(bytes, 18, std::uint32_t(layout.width), 4);
    putLittleEndian(bytes, 22, std::uint32_t(layout.height), 4);
    putLittleEndian(bytes, 26, 1, 2);
    putLittleEndian(bytes, 28, std::uint32_t(layout.bitsPerPixel), 2);
    putLittleEndian(bytes, 30, std::uint32_t(layout.compression), 4);
    return bytes;
}

// The bytes of a bottom-up 24-bit bitmap file: 54 header bytes, then the rows,
// bottom row first, each padded with width mod 4 fill bytes.
inline std::vector<std::uint8_t> makeBitmap(const BitmapLayout& layout, const PixelColour& colour) {
    const int width = layout.width;
    const int height = layout.height;
    std::vector<std::uint8_t> bytes = makeBitmapHeader(layout);
    for (int fileRow = 0; width > 0 && fileRow < height; ++fileRow) {
        const int y = height - 1 - fileRow;
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            bytes.insert(bytes.end(), {c.b, c.g, c.r});
        }
        // Fill bytes that are not zero, so that reading them as pixels shows.
        bytes.insert(bytes.end(), std::size_t(width % 4), 0xAB);
    }
    putLittleEndian(bytes, 2, std::uint32_t(bytes.size()), 4);
    return bytes;
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}
