/*
 * Builds a bitmap file as a byte vector and writes it out in one go. The header comes first and
 * already states the size of the rows, so encodeBmp works out pixelBytes before it asks for any
 * colour, then appends the rows to the header's vector. A canvas goes the same way, wrapped as a
 * colour function.
 */
#include "tools/images/bmpWriter.h"

#include <fstream>

namespace {

const std::uint32_t headerSize = 14 + 40;

void putLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// Rows are padded to a multiple of four bytes.
std::uint32_t rowBytes(int width) {
    // Rounds up by integer division: a width of 5 gives (15 + 3) / 4 * 4 = 16 bytes, one of them
    // padding.
    return (3 * static_cast<std::uint32_t>(width) + 3) / 4 * 4;
}

} // namespace

std::vector<unsigned char> encodeBmpHeader(const BitmapLayout& layout, std::uint32_t pixelBytes) {
    std::vector<unsigned char> bytes;
    // Leaves room for the rows too, so that encodeBmp can append them without a new allocation.
    bytes.reserve(headerSize + pixelBytes);
    bytes.push_back('B');
    bytes.push_back('M');
    putLittleEndian(bytes, headerSize + pixelBytes, 4);
    putLittleEndian(bytes, 0, 4); // reserved
    putLittleEndian(bytes, headerSize, 4);
    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(layout.width), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(layout.height), 4);
    putLittleEndian(bytes, 1, 2); // planes
    putLittleEndian(bytes, static_cast<std::uint32_t>(layout.bitsPerPixel), 2);
    putLittleEndian(bytes, static_cast<std::uint32_t>(layout.compression), 4);
    putLittleEndian(bytes, pixelBytes, 4);
    putLittleEndian(bytes, 2835, 4); // 72 dots per inch, both ways
    putLittleEndian(bytes, 2835, 4);
    putLittleEndian(bytes, 0, 4); // colours used
    putLittleEndian(bytes, 0, 4); // important colours
    return bytes;
}

std::vector<unsigned char> encodeBmp(const BitmapLayout& layout, const PixelColour& colour,
                                     unsigned char rowFill) {
    // Without this check a negative height would turn into a huge unsigned row count. Such a
    // layout yields the header alone, with its width and height written as given.
    const bool hasRows = layout.width > 0 && layout.height > 0;
    const std::uint32_t pixelBytes =
        hasRows ? rowBytes(layout.width) * static_cast<std::uint32_t>(layout.height) : 0;
    std::vector<unsigned char> bytes = encodeBmpHeader(layout, pixelBytes);
    for (int y = layout.height - 1; hasRows && y >= 0; --y) {
        for (int x = 0; x < layout.width; ++x) {
            const Colour c = colour(x, y);
            bytes.push_back(c.blue);
            bytes.push_back(c.green);
            bytes.push_back(c.red);
        }
        // Runs from the end of the pixels to the padded end: one byte for a width of 5, none for a
        // width of 4.
        for (std::uint32_t fill = 3 * layout.width; fill < rowBytes(layout.width); ++fill) {
            bytes.push_back(rowFill);
        }
    }
    return bytes;
}

std::vector<unsigned char> encodeBmp(const Canvas& canvas) {
    return encodeBmp({canvas.width, canvas.height},
                     [&canvas](int x, int y) { return canvas.at(x, y); });
}

bool writeBmp(const Canvas& canvas, const std::string& path) {
    const std::vector<unsigned char> bytes = encodeBmp(canvas);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return static_cast<bool>(file);
}
