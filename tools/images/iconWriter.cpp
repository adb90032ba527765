/*
 * Enlarges a piece of a canvas and encodes a canvas as a PNG file without an outside library.
 * encodeIconPng filters the rows so that repeats turn into zeros, compressRuns packs them into a
 * zlib stream through a BitWriter, and putChunk frames the result with its length and checksum.
 * The two checksums cover different bytes: Adler-32 the filtered data before compression, CRC-32
 * the type and stored data of a chunk.
 */
#include "tools/images/iconWriter.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

void putBigEndian(std::vector<unsigned char>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
}

std::uint32_t crc32(const unsigned char* bytes, std::size_t count) {
    // Built once, on the first call. An entry holds the effect of eight single-bit steps, so the
    // loop below can take a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<unsigned char>& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : bytes) {
        // Reducing at each byte keeps both sums below 65521, so neither overflows and b fits the
        // upper 16 bits.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Writes a deflate stream least significant bit first.
struct BitWriter {
    std::vector<unsigned char>& bytes;
    std::uint32_t pending = 0;
    int pendingBits = 0;

    // The value must fit in the given number of bits, or its higher bits would leak into the next
    // field. Fewer than 8 bits stay pending between calls.
    void put(std::uint32_t value, int bits) {
        pending |= value << pendingBits;
        pendingBits += bits;
        while (pendingBits >= 8) {
            bytes.push_back(static_cast<unsigned char>(pending));
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void putCode(std::uint32_t code, int bits) {
        // put sends the lowest bit first, so the code is turned round: the 7-bit code 0000001 goes
        // in as 1000000.
        std::uint32_t reversed = 0;
        for (int i = 0; i < bits; ++i) {
            reversed = (reversed << 1) | ((code >> i) & 1);
        }
        put(reversed, bits);
    }
    void flush() {
        if (pendingBits > 0) {
            bytes.push_back(static_cast<unsigned char>(pending));
        }
        pending = 0;
        pendingBits = 0;
    }
};

// A symbol of deflate's fixed literal/length code (RFC 1951, 3.2.6).
void putSymbol(BitWriter& out, int symbol) {
    if (symbol < 144) {
        out.putCode(0x30 + symbol, 8);
    } else if (symbol < 256) {
        out.putCode(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        out.putCode(symbol - 256, 7);
    } else {
        out.putCode(0xC0 + symbol - 280, 8);
    }
}

// A copy of length (3..258) bytes from one byte back.
void putRepeat(BitWriter& out, int length) {
    static const int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int extraBits[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Searches down from the longest base: a length of 20 stops at 19, index 12, and goes out as
    // symbol 269 with the remainder 1 in two extra bits. A length below 3 would run off the front
    // of the table.
    int code = 28;
    while (base[code] > length) {
        --code;
    }
    putSymbol(out, 257 + code);
    out.put(length - base[code], extraBits[code]);
    out.putCode(0, 5); // distance code 0: one byte back
}

// A zlib stream of one fixed-code block whose only copies repeat the byte
// before: the filtered rows of a pixel-art icon are mostly runs of zeros.
std::vector<unsigned char> compressRuns(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> bytes = {0x78, 0x01};
    BitWriter out{bytes};
    out.put(1, 1); // the final block
    out.put(1, 2); // fixed codes
    std::size_t i = 0;
    while (i < data.size()) {
        // The first byte has nothing before it and goes out as a literal. Ten zeros at the start
        // become one literal and a copy of 9.
        std::size_t run = 0;
        if (i > 0) {
            while (i + run < data.size() && run < 258 && data[i + run] == data[i - 1]) {
                ++run;
            }
        }
        if (run >= 3) {
            putRepeat(out, static_cast<int>(run));
            i += run;
        } else {
            putSymbol(out, data[i]);
            ++i;
        }
    }
    putSymbol(out, 256);
    // The checksum must start on a byte boundary, so the pending bits go out first, padded with
    // zeros.
    out.flush();
    putBigEndian(bytes, adler32(data));
    return bytes;
}

void putChunk(std::vector<unsigned char>& png, const char* type,
              const std::vector<unsigned char>& data) {
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length field, because the CRC covers the type and the data but not the
    // length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBigEndian(png, crc32(png.data() + start, png.size() - start));
}

} // namespace

Canvas scaleRegion(const Canvas& image, int x, int y, int w, int h, int size) {
    Canvas scaled;
    scaled.resize(size, size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Multiplying before dividing spreads the source evenly: with w 16 and size 48,
            // columns 0 to 2 read source column 0 and column 47 reads 15, the last one of the
            // region.
            scaled.at(column, row) = image.at(x + column * w / size, y + row * h / size);
        }
    }
    return scaled;
}

std::vector<unsigned char> encodeIconPng(const Canvas& canvas) {
    // Each row is filtered: a row like the one above becomes zeros ("up"),
    // any other becomes the differences to the pixel on its left ("sub").
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(canvas.width);
    std::vector<unsigned char> filtered;
    std::vector<unsigned char> previous;
    std::vector<unsigned char> row(rowBytes);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const Colour& c = canvas.at(x, y);
            const bool transparent = c.red == 0 && c.green == 0 && c.blue == 0;
            row[4 * x] = c.red;
            row[4 * x + 1] = c.green;
            row[4 * x + 2] = c.blue;
            row[4 * x + 3] = transparent ? 0 : 255;
        }
        // The unfiltered rows are compared. previous starts out empty, so the first row of a
        // canvas with any width takes the other branch.
        if (row == previous) {
            filtered.push_back(2);
            filtered.insert(filtered.end(), rowBytes, 0);
        } else {
            filtered.push_back(1);
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // Differences wrap modulo 256, which a PNG reader undoes by adding: 10 after 20 is
                // stored as 246. The first pixel has no left neighbour and is stored as it is.
                filtered.push_back(static_cast<unsigned char>(row[i] - (i >= 4 ? row[i - 4] : 0)));
            }
        }
        previous = row;
    }

    std::vector<unsigned char> header;
    putBigEndian(header, static_cast<std::uint32_t>(canvas.width));
    putBigEndian(header, static_cast<std::uint32_t>(canvas.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no interlace

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", compressRuns(filtered));
    putChunk(png, "IEND", {});
    return png;
}

bool writeIconPng(const Canvas& canvas, const std::string& path) {
    const std::vector<unsigned char> bytes = encodeIconPng(canvas);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return static_cast<bool>(file);
}
