#pragma once

#include "tools/images/bmpWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Small bitmap files for the loader's tests and the fuzzer's seeds, made with
// the images tool's writer, so that no binary fixture is checked in.

using Rgb = Colour;

// A different colour for every pixel of images up to 256 wide, so that a misplaced byte shows.
inline Rgb distinctColour(int x, int y) {
    return {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x * 7 + y * 13 + 1)};
}

// The 54 header bytes of a bitmap file of this layout, with no rows after them.
inline std::vector<std::uint8_t> makeBitmapHeader(const BitmapLayout& layout) {
    return encodeBmpHeader(layout);
}

// The bytes of a bitmap file of this layout. The fill bytes of the rows are
// not zero, so that reading them as pixels shows.
inline std::vector<std::uint8_t> makeBitmap(const BitmapLayout& layout, const PixelColour& colour) {
    return encodeBmp(layout, colour, 0xAB);
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}
