#include "tools/images/bmpWriter.h"

#include <cstdint>
#include <fstream>

namespace {

void putLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

} // namespace

std::vector<unsigned char> encodeBmp(const Canvas& canvas) {
    const std::uint32_t rowSize = (3 * canvas.width + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowSize * canvas.height;
    const std::uint32_t headerSize = 14 + 40;

    std::vector<unsigned char> bytes;
    bytes.reserve(headerSize + pixelBytes);
    bytes.push_back('B');
    bytes.push_back('M');
    putLittleEndian(bytes, headerSize + pixelBytes, 4);
    putLittleEndian(bytes, 0, 4); // reserved
    putLittleEndian(bytes, headerSize, 4);
    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, canvas.width, 4);
    putLittleEndian(bytes, canvas.height, 4); // positive: rows stored bottom-up
    putLittleEndian(bytes, 1, 2);             // planes
    putLittleEndian(bytes, 24, 2);
    putLittleEndian(bytes, 0, 4); // no compression
    putLittleEndian(bytes, pixelBytes, 4);
    putLittleEndian(bytes, 2835, 4); // 72 dots per inch, both ways
    putLittleEndian(bytes, 2835, 4);
    putLittleEndian(bytes, 0, 4); // colours used
    putLittleEndian(bytes, 0, 4); // important colours

    for (int y = canvas.height - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width; ++x) {
            const Colour& c = canvas.at(x, y);
            bytes.push_back(c.blue);
            bytes.push_back(c.green);
            bytes.push_back(c.red);
        }
        for (std::uint32_t fill = 3 * canvas.width; fill < rowSize; ++fill) {
            bytes.push_back(0);
        }
    }
    return bytes;
}

bool writeBmp(const Canvas& canvas, const std::string& path) {
    const std::vector<unsigned char> bytes = encodeBmp(canvas);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return static_cast<bool>(file);
}
