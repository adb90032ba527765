/*
 * Turns a text file of painting commands into the pixels of a canvas. One reader object goes
 * through the lines in order and hands each command line to a single dispatcher, which either
 * changes the state (size, palette, font) or paints. An included file runs through the same
 * object, so that state carries over in both directions. Blocks of pixel rows move the shared line
 * index forward themselves. The first failure stops everything and leaves one message with path
 * and line.
 */
#include "tools/images/artReader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

struct Rectangle {
    int x, y, w, h;
    std::string name;
};

// Edges that only touch do not count: x 0 with width 8 and x 8 with width 8 fail the test 8 < 0 +
// 8, so neighbours may sit side by side.
bool overlaps(const Rectangle& a, const Rectangle& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where the glyphs of a 16 x 16 font grid go.
struct FontLayout {
    int cellWidth = 0;
    int cellHeight = 0;
    int inkX = 0;
    int inkY = 0;
    int inkWidth = 0;
    int inkHeight = 0;
};

class ArtReader {
public:
    explicit ArtReader(Canvas& canvas) : canvas(canvas) {}

    bool readFile(const std::string& path) {
        std::ifstream file(path);
        if (!file) {
            return fail(path, 0, "cannot open the file");
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            // Rows are compared with an exact width later, so line ends must not count. No pixel
            // is lost, because colour keys are read with >> and so can never be a space.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
                line.pop_back();
            }
            lines.push_back(line);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Pixel rows do not get here, as readCommand has moved i past them; a row that starts
            // with two slashes is still painted.
            if (lines[i].empty() || lines[i].rfind("//", 0) == 0) {
                continue;
            }
            if (!readCommand(path, lines, i)) {
                return false;
            }
        }
        return true;
    }

    // Meaningful only after readFile has returned false.
    std::string error;

private:
    Canvas& canvas;
    std::map<char, Colour> palette;
    // Finished pictures and glyphs, kept to refuse overlaps. Fills are neither recorded nor
    // checked, so a block may be painted over a filled background.
    std::vector<Rectangle> painted;
    // A cellWidth of 0 means that no font line has been read yet.
    FontLayout font;
    bool sized = false;

    bool fail(const std::string& path, std::size_t line, const std::string& reason) {
        error = path + ":" + std::to_string(line) + ": " + reason;
        return false;
    }

    // Reads the command on lines[i]; blocks of pixel rows advance i past their last row.
    bool readCommand(const std::string& path, const std::vector<std::string>& lines,
                     std::size_t& i) {
        std::istringstream words(lines[i]);
        std::string command;
        words >> command;
        const std::size_t lineNumber = i + 1;

        if (command == "size") {
            int w = 0, h = 0;
            // A second size is refused because resize would blacken everything painted so far.
            if (!(words >> w >> h) || w <= 0 || h <= 0 || sized) {
                return fail(path, lineNumber, "expected one 'size WIDTH HEIGHT' before painting");
            }
            canvas.resize(w, h);
            sized = true;
            return true;
        }
        if (command == "colour") {
            std::string key;
            int r = -1, g = -1, b = -1;
            // The channels are read as int so that the range can be checked before the narrowing
            // casts below.
            if (!(words >> key >> r >> g >> b) || key.size() != 1 || r < 0 || r > 255 || g < 0 ||
                g > 255 || b < 0 || b > 255) {
                return fail(path, lineNumber, "expected 'colour CHARACTER RED GREEN BLUE'");
            }
            if (palette.count(key[0]) != 0) {
                return fail(path, lineNumber, "the character '" + key + "' has a colour already");
            }
            palette[key[0]] = Colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                     static_cast<std::uint8_t>(b)};
            return true;
        }
        if (command == "include") {
            std::string name;
            if (!(words >> name)) {
                return fail(path, lineNumber, "expected 'include FILE'");
            }
            // The name is relative to the folder of the including file, not to the working
            // directory.
            const auto included = std::filesystem::path(path).parent_path() / name;
            return readFile(included.string());
        }
        // Size, colour and include are handled above this check, so a shared palette file may be
        // included before the size is known.
        if (!sized) {
            return fail(path, lineNumber, "'size' must come before any painting");
        }
        if (command == "fill") {
            int x = 0, y = 0, w = 0, h = 0;
            std::string key;
            if (!(words >> x >> y >> w >> h >> key) || key.size() != 1) {
                return fail(path, lineNumber, "expected 'fill X Y WIDTH HEIGHT CHARACTER'");
            }
            if (!insideCanvas(x, y, w, h)) {
                return fail(path, lineNumber, "the rectangle leaves the image");
            }
            // Without this check, palette[key[0]] below would quietly add a black entry for an
            // unknown character.
            if (palette.count(key[0]) == 0) {
                return fail(path, lineNumber, "the character '" + key + "' has no colour");
            }
            for (int row = y; row < y + h; ++row) {
                for (int column = x; column < x + w; ++column) {
                    canvas.at(column, row) = palette[key[0]];
                }
            }
            return true;
        }
        if (command == "picture") {
            std::string name, at;
            int x = 0, y = 0, w = 0, h = 0;
            if (!(words >> name >> at >> x >> y >> w >> h) || at != "at" || w <= 0 || h <= 0) {
                return fail(path, lineNumber, "expected 'picture NAME at X Y WIDTH HEIGHT'");
            }
            return paintBlock(path, lines, i, Rectangle{x, y, w, h, name});
        }
        if (command == "font") {
            FontLayout layout;
            if (!(words >> layout.cellWidth >> layout.cellHeight >> layout.inkX >> layout.inkY >>
                  layout.inkWidth >> layout.inkHeight) ||
                layout.inkWidth <= 0 || layout.inkHeight <= 0 ||
                layout.inkX + layout.inkWidth > layout.cellWidth ||
                layout.inkY + layout.inkHeight > layout.cellHeight) {
                return fail(path, lineNumber,
                            "expected 'font CELL_WIDTH CELL_HEIGHT INK_X INK_Y INK_WIDTH "
                            "INK_HEIGHT' with the ink inside the cell");
            }
            font = layout;
            return true;
        }
        if (command == "glyph") {
            // The rest of the line is the one character whose glyph follows.
            const std::string character = lines[i].substr(command.size());
            if (character.size() != 2 || character[0] != ' ' || font.cellWidth == 0) {
                return fail(path, lineNumber, "expected 'glyph CHARACTER' after a 'font' line");
            }
            // Plain char may be signed; a byte above 127 would then give a negative cell.
            const auto code = static_cast<unsigned char>(character[1]);
            // The high half of the code picks the row and the low half the column. 'A' is 65, so
            // column 1, row 4; with 8 x 16 cells and ink at 1, 2 the box starts at x 9, y 66.
            const Rectangle box{(code % 16) * font.cellWidth + font.inkX,
                                (code / 16) * font.cellHeight + font.inkY, font.inkWidth,
                                font.inkHeight, "glyph " + character.substr(1)};
            return paintBlock(path, lines, i, box);
        }
        return fail(path, lineNumber, "unknown command '" + command + "'");
    }

    bool insideCanvas(int x, int y, int w, int h) const {
        return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= canvas.width &&
               y + h <= canvas.height;
    }

    // Paints the h rows of w palette characters that follow lines[i] into box.
    bool paintBlock(const std::string& path, const std::vector<std::string>& lines, std::size_t& i,
                    const Rectangle& box) {
        const std::size_t header = i + 1;
        if (!insideCanvas(box.x, box.y, box.w, box.h)) {
            return fail(path, header, box.name + " leaves the image");
        }
        for (const Rectangle& other : painted) {
            if (overlaps(box, other)) {
                return fail(path, header, box.name + " overlaps " + other.name);
            }
        }
        // The last row is lines[i + h]: a header at index 4 with 3 rows needs index 7, so at least
        // 8 lines.
        if (i + box.h >= lines.size()) {
            return fail(path, header,
                        box.name + " has fewer than " + std::to_string(box.h) + " rows");
        }
        for (int row = 0; row < box.h; ++row) {
            const std::string& text = lines[i + 1 + row];
            // Messages count lines from 1: the header is i + 1, its first row i + 2.
            const std::size_t lineNumber = i + 2 + row;
            if (static_cast<int>(text.size()) != box.w) {
                return fail(path, lineNumber,
                            box.name + ": a row must be " + std::to_string(box.w) + " wide");
            }
            for (int column = 0; column < box.w; ++column) {
                const auto colour = palette.find(text[column]);
                if (colour == palette.end()) {
                    return fail(path, lineNumber,
                                box.name + ": the character '" + text.substr(column, 1) +
                                    "' has no colour");
                }
                canvas.at(box.x + column, box.y + row) = colour->second;
            }
        }
        painted.push_back(box);
        // Leaves i on the last row; the loop in readFile then steps to the next command.
        i += box.h;
        return true;
    }
};

} // namespace

// On failure the canvas keeps whatever was painted before the faulty line.
bool readArt(const std::string& path, Canvas& canvas, std::string& error) {
    ArtReader reader(canvas);
    if (!reader.readFile(path)) {
        error = reader.error;
        return false;
    }
    // A size line must have a positive width, so a canvas passed in empty still has width 0 only
    // if none was read.
    if (canvas.width == 0) {
        error = path + ": no 'size' line";
        return false;
    }
    return true;
}
