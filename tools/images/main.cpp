// drenchwick-images ART_DIR OUT_DIR: paints every ART_DIR/NAME.image source and
// writes it as OUT_DIR/NAME.bmp, an uncompressed 24-bit bitmap.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/images/artReader.h"
#include "tools/images/bmpWriter.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ART_DIR OUT_DIR\n", argv[0]);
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
        std::fprintf(stderr, "%s: no .image sources found\n", artDir.c_str());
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
            std::fprintf(stderr, "%s: cannot write the file\n", output.c_str());
            return 1;
        }
        std::printf("%s: %d x %d\n", output.c_str(), canvas.width, canvas.height);
    }
    return 0;
}
