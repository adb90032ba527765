/*
 * Loads a whole file into memory, lets the game's decoder turn it into texels and copies the
 * image's part of them into the canvas.
 */
#include "tools/images/bmpReader.h"

#include "graphics/TextureImage.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

bool readBmp(const std::string& path, Canvas& canvas, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the file";
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    // The game's own decoder: a file the game would refuse is refused here too.
    const ge::TextureImage image = ge::decodeBitmap(bytes.data(), bytes.size());
    if (!image.error.empty()) {
        error = path + ": " + image.error + " (an uncompressed 24-bit bottom-up bitmap is read)";
        return false;
    }
    canvas.resize(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Rows of texels are textureWidth apart, not width: with a textureWidth of 128, pixel
            // (3, 2) starts at byte (2 * 128 + 3) * 4 = 1036. The fourth byte of a texel is
            // dropped.
            const std::uint8_t* texel =
                &image.texels[(static_cast<std::size_t>(y) * image.textureWidth + x) * 4];
            canvas.at(x, y) = Colour{texel[0], texel[1], texel[2]};
        }
    return true;
}
