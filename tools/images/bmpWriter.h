#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/images/Canvas.h"

// The project's one bitmap writer: the images tool paints the game's bitmaps
// with it, and the tests and the fuzzer's seeds build their files with it, so
// that no binary fixture is checked in.

// The header fields that say how a file's pixels are laid out. The game's
// bitmaps are 24 bits, uncompressed, bottom row first (a positive height);
// the tests write other values to make files that the game must refuse.
struct BitmapLayout {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    int compression = 0;
};

// The colour of the pixel in column x, row y (row 0 at the top of the image).
using PixelColour = std::function<Colour(int x, int y)>;

// The 54 header bytes of a file of this layout with pixelBytes of rows after
// them: the file size, 72 dots per inch both ways, no palette.
std::vector<unsigned char> encodeBmpHeader(const BitmapLayout& layout,
                                           std::uint32_t pixelBytes = 0);

// The whole file: the header, then (for a positive width and height) the rows
// as 24-bit pixels, bottom row first, each padded to four bytes with rowFill.
std::vector<unsigned char> encodeBmp(const BitmapLayout& layout, const PixelColour& colour,
                                     unsigned char rowFill = 0);

// The bytes of an uncompressed 24-bit Windows bitmap of the canvas, bottom row first.
std::vector<unsigned char> encodeBmp(const Canvas& canvas);

// Writes encodeBmp(canvas) to path; false when the file cannot be written.
bool writeBmp(const Canvas& canvas, const std::string& path);
