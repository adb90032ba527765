#include "tools/images/bmpReader.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::uint32_t littleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

} // namespace

bool readBmp(const std::string& path, Canvas& canvas, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the file";
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' ||
        littleEndian(bytes, 28, 2) != 24 || littleEndian(bytes, 30, 4) != 0) {
        error = path + ": not an uncompressed 24-bit bitmap";
        return false;
    }
    const auto width = static_cast<std::int32_t>(littleEndian(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(littleEndian(bytes, 22, 4));
    if (width <= 0 || height <= 0) {
        error = path + ": only bottom-up bitmaps of positive size are read";
        return false;
    }
    const std::size_t rowSize = 3 * static_cast<std::size_t>(width) + width % 4;
    if (bytes.size() < 54 + rowSize * height) {
        error = path + ": the pixel rows are cut short";
        return false;
    }
    canvas.resize(width, height);
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const std::size_t start = 54 + rowSize * fileRow;
        for (int x = 0; x < width; ++x) {
            Colour& c = canvas.at(x, height - 1 - fileRow);
            c.blue = bytes[start + 3 * x];
            c.green = bytes[start + 3 * x + 1];
            c.red = bytes[start + 3 * x + 2];
        }
    }
    return true;
}
