/*
 * Checks how bitmap bytes become RGBA texels, how large the texture around them is, where alpha
 * comes from and which input is refused. The first tests build a file in memory and decode it
 * directly; those that need alpha modes or masks write files to a temporary directory and read
 * them by name. Failure is reported through the image's error text, which is empty on success, so
 * a test asserts on it before looking at texels. Fixture colours are given with row 0 at the top,
 * although the file stores the lowest row first.
 */
#include "fixtures/bitmapFiles.h"
#include "graphics/TextureImage.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

// Decodes without a file or an alpha mode; the tests below expect alpha 255 for each pixel of the
// image.
ge::TextureImage decode(const std::vector<std::uint8_t>& bytes) {
    return ge::decodeBitmap(bytes.data(), bytes.size());
}

// Red, green, blue, alpha of the texel in column x, row y (row 0 at the top).
std::vector<int> texelAt(const ge::TextureImage& image, int x, int y) {
    // Rows are textureWidth texels apart, not width. In a 5 x 3 image the texture is 8 x 4, so
    // texel (0, 2) starts at byte (2 * 8 + 0) * 4 = 64.
    const std::uint8_t* t = &image.texels[(std::size_t(y) * image.textureWidth + x) * 4];
    return {t[0], t[1], t[2], t[3]};
}

std::vector<int> opaque(Rgb c) {
    return {c.red, c.green, c.blue, 255};
}

} // namespace

TEST(BitmapDecoding, SkipsTheFillBytesAtTheEndOfEveryRow) {
    // Widths 100..103 end their rows with 0, 1, 2 and 3 fill bytes.
    for (int width = 100; width <= 103; ++width) {
        SCOPED_TRACE(width);
        const std::vector<std::uint8_t> file = makeBitmap({width, 3}, distinctColour);
        // A 54-byte header, then three rows padded to a multiple of four bytes. As 3 * width +
        // width is a multiple of four, the fill is width % 4: for 101 that is 303 + 1 = 304 bytes.
        // This checks the fixture itself before the decoder is judged by it.
        ASSERT_EQ(file.size(), 54u + 3u * std::size_t(3 * width + width % 4));
        const ge::TextureImage image = decode(file);
        ASSERT_EQ(image.error, "");
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(texelAt(image, x, y), opaque(distinctColour(x, y))) << x << "," << y;
    }
}

TEST(BitmapDecoding, PlacesTheImageInThePowerOfTwoTextureThatHoldsIt) {
    struct Case {
        int width, height;
        int textureWidth, textureHeight;
        float uScale, vScale;
    };
    // Each side grows to the next power of two on its own, and a side that is one already stays.
    // The scale is the image's share of the texture, as in 100 / 128 = 0.78125. Dividing by a
    // power of two is exact here, so the floats can be compared with EXPECT_EQ.
    const Case cases[] = {
        {100, 30, 128, 32, 0.78125f, 0.9375f},
        {256, 256, 256, 256, 1.0f, 1.0f},
        {1, 1, 1, 1, 1.0f, 1.0f},
        {3, 257, 4, 512, 0.75f, 257.0f / 512.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const ge::TextureImage image = decode(makeBitmap({c.width, c.height}, distinctColour));
        ASSERT_EQ(image.error, "");
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.textureWidth, c.textureWidth);
        EXPECT_EQ(image.textureHeight, c.textureHeight);
        EXPECT_EQ(image.uScale, c.uScale);
        EXPECT_EQ(image.vScale, c.vScale);
        EXPECT_EQ(image.texels.size(), std::size_t(c.textureWidth) * c.textureHeight * 4);
    }
}

TEST(BitmapDecoding, TurnsTheBottomUpRowsSoTheTopLeftPixelIsTexelZero) {
    // The three channels differ in each colour, so swapping red and blue shows up as well as a
    // wrong row order. The remaining pixels are not black, which keeps them apart from the zero
    // texels outside the image.
    const auto corners = [](int x, int y) {
        if (x == 0 && y == 0)
            return Rgb{200, 10, 20}; // top-left
        if (x == 0 && y == 2)
            return Rgb{30, 200, 40}; // bottom-left, the file's first pixel
        return Rgb{1, 2, 3};
    };
    const ge::TextureImage image = decode(makeBitmap({5, 3}, corners));
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(texelAt(image, 0, 0), (std::vector<int>{200, 10, 20, 255}));
    EXPECT_EQ(texelAt(image, 0, 2), (std::vector<int>{30, 200, 40, 255}));
    // Outside the image the texture is zero.
    EXPECT_EQ(texelAt(image, 5, 0), (std::vector<int>{0, 0, 0, 0}));
    // The texture is 8 x 4 for this 5 x 3 image, so row 3 and columns 5 to 7 are padding, with
    // alpha 0 too.
    EXPECT_EQ(texelAt(image, 0, 3), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(texelAt(image, 7, 3), (std::vector<int>{0, 0, 0, 0}));
}

// Files are written and read by bare names, which works because both happen in the temporary
// directory.
class BitmapFile : public InTemporaryDirectory {};

TEST_F(BitmapFile, AlphaModesAuto_NullAndMask) {
    // Black and two colours one step away from it, in blue and in red, so that a tolerance in the
    // "Auto" test for black would be noticed.
    const Rgb colours[4] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {255, 255, 255}};
    writeFile("image.bmp", makeBitmap({4, 2}, [&](int x, int) { return colours[x]; }));
    // The mask's rows are taken in file order: file row i gives texel row i.
    writeFile("mask.bmp", makeBitmap({4, 2}, [](int x, int y) {
                  // Only blue carries the value that is expected back as alpha. y 1 is the mask's
                  // lower row and so comes first in the file: its 10 + x belongs to texel row 0,
                  // and 100 + x to row 1.
                  return Rgb{0, 0, std::uint8_t(y == 1 ? 10 + x : 100 + x)};
              }));

    const ge::TextureImage automatic = ge::readBitmapFile("Auto", "image.bmp");
    const ge::TextureImage null = ge::readBitmapFile("Null", "image.bmp");
    const ge::TextureImage masked = ge::readBitmapFile("mask.bmp", "image.bmp");
    ASSERT_EQ(automatic.error, "");
    ASSERT_EQ(null.error, "");
    ASSERT_EQ(masked.error, "");
    const int autoAlpha[4] = {0, 255, 255, 255}; // only exact black is transparent
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            const std::vector<int> rgb = opaque(colours[x]);
            EXPECT_EQ(texelAt(automatic, x, y),
                      (std::vector<int>{rgb[0], rgb[1], rgb[2], autoAlpha[x]}));
            EXPECT_EQ(texelAt(null, x, y), rgb);
            // 10 * (1 + 9 * y) + x gives 10 + x for row 0 and 100 + x for row 1, so the mask lies
            // upside down relative to the image's own rows.
            EXPECT_EQ(texelAt(masked, x, y),
                      (std::vector<int>{rgb[0], rgb[1], rgb[2], 10 * (1 + 9 * y) + x}));
        }
    }
    // Alpha modes are exact strings: "auto" names a mask file, which is missing.
    EXPECT_EQ(ge::readBitmapFile("auto", "image.bmp").error, "Cannot open texture file");
}

TEST_F(BitmapFile, RefusesFilesItCannotReadWithTheTextToLog) {
    const std::string unknown = "Do not know this format";
    const auto plain = [](int, int) { return Rgb{9, 9, 9}; };
    std::vector<std::uint8_t> notBitmap = makeBitmap({4, 4}, plain);
    // Breaks the "BM" signature and leaves everything else valid.
    notBitmap[0] = 'P';
    std::vector<std::uint8_t> shortHeader = makeBitmapHeader({4, 4});
    // Cuts into the 54 header bytes, so the fields cannot all be read.
    shortHeader.resize(40);
    std::vector<std::uint8_t> truncated = makeBitmap({5, 4}, plain);
    // A row of 5 pixels takes 15 bytes and 1 fill byte. The byte removed is the last row's fill,
    // so the file is refused although its pixels are complete.
    truncated.pop_back();
    // The largest accepted size, but the rows are missing: refused at the end of the file.
    std::vector<std::uint8_t> largestWithoutRows = makeBitmapHeader({16384, 16384});
    largestWithoutRows.resize(54 + 1000);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"not BM", notBitmap},
        {"8 bits", makeBitmap({4, 4, 8}, plain)},
        {"compressed", makeBitmap({4, 4, 24, 1}, plain)},
        {"short header", shortHeader},
        {"pixel rows one byte short", truncated},
        {"zero width", makeBitmap({0, 4}, plain)},
        {"negative width", makeBitmap({-4, 4}, plain)},
        {"zero height", makeBitmap({4, 0}, plain)},
        {"negative height", makeBitmap({4, -4}, plain)},
        {"absurd width", makeBitmap({100000, 1}, plain)},
        {"absurd height", makeBitmap({1, 16385}, plain)},
        {"largest size without rows", largestWithoutRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name is overwritten for each case, so a case leaves nothing behind for the
        // next.
        writeFile("broken.bmp", c.bytes);
        const ge::TextureImage image = ge::readBitmapFile("Null", "broken.bmp");
        EXPECT_EQ(image.error, unknown);
        EXPECT_TRUE(image.texels.empty());
        // Decoding from memory must give the same text as reading the file; only a file that
        // cannot be opened has a text of its own.
        EXPECT_EQ(ge::decodeBitmap(c.bytes.data(), c.bytes.size()).error, unknown);
    }
    EXPECT_EQ(ge::readBitmapFile("Null", "missing.bmp").error, "Cannot open texture file");
    // A folder: POSIX opens it and reads nothing, Windows will not open it.
#ifdef _WIN32
    EXPECT_EQ(ge::readBitmapFile("Auto", ".").error, "Cannot open texture file");
#else
    EXPECT_EQ(ge::readBitmapFile("Auto", ".").error, unknown);
#endif
}

TEST_F(BitmapFile, RefusesAMaskThatIsMissingOrDoesNotCoverTheImage) {
    const auto plain = [](int, int) { return Rgb{9, 9, 9}; };
    writeFile("image.bmp", makeBitmap({5, 4}, plain));
    // One row fewer than the image. A mask that opens but is too small counts as an unknown
    // format, while a missing one gives the same text as a missing image.
    writeFile("small.bmp", makeBitmap({5, 3}, plain));
    EXPECT_EQ(ge::readBitmapFile("missing-mask.bmp", "image.bmp").error,
              "Cannot open texture file");
    EXPECT_EQ(ge::readBitmapFile("small.bmp", "image.bmp").error, "Do not know this format");
}
