// drenchwick-images ART_DIR OUT_DIR: paints every ART_DIR/NAME.image source and
// writes it as OUT_DIR/NAME.bmp, an uncompressed 24-bit bitmap.
// drenchwick-images icon IMAGE.bmp X Y W H SIZE OUT.png: the W x H region at
// (X, Y) of the bitmap as a SIZE x SIZE desktop icon, black transparent.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/images/artReader.h"
#include "tools/images/bmpReader.h"
#include "tools/images/bmpWriter.h"
#include "tools/images/iconWriter.h"

namespace fs = std::filesystem;

namespace {

// Reads a whole number from text; false unless it is all digits and at most max.
bool readNumber(const char* text, int max, int& number) {
    number = 0;
    if (*text == '\0') {
        return false;
    }
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9' || number > max / 10) {
            return false;
        }
        number = number * 10 + (*text - '0');
    }
    return number <= max;
}

int makeIcon(char** argv) {
    Canvas image;
    std::string error;
    if (!readBmp(argv[2], image, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    int x, y, w, h, size;
    if (!readNumber(argv[3], image.width - 1, x) || !readNumber(argv[4], image.height - 1, y) ||
        !readNumber(argv[5], image.width - x, w) || !readNumber(argv[6], image.height - y, h) ||
        w == 0 || h == 0) {
        std::fprintf(stderr, "%s: the region %s %s %s %s is not inside the %d x %d image\n",
                     argv[2], argv[3], argv[4], argv[5], argv[6], image.width, image.height);
        return 1;
    }
    if (!readNumber(argv[7], 1024, size) || size == 0) {
        std::fprintf(stderr, "%s: the icon size must be 1 to 1024 pixels\n", argv[7]);
        return 1;
    }
    if (!writeIconPng(scaleRegion(image, x, y, w, h, size), argv[8])) {
        std::fprintf(stderr, "%s: cannot write the file\n", argv[8]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 9 && std::string(argv[1]) == "icon") {
        return makeIcon(argv);
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s ART_DIR OUT_DIR\n"
                     "       %s icon IMAGE.bmp X Y W H SIZE OUT.png\n",
                     argv[0], argv[0]);
        return 2;
    }
    const fs::path artDir = argv[1];
    const fs::path outDir = argv[2];

    std::vector<fs::path> sources;
    std::error_code listing;
    for (const auto& entry : fs::directory_iterator(artDir, listing)) {
        if (entry.path().extension() == ".image") {
            sources.push_back(entry.path());
        }
    }
    if (listing || sources.empty()) {
        std::fprintf(stderr, "%s: no .image sources found\n", artDir.string().c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end());

    for (const fs::path& source : sources) {
        Canvas canvas;
        std::string error;
        if (!readArt(source.string(), canvas, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const fs::path output = outDir / source.stem().concat(".bmp");
        if (!writeBmp(canvas, output.string())) {
            std::fprintf(stderr, "%s: cannot write the file\n", output.string().c_str());
            return 1;
        }
        std::printf("%s: %d x %d\n", output.string().c_str(), canvas.width, canvas.height);
    }
    return 0;
}
