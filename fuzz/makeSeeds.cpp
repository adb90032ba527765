// Writes the fuzzer's seed corpus: tiny bitmaps that decode, colour files
// followed by their masks, and broken ones that each break one rule of the
// format, so the fuzzer starts from every path of the decoder.
// Usage: make-fuzz-seeds DIRECTORY

#include "fixtures/bitmapFiles.h"
#include "graphics/TextureImage.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both vectors end up in one file image: the colour bitmap first, then whatever the decoder's
// caller takes as the mask.
Bytes concatenated(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Cuts the copy to its first size bytes and leaves the caller's vector whole. A size above the
// current length would pad with zeros instead.
Bytes truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Needs at least two bytes, since the mark is written without a length check.
Bytes withMark(Bytes bytes, std::uint8_t first, std::uint8_t second) {
    bytes[0] = first;
    bytes[1] = second;
    return bytes;
}

bool writeSeed(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes
    // buffered bytes, so its failure counts as a failed seed.
    return std::fclose(file) == 0 && written;
}

// Black, near-black and bright pixels, for the transparent colour of "Auto".
Rgb blackAndNearBlack(int x, int y) {
    // Colours run along diagonals: (0,0) is black, (1,0) differs from black by one in blue, (2,0)
    // is white. The middle one must stay opaque under "Auto".
    switch ((x + y) % 3) {
    case 0:
        return {0, 0, 0};
    case 1:
        return {0, 0, 1};
    default:
        return {255, 255, 255};
    }
}

// A mask whose first (blue) byte differs per pixel.
Rgb maskColour(int x, int y) {
    // The sum may pass 255 and wraps: pixel (4,2) gives 160 + 180 + 5 = 345, stored as 89. The
    // values still differ across the 5 x 3 mask.
    return {0, 0, std::uint8_t(x * 40 + y * 90 + 5)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-fuzz-seeds DIRECTORY\n", stderr);
        return 2;
    }
    const std::string directory = argv[1];
    // Base of several broken seeds; the helpers take it by value, so each starts from the intact
    // bitmap.
    const Bytes small = makeBitmap({5, 3}, distinctColour);
    // In the short mask pair, 60 bytes are fewer than the 54 + 2 * 12 = 78 a 3 x 2 mask needs, so
    // the colour part decodes and the mask is refused.
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"valid-1x1.bmp", makeBitmap({1, 1}, distinctColour)},
        {"valid-4x4.bmp", makeBitmap({4, 4}, distinctColour)},
        {"valid-5x3.bmp", small},
        {"valid-6x2.bmp", makeBitmap({6, 2}, distinctColour)},
        {"valid-7x1.bmp", makeBitmap({7, 1}, distinctColour)},
        {"valid-1x17.bmp", makeBitmap({1, 17}, distinctColour)},
        {"valid-auto-black.bmp", makeBitmap({4, 3}, blackAndNearBlack)},
        {"valid-trailing-bytes.bmp", concatenated(makeBitmap({2, 2}, distinctColour), {1, 2, 3})},
        {"mask-pair-3x2.bmp",
         concatenated(makeBitmap({3, 2}, distinctColour), makeBitmap({3, 2}, maskColour))},
        {"mask-pair-5x3.bmp", concatenated(small, makeBitmap({5, 3}, maskColour))},
        {"mask-short-3x2.bmp", concatenated(makeBitmap({3, 2}, distinctColour),
                                            truncated(makeBitmap({3, 2}, maskColour), 60))},
        {"broken-short-header.bmp", truncated(small, 20)},
        {"broken-header-only.bmp", truncated(small, 54)},
        {"broken-truncated-rows.bmp", truncated(small, small.size() - 5)},
        {"broken-mark.bmp", withMark(small, 'B', 'A')},
        {"broken-8-bit.bmp", makeBitmap({4, 2, 8}, distinctColour)},
        {"broken-compressed.bmp", makeBitmap({4, 2, 24, 1}, distinctColour)},
        {"broken-zero-width.bmp", makeBitmapHeader({0, 4})},
        {"broken-top-down.bmp", makeBitmap({2, -2}, distinctColour)},
        {"broken-too-wide.bmp", makeBitmapHeader({ge::largestBitmapSide + 1, 1})},
        {"broken-absurd-size.bmp", makeBitmapHeader({16384, 16384})},
    };
    for (const auto& seed : seeds) {
        const std::string path = directory + "/" + seed.name;
        // The directory must already exist, because fopen does not create it. The first failure
        // ends the run, leaving the seeds written so far.
        if (!writeSeed(path, seed.bytes)) {
            std::fprintf(stderr, "make-fuzz-seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
