// Checks of the committed pictures against what the game's loader, text drawing
// and scene drawing expect of them, and of the tool that paints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/images/artReader.h"
#include "tools/images/bmpReader.h"
#include "tools/images/bmpWriter.h"
#include "tools/images/iconWriter.h"

namespace fs = std::filesystem;

namespace {

// The path comes in as a compile-time string literal. Holding it in a std::string lets the tests
// join it to literals with +.
const std::string sourceDir = DRENCHWICK_SOURCE_DIR;
const char* const imageNames[] = {"font.bmp", "system.bmp", "gfx.bmp"};

// Opens in binary and copies the file unchanged, without skipping white space. A file that cannot
// be opened gives an empty vector and no error, which is why the tests check for emptiness before
// they compare: two absent files would otherwise be equal.
std::vector<unsigned char> readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
}

// Goes from the highest byte down, so each step shifts what it has and adds the next lower byte:
// 54, 0, 0, 0 gives 54. There is no bounds check here, so callers assert the size of the file
// before they read fields of it. A size of 2 or 4 fits the result.
std::uint32_t littleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

// Uses EXPECT because the ASSERT macros need a function returning void. After a failed read the
// calling test therefore goes on with the canvas as readBmp left it, and the failure is already
// recorded.
Canvas loadImage(const std::string& name) {
    Canvas canvas;
    std::string error;
    EXPECT_TRUE(readBmp(sourceDir + "/gfx/" + name, canvas, error)) << error;
    return canvas;
}

// Only exact black counts, since black stands for transparency in these pictures. A colour such as
// 0, 0, 1 is ink.
bool isBlack(const Colour& c) {
    return c.red == 0 && c.green == 0 && c.blue == 0;
}

// A rectangle in image pixels with x, y as its top-left corner. It covers x to x + w - 1 and y to
// y + h - 1, and must lie inside the image because the helpers below read the image without
// checking. The name only labels failures.
struct Cell {
    const char* name;
    int x, y, w, h;
};

int inkCount(const Canvas& image, const Cell& cell) {
    int count = 0;
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
            count += isBlack(image.at(x, y)) ? 0 : 1;
        }
    }
    return count;
}

// Black pixels of the cell that no path of black pixels joins to the cell's
// edge: holes that the "Auto" alpha would punch through a sprite's body.
std::vector<std::pair<int, int>> enclosedBlackPixels(const Canvas& image, const Cell& cell) {
    // One flag for each pixel of the cell, row by row. The element type is char because visit
    // takes a plain reference to a flag, which a vector of bool cannot give.
    std::vector<char> reached(static_cast<std::size_t>(cell.w) * cell.h, 0);
    std::vector<std::pair<int, int>> open;
    // Takes coordinates relative to the cell and ignores those outside it, so callers may step
    // over the edge. The flag is set before the pixel is queued, so no pixel is queued twice and
    // the loop below must end.
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= cell.w || y >= cell.h) {
            return;
        }
        char& seen = reached[static_cast<std::size_t>(y) * cell.w + x];
        if (!seen && isBlack(image.at(cell.x + x, cell.y + y))) {
            seen = 1;
            open.emplace_back(x, y);
        }
    };
    // The fill starts from the black pixels on the four sides. Corners are offered twice, and the
    // flag drops the second visit.
    for (int i = 0; i < cell.w; ++i) {
        visit(i, 0);
        visit(i, cell.h - 1);
    }
    for (int i = 0; i < cell.h; ++i) {
        visit(0, i);
        visit(cell.w - 1, i);
    }
    // Spreads to the four direct neighbours only. A black pixel that touches the outside just at a
    // corner therefore still counts as enclosed.
    while (!open.empty()) {
        // The coordinates are copied out before the pop, because the visits below append to the
        // same vector and may move its storage.
        const auto [x, y] = open.back();
        open.pop_back();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    std::vector<std::pair<int, int>> holes;
    // What is black and was never reached is a hole. In a 3 x 3 cell with a ring of ink the fill
    // finds no black pixel to start from, so the centre is reported. Positions are turned back
    // into image coordinates, so a failure names the pixel to repaint.
    for (int y = 0; y < cell.h; ++y) {
        for (int x = 0; x < cell.w; ++x) {
            if (!reached[static_cast<std::size_t>(y) * cell.w + x] &&
                isBlack(image.at(cell.x + x, cell.y + y))) {
                holes.emplace_back(cell.x + x, cell.y + y);
            }
        }
    }
    return holes;
}

// Every picture of the atlas at the place the scene drawing reads it from.
const Cell atlasPictures[] = {
    {"fireman with hose, pose 0", 0, 0, 16, 16},
    {"fireman with hose, pose 1", 0, 16, 16, 16},
    {"fireman with hose, pose 2", 0, 32, 16, 16},
    {"fireman, pose 0", 16, 0, 16, 16},
    {"fireman, pose 1", 16, 16, 16, 16},
    {"fireman, pose 2", 16, 32, 16, 16},
    {"fallen fireman", 32, 16, 16, 16},
    {"hydrant", 112, 0, 16, 16},
    {"zombie walking 0", 64, 32, 16, 16},
    {"zombie walking 1", 80, 32, 16, 16},
    {"zombie dying 1", 96, 32, 16, 16},
    {"zombie dying 2", 112, 32, 16, 16},
    {"bonus hose length", 0, 48, 16, 16},
    {"bonus jet power", 16, 48, 16, 16},
    {"bonus speed", 32, 48, 16, 16},
    {"bonus mounting speed", 48, 48, 16, 16},
    {"bonus slow zombies", 64, 48, 16, 16},
    {"bonus first aid", 80, 48, 16, 16},
    {"bonus kill all", 96, 48, 16, 16},
    {"water drop 0", 32, 8, 8, 8},
    {"water drop 1", 40, 8, 8, 8},
    {"splash 0", 48, 8, 8, 8},
    {"splash 1", 56, 8, 8, 8},
    {"hose outer band", 32, 0, 8, 8},
    {"hose inner band and strips", 40, 0, 8, 8},
    {"street tile", 48, 0, 16, 8},
};

} // namespace

// Reads the header fields straight from the bytes and not through readBmp, so the layout is
// checked independently of the reader. The exact size is fixed only for gfx.bmp; the other two may
// be redrawn at another scale as long as they keep the divisions checked after the loop.
TEST(ImageFiles, AreUncompressed24BitBottomUpBitmapsOfTheExpectedSize) {
    struct Expected {
        const char* name;
        std::uint32_t width, height; // 0: checked by the rule below
    };
    const Expected cases[] = {{"font.bmp", 0, 0}, {"system.bmp", 0, 0}, {"gfx.bmp", 128, 128}};
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.name);
        const auto bytes = readBytes(sourceDir + "/gfx/" + expected.name);
        // Must stop the case here, since the lines below index into the 54 header bytes.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(littleEndian(bytes, 10, 4), 54u) << "the loader reads pixels from byte 54";
        // Offset 28 holds the bits per pixel and offset 30 the compression, where 0 means none.
        EXPECT_EQ(littleEndian(bytes, 28, 2), 24u);
        EXPECT_EQ(littleEndian(bytes, 30, 4), 0u);
        // Width and height are signed in a bitmap header, and a negative height marks rows stored
        // from the top. Without the cast such a height would look like a huge positive number and
        // pass the check below.
        const auto width = static_cast<std::int32_t>(littleEndian(bytes, 18, 4));
        const auto height = static_cast<std::int32_t>(littleEndian(bytes, 22, 4));
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0) << "rows must be stored bottom row first";
        // Adding width % 4 pads a row to a multiple of four, because 3 * width + width is one. A
        // width of 5 gives 15 + 1 = 16 bytes. For 128 x 128 the rows need no padding and the file
        // has 54 + 384 * 128 = 49206 bytes.
        EXPECT_EQ(bytes.size(), 54u + (3u * width + width % 4) * height);
        if (expected.width != 0) {
            EXPECT_EQ(static_cast<std::uint32_t>(width), expected.width);
            EXPECT_EQ(static_cast<std::uint32_t>(height), expected.height);
        }
    }
    const Canvas font = loadImage("font.bmp");
    EXPECT_EQ(font.width, font.height) << "the font grid has square cells";
    EXPECT_EQ(font.width % 16, 0) << "16 x 16 equal cells";
    const Canvas system = loadImage("system.bmp");
    // The two system image tests divide by 4 in whole numbers, so a remainder would shift the
    // regions they look at.
    EXPECT_EQ(system.width % 4, 0) << "the regions end on quarters of the image";
    EXPECT_EQ(system.height % 4, 0);
}

TEST(ImageFiles, RemakingThemFromTheirSourcesGivesTheCommittedBytes) {
    const fs::path out =
        fs::temp_directory_path() / ("drenchwick-images-" + std::to_string(getpid()));
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::create_directories(out);
    // The paths are put in double quotes so that spaces in them survive the shell. The tool gets
    // the art folder and the output folder, and its normal output is dropped while its errors stay
    // visible.
    const std::string command = std::string("\"") + DRENCHWICK_IMAGES_TOOL + "\" \"" + sourceDir +
                                "/tools/images/art\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : imageNames) {
        SCOPED_TRACE(name);
        const auto remade = readBytes(out / name);
        // A picture the tool did not write reads as empty. Stopping here reports that, rather than
        // calling the committed file stale.
        ASSERT_FALSE(remade.empty());
        EXPECT_TRUE(remade == readBytes(sourceDir + "/gfx/" + name))
            << "gfx/" << name << " is stale: run tools/make-images.sh";
    }
    fs::remove_all(out);
}

// The browser version's icons are committed (the web build cannot build the
// tool): they are the fireman's cell of the committed atlas, as the desktop's.
TEST(ImageFiles, TheWebIconsAreTheAtlasFiremanAsTheToolDrawsHim) {
    const fs::path out =
        fs::temp_directory_path() / ("drenchwick-web-icons-" + std::to_string(getpid()));
    fs::create_directories(out);
    // The sizes are strings because they go into both the file name and the command line. They are
    // whole multiples of the 16-pixel cell, 12 and 32 times.
    for (const char* size : {"192", "512"}) {
        SCOPED_TRACE(size);
        const std::string name = std::string("icon-") + size + ".png";
        // The numbers after the atlas path are the x, y, width and height of the cell. 0 16 16 16
        // is the entry "fireman with hose, pose 1" in atlasPictures, so moving that picture in the
        // atlas means changing this command too.
        const std::string command = std::string("\"") + DRENCHWICK_IMAGES_TOOL + "\" icon \"" +
                                    sourceDir + "/gfx/gfx.bmp\" 0 16 16 16 " + size + " \"" +
                                    (out / name).string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto remade = readBytes(out / name);
        ASSERT_FALSE(remade.empty());
        EXPECT_TRUE(remade == readBytes(sourceDir + "/web/page/" + name))
            << "web/page/" << name << " is stale: run tools/make-images.sh";
    }
    fs::remove_all(out);
}

TEST(Font, EveryPrintableGlyphHasLightInkAndTheSpaceIsEmpty) {
    const Canvas font = loadImage("font.bmp");
    const int cell = font.width / 16;
    for (int code = 32; code <= 126; ++code) {
        SCOPED_TRACE("byte " + std::to_string(code) + " '" + std::string(1, char(code)) + "'");
        // The font is a grid of 16 x 16 cells ordered by byte value, so the remainder gives the
        // column and the quotient the row. 'A' is 65 and sits in column 1, row 4.
        const Cell glyph{"glyph", (code % 16) * cell, (code / 16) * cell, cell, cell};
        // The space must exist as a fully black cell; any ink in it would show between words.
        if (code == ' ') {
            EXPECT_EQ(inkCount(font, glyph), 0);
            continue;
        }
        EXPECT_GT(inkCount(font, glyph), 0);
        for (int y = glyph.y; y < glyph.y + cell; ++y) {
            for (int x = glyph.x; x < glyph.x + cell; ++x) {
                const Colour& c = font.at(x, y);
                // Glyphs are tinted to the text colour, so ink must be near white.
                if (!isBlack(c)) {
                    // The smallest channel decides, so a bright but saturated colour fails as well
                    // as a dark grey: 255, 255, 100 has a minimum of 100. This also rules out
                    // soft, half-dark edges on the glyphs.
                    EXPECT_GE(std::min({c.red, c.green, c.blue}), 192) << "at " << x << "," << y;
                }
            }
        }
    }
}

// Measures one box around the ink of all glyphs laid over each other, not one box for each glyph.
// A single glyph that sticks out therefore decides the result for the whole font.
TEST(Font, GlyphsFitTheTextSpacing) {
    const Canvas font = loadImage("font.bmp");
    const int cell = font.width / 16;
    // The box starts inside out, so the first ink pixel sets all four sides. The bounds are
    // inclusive and relative to the cell.
    int left = cell, right = -1, top = cell, bottom = -1;
    // Starts after the space, which has no ink to measure.
    for (int code = 33; code <= 126; ++code) {
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                if (!isBlack(font.at((code % 16) * cell + x, (code / 16) * cell + y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
    }
    // A cell is drawn 12 pixels wide with a 7-pixel advance: ink wider than 6
    // pixels runs into the next glyph. Title lines are 10 pixels apart.
    const float screenPixels = 12.0f / cell;
    // The + 1 turns inclusive bounds into a width. With 16-pixel cells a texel is 0.75 screen
    // pixels, so the ink may be 8 texels wide (6.0) but not 9 (6.75).
    EXPECT_LE((right - left + 1) * screenPixels, 6.0f);
    // By the same scale 13 rows make 9.75 screen pixels and fit, while 14 make 10.5 and do not.
    EXPECT_LE((bottom - top + 1) * screenPixels, 10.0f);
    // Lines are centred on 5.5 pixels past the pen; ink centred in 3..8 looks centred.
    EXPECT_NEAR((left + right + 1) / 2.0f * screenPixels, 5.5f, 0.5f);
}

// The region is the right-hand quarter of the top quarter of the image. The first pixel that is
// not white ends the test, so a wrongly painted region gives one message and not thousands.
TEST(SystemImage, BarRegionIsPlainWhite) {
    const Canvas system = loadImage("system.bmp");
    for (int y = 0; y < system.height / 4; ++y) {
        for (int x = system.width * 3 / 4; x < system.width; ++x) {
            const Colour& c = system.at(x, y);
            ASSERT_TRUE(c.red == 255 && c.green == 255 && c.blue == 255) << "at " << x << "," << y;
        }
    }
}

// Computes the contrast ratio of the WCAG accessibility guidelines between the text colour and
// each panel texel under it, and asks for the 4.5 they set for normal text. Both panels show the
// same top-left region of the image, squeezed to different heights, so each has its own set of
// rows to check.
TEST(SystemImage, PanelsKeepTheGreenHudTextReadable) {
    const Canvas system = loadImage("system.bmp");
    const int regionWidth = system.width / 4;
    const int regionHeight = system.height / 4;
    auto luminance = [](const Colour& c) {
        // Undoes the sRGB curve, which is a straight line near black and a power above it.
        // Luminance may only be summed from linear values.
        auto linear = [](std::uint8_t v) {
            const float s = v / 255.0f;
            return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.red) + 0.7152f * linear(c.green) + 0.0722f * linear(c.blue);
    };
    // This is about 0.623. The limit of 4.5 then allows a panel luminance of about 0.0996: a grey
    // of 88 passes with 4.56 and one of 89 fails with 4.49.
    const float textLuminance = luminance(Colour{0, 240, 0});
    // The texels that lie under text: rows 2..28 of the 30-pixel top panel and
    // rows 4..12 of the 14-pixel bottom panel, columns 3..316.
    struct Panel {
        // The first and last screen row under the text, both inclusive, and the height to which
        // the region is drawn.
        int top, bottom, height;
    };
    for (const Panel& panel : {Panel{2, 28, 30}, Panel{4, 12, 14}}) {
        for (int screenY = panel.top; screenY <= panel.bottom; ++screenY) {
            // Maps the middle of a screen pixel to a texel. For a region 64 texels high, row 2 of
            // the top panel gives 2.5 * 64 / 30 = 5.33, so texel 5. The result stays below
            // regionHeight because bottom is less than height.
            const int y = static_cast<int>((screenY + 0.5f) * regionHeight / panel.height);
            for (int screenX = 3; screenX <= 316; ++screenX) {
                // The panel spans the 320 pixels of the screen's width, so the same mapping
                // applies with 320 as the drawn width.
                const int x = static_cast<int>((screenX + 0.5f) * regionWidth / 320);
                const float contrast =
                    (textLuminance + 0.05f) / (luminance(system.at(x, y)) + 0.05f);
                ASSERT_GE(contrast, 4.5f) << "panel texel " << x << "," << y;
            }
        }
    }
}

// Ink alone would not show a damaged body, and the hole search alone would pass an empty cell,
// because black joined to the edge is background. The two checks together cover both.
TEST(Atlas, EveryPictureHasInkAndNoTransparentHoles) {
    const Canvas atlas = loadImage("gfx.bmp");
    for (const Cell& picture : atlasPictures) {
        SCOPED_TRACE(picture.name);
        EXPECT_GT(inkCount(atlas, picture), 0);
        const auto holes = enclosedBlackPixels(atlas, picture);
        // The message reads holes[0], which is valid because gtest evaluates the streamed text
        // only when the check fails, and then there is at least one hole.
        EXPECT_TRUE(holes.empty())
            << "pure black inside the picture at " << holes[0].first << "," << holes[0].second;
    }
}

// These cells are held to a stricter rule than the other pictures: even black at the edge is
// refused, since it would be stretched into a visible gap. Each cell must have 8 * 8 = 64 ink
// pixels.
TEST(Atlas, StretchedCellsHaveNoTransparentPixels) {
    const Canvas atlas = loadImage("gfx.bmp");
    for (const Cell& cell :
         {Cell{"hose outer band", 32, 0, 8, 8}, Cell{"hose inner band and strips", 40, 0, 8, 8}}) {
        SCOPED_TRACE(cell.name);
        EXPECT_EQ(inkCount(atlas, cell), cell.w * cell.h);
    }
}

TEST(Atlas, WaterDropsSitInTheTopFourRowsOfTheirCell) {
    // A falling drop shows only the top height + 4 rows of its cell, down to 4.
    const Canvas atlas = loadImage("gfx.bmp");
    // The two drops lie side by side at x 32 and 40. Their cells start at y 8, so ink belongs in
    // rows 8 to 11 and rows 12 to 15 must stay black.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("drop " + std::to_string(k));
        EXPECT_GT(inkCount(atlas, Cell{"top", 32 + 8 * k, 8, 8, 4}), 0);
        EXPECT_EQ(inkCount(atlas, Cell{"below", 32 + 8 * k, 12, 8, 4}), 0);
    }
}

TEST(Atlas, FiguresStandOnTheirGroundPoint) {
    // The scene anchors 16-pixel pictures at x 8, y 14 of the cell.
    const Canvas atlas = loadImage("gfx.bmp");
    // Only the upright figures, the fallen one and the hydrant are listed, because they stand on
    // the street. Bonuses, drops and hose parts have no such ground point here.
    const Cell figures[] = {
        {"fireman with hose, pose 0", 0, 0, 16, 16},  {"fireman with hose, pose 1", 0, 16, 16, 16},
        {"fireman with hose, pose 2", 0, 32, 16, 16}, {"fireman, pose 0", 16, 0, 16, 16},
        {"fireman, pose 1", 16, 16, 16, 16},          {"fireman, pose 2", 16, 32, 16, 16},
        {"fallen fireman", 32, 16, 16, 16},           {"hydrant", 112, 0, 16, 16},
        {"zombie walking 0", 64, 32, 16, 16},         {"zombie walking 1", 80, 32, 16, 16},
        {"zombie dying 1", 96, 32, 16, 16},           {"zombie dying 2", 112, 32, 16, 16},
    };
    for (const Cell& figure : figures) {
        SCOPED_TRACE(figure.name);
        // The rows are scanned from the top, so the last assignment leaves the lowest row with
        // ink. It stays -1 for an empty cell, which then fails the check below.
        int lowest = -1;
        for (int y = 0; y < 16; ++y) {
            if (inkCount(atlas, Cell{"row", figure.x, figure.y + y, 16, 1}) > 0) {
                lowest = y;
            }
        }
        // Ink may end in the row of the anchor or in the one just above it. Anything higher would
        // float, and anything lower would sink into the ground.
        EXPECT_TRUE(lowest == 13 || lowest == 14) << "lowest ink row " << lowest;
        // The strip is columns 7 and 8, either side of the anchor's x, and rows 8 to 14. Ink in it
        // shows that the lower half of the figure stands over the anchor and not beside it.
        EXPECT_GT(inkCount(atlas, Cell{"column 8", figure.x + 7, figure.y + 8, 2, 7}), 0);
    }
}

TEST(BitmapWriter, PadsEveryRowToFourBytesAndStoresTheBottomRowFirst) {
    // These widths cover every remainder by four. The padded rows take 4, 8, 12, 12 and 16 bytes.
    for (int width : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("width " + std::to_string(width));
        Canvas canvas;
        canvas.resize(width, 2);
        canvas.at(0, 0) = Colour{10, 20, 30}; // top-left
        canvas.at(0, 1) = Colour{40, 50, 60}; // bottom-left
        const auto bytes = encodeBmp(canvas);
        const std::size_t rowSize = 3 * width + width % 4;
        ASSERT_EQ(bytes.size(), 54 + 2 * rowSize);
        // The header field at offset 2 repeats the size of the file.
        EXPECT_EQ(littleEndian(bytes, 2, 4), bytes.size());
        // blue, green, red; the bottom row comes first
        EXPECT_EQ(bytes[54], 60);
        EXPECT_EQ(bytes[56], 40);
        // The second stored row is the top one, so its first byte is the blue of the top-left
        // pixel. A wrong padding would move this offset, which ties the two rules of the test
        // together.
        EXPECT_EQ(bytes[54 + rowSize], 30);
        EXPECT_EQ(bytes[54 + rowSize + 2], 10);
        // The round trip through a file shows that writer and reader agree on the row order: the
        // top-left pixel must come back on top.
        Canvas back;
        std::string error;
        const fs::path path = fs::temp_directory_path() / "drenchwick-writer-check.bmp";
        ASSERT_TRUE(writeBmp(canvas, path.string()));
        ASSERT_TRUE(readBmp(path.string(), back, error)) << error;
        EXPECT_EQ(back.at(0, 0).red, 10);
        EXPECT_EQ(back.at(0, 1).blue, 60);
        fs::remove(path);
    }
}

// The tool reads with the game's decoder: a file the game refuses is refused
// with the game's reason, whatever else in it looks readable.
TEST(BitmapReader, RefusesWhatTheGameRefuses) {
    const auto grey = [](int, int) { return Colour{9, 9, 9}; };
    // A row of 5 pixels has 15 bytes of colour and one of padding, so the byte removed is padding.
    // No colour is lost, and the file must still be refused.
    std::vector<unsigned char> cutShort = encodeBmp({5, 4}, grey);
    cutShort.pop_back();
    std::vector<unsigned char> notBitmap = encodeBmp({4, 4}, grey);
    notBitmap[0] = 'X';
    // One byte less than a header, with no pixels after it.
    std::vector<unsigned char> headerCutShort = encodeBmpHeader({4, 4});
    headerCutShort.pop_back();
    // In the size lists the third number is the bits per pixel and the fourth the compression.
    // Each entry departs from a readable bitmap in one respect, so a refusal can be traced to that
    // respect.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"8 bits", encodeBmp({4, 4, 8}, grey)}, {"compressed", encodeBmp({4, 4, 24, 1}, grey)},
        {"top-down", encodeBmp({4, -4}, grey)}, {"zero width", encodeBmpHeader({0, 4})},
        {"rows cut short", cutShort},           {"not a bitmap", notBitmap},
        {"header cut short", headerCutShort},
    };
    const fs::path path = fs::temp_directory_path() / "drenchwick-reader-check.bmp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before readBmp opens the file. Opening it again cuts off what the previous case
        // wrote.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        Canvas canvas;
        std::string error;
        EXPECT_FALSE(readBmp(path.string(), canvas, error));
        EXPECT_NE(error.find("Do not know this format"), std::string::npos) << error;
    }
    // With the file gone, the same path now tests the other reason: a file that cannot be opened
    // must not be reported as one of unknown format.
    fs::remove(path);
    Canvas canvas;
    std::string error;
    EXPECT_FALSE(readBmp(path.string(), canvas, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// The icon as another program reads it: ImageMagick's 8-bit RGBA pixels.
std::vector<unsigned char> decodedByImageMagick(const fs::path& png) {
    // The raw file lies next to the icon under a longer name, so it cannot overwrite it.
    const fs::path raw = png.string() + ".rgba";
    // The rgba: prefix asks for bare pixels, four bytes each and no header, so the caller can
    // index them directly.
    const std::string command = std::string(CONVERT_PROGRAM) + " '" + png.string() +
                                "' -depth 8 'rgba:" + raw.string() + "'";
    // A failed conversion is recorded but does not end the calling test. The caller's check of the
    // pixel count does that.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<unsigned char> pixels = readBytes(raw);
    fs::remove(raw);
    return pixels;
}

TEST(IconWriter, ImageMagickReadsTheColoursAndBlackAsTransparent) {
    // Long runs, rows like the one above, a row unlike it, and black between colours.
    Canvas canvas;
    canvas.resize(150, 7);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Row 4 changes its red and blue at each pixel, so it shares nothing with the flat
            // rows around it. Its green of 200 keeps it from being black.
            if (y == 4) {
                canvas.at(x, y) =
                    Colour{static_cast<std::uint8_t>(x), 200, static_cast<std::uint8_t>(255 - x)};
            } else if (x % 50 < 40) {
                canvas.at(x, y) = Colour{206, 46, 42};
            }
        }
    }
    canvas.at(0, 0) = Colour{0, 0, 1}; // nearly black is opaque

    const fs::path path = fs::temp_directory_path() / "drenchwick-icon-check.png";
    ASSERT_TRUE(writeIconPng(canvas, path.string()));
    const std::vector<unsigned char> pixels = decodedByImageMagick(path);
    fs::remove(path);
    // Comes before the loop because the loop indexes by this size: 4 * 150 * 7 = 4200 bytes.
    ASSERT_EQ(pixels.size(), 4u * canvas.width * canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const Colour& c = canvas.at(x, y);
            const unsigned char* p = &pixels[4 * (y * canvas.width + x)];
            SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
            if (isBlack(c)) {
                // Only the alpha is checked for black pixels. The colour stored under a fully
                // transparent pixel does not show, so the writer is free to choose it.
                ASSERT_EQ(p[3], 0);
            } else {
                ASSERT_EQ(p[3], 255);
                ASSERT_EQ(p[0], c.red);
                ASSERT_EQ(p[1], c.green);
                ASSERT_EQ(p[2], c.blue);
            }
        }
    }
}

TEST(IconWriter, ScalesARegionByNearestNeighbour) {
    Canvas image;
    image.resize(4, 3);
    // The red values 1 to 4 label the four pixels of the region, so the result shows which source
    // pixel each output pixel came from.
    image.at(1, 1) = Colour{1, 0, 0};
    image.at(2, 1) = Colour{2, 0, 0};
    image.at(1, 2) = Colour{3, 0, 0};
    image.at(2, 2) = Colour{4, 0, 0};
    // The 2 x 2 region at (1, 1) scaled to 3: the first pixel of the region takes two rows and
    // columns.
    const Canvas icon = scaleRegion(image, 1, 1, 2, 2, 3);
    // In whole numbers i * 2 / 3 gives 0, 0, 1 for i from 0 to 2, so the first source row and
    // column appear twice.
    const int expected[3][3] = {{1, 1, 2}, {1, 1, 2}, {3, 3, 4}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(icon.at(x, y).red, expected[y][x]) << x << ", " << y;
        }
    }
}

TEST(ArtReader, PaintsPicturesFillsAndGlyphs) {
    const fs::path path = fs::temp_directory_path() / "drenchwick-art-good.image";
    // The stream closes at the end of the statement, before readArt opens the file. The picture is
    // 3 x 2 with its corner at 1, 2, so its rows are y 2 and 3. The fill covers y 30 and 31 across
    // the whole width, clear of the picture and the glyph.
    std::ofstream(path) << "// a comment\n"
                           "size 32 32\n"
                           "colour . 0 0 0\n"
                           "colour # 255 255 255\n"
                           "colour r 200 0 0\n"
                           "fill 0 30 32 2 r\n"
                           "picture dot at 1 2 3 2\n"
                           ".#.\n"
                           "##r\n"
                           "font 2 2 1 0 1 2\n"
                           "glyph A\n"
                           "#\n"
                           ".\n";
    Canvas canvas;
    std::string error;
    ASSERT_TRUE(readArt(path.string(), canvas, error)) << error;
    EXPECT_EQ(canvas.width, 32);
    // The middle '#' of the first picture row, at 1 + 1, 2. The next two checks read the '.' to
    // its left and the 'r' that ends the second row, at 1 + 2, 2 + 1.
    EXPECT_EQ(canvas.at(2, 2).green, 255);
    EXPECT_EQ(canvas.at(1, 2).green, 0);
    EXPECT_EQ(canvas.at(3, 3).red, 200);
    EXPECT_EQ(canvas.at(31, 31).red, 200);
    // 'A' is 65: cell column 1, row 4 of 2-pixel cells, ink at x + 1
    EXPECT_EQ(canvas.at(3, 8).blue, 255);
    // The second row of the glyph is '.', so this pixel below the ink must be black.
    EXPECT_EQ(canvas.at(3, 9).blue, 0);
    fs::remove(path);
}

TEST(ArtReader, RefusesFaultySourcesWithTheLine) {
    const std::string head = "size 16 16\ncolour . 0 0 0\ncolour # 255 255 255\n";
    // The message is a part of the expected text, not the whole: only some cases pin the line
    // number, and the path of the file is left out.
    struct Case {
        const char* fault;
        std::string source;
        const char* message;
    };
    const Case cases[] = {
        {"short row", head + "picture a at 0 0 2 2\n##\n#\n", ":6: a: a row must be 2 wide"},
        {"colourless character", head + "picture a at 0 0 1 1\nx\n", "'x' has no colour"},
        {"overlapping pictures",
         head + "picture a at 0 0 2 2\n##\n##\npicture b at 1 1 2 2\n##\n##\n", "b overlaps a"},
        {"picture off the image", head + "picture a at 15 0 2 1\n##\n", "a leaves the image"},
        {"missing rows", head + "picture a at 0 0 1 3\n#\n", "a has fewer than 3 rows"},
        {"painting before the size", "colour # 1 1 1\nfill 0 0 1 1 #\n", "'size' must come"},
        {"unknown command", head + "paint 1 2\n", ":4: unknown command 'paint'"},
        {"colour given twice", head + "colour # 1 2 3\n", "'#' has a colour already"},
    };
    const fs::path path = fs::temp_directory_path() / "drenchwick-art-faulty.image";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case replaces the text of the one before in the same file.
        std::ofstream(path) << c.source;
        Canvas canvas;
        std::string error;
        EXPECT_FALSE(readArt(path.string(), canvas, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    fs::remove(path);
}
