// drenchwick-images-preview GFX_DIR OUT_DIR: paints mock-ups of the game's
// screens (loading, title, play, game over) on the 320 x 240 logical screen
// from the three bitmaps, drawing text, panels and sprites the way the game
// does, so that the pictures can be judged at their real size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/titleScreen.h"
#include "tools/images/bmpReader.h"
#include "tools/images/bmpWriter.h"

namespace {

// The three source bitmaps. main fills them before any screen is painted, and the drawing
// functions only read them.
struct Images {
    Canvas font;
    Canvas system;
    Canvas atlas;
};

// Factors for the source's red, green and blue, and its opacity a; the defaults leave a picture
// unchanged and opaque.
struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};

bool isBlack(const Colour& c) {
    return c.red == 0 && c.green == 0 && c.blue == 0;
}

void blend(Canvas& screen, int x, int y, const Colour& c, const Tint& tint) {
    // Pixels off the screen are dropped here, so callers may draw figures that stick out over an
    // edge.
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
        return;
    }
    Colour& d = screen.at(x, y);
    auto mix = [&](std::uint8_t dst, std::uint8_t src, float factor) {
        // The result stays within 0 to 255 while factor and opacity are 0 to 1. A source of 255
        // with factor 1 and opacity 0.94 over 100 gives 239.7 + 6, rounded to 246.
        return static_cast<std::uint8_t>(std::lround(src * factor * tint.a + dst * (1 - tint.a)));
    };
    d = Colour{mix(d.red, c.red, tint.r), mix(d.green, c.green, tint.g),
               mix(d.blue, c.blue, tint.b)};
}

// Draws the image region (u0, v0)..(u1, v1) over the screen rectangle with
// nearest sampling, as the renderer's quads do; black is skipped when transparent.
void drawRegion(Canvas& screen, const Canvas& image, float u0, float v0, float u1, float v1,
                float x, float y, float w, float h, const Tint& tint, bool blackIsTransparent,
                bool mirrored = false) {
    // A pixel is painted when its centre lies in the rectangle: with y 10 and h 8 the rows are 10
    // to 17. Rectangles that touch thus share no pixel, and an empty one never reaches the
    // divisions by w and h.
    for (int sy = static_cast<int>(std::ceil(y - 0.5f)); sy + 0.5f < y + h; ++sy) {
        for (int sx = static_cast<int>(std::ceil(x - 0.5f)); sx + 0.5f < x + w; ++sx) {
            float s = (sx + 0.5f - x) / w;
            const float t = (sy + 0.5f - y) / h;
            if (mirrored) {
                s = 1 - s;
            }
            // The min guards the last column and row, where a coordinate that comes out at 1 would
            // read one past the image.
            const int ix =
                std::min(image.width - 1, static_cast<int>((u0 + s * (u1 - u0)) * image.width));
            const int iy =
                std::min(image.height - 1, static_cast<int>((v0 + t * (v1 - v0)) * image.height));
            const Colour& c = image.at(ix, iy);
            if (!(blackIsTransparent && isBlack(c))) {
                blend(screen, sx, sy, c, tint);
            }
        }
    }
}

void drawText(Canvas& screen, const Images& images, float x, float y, const std::string& text,
              const Tint& tint) {
    float lineY = y;
    std::size_t start = 0;
    // The <= lets an empty text or a trailing newline count as an empty last line; start then
    // becomes size + 1 and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const int n = static_cast<int>(end - start);
        // Centres the line around x at 7 pixels a character: six characters at x 160 start at 160
        // - 21 - 2 = 137, seven at 134.
        float penX = x - 7 * (n / 2) - 3 * (n % 2) - 2;
        for (std::size_t i = start; i < end; ++i) {
            // Unsigned, so that codes above 127 do not give negative cells. The font is a 16 x 16
            // grid by character code: 'A', 65, is column 1 of row 4.
            const auto c = static_cast<unsigned char>(text[i]);
            const float u = (c % 16) * 0.0625f;
            const float v = (c / 16) * 0.0625f;
            // Cells are 12 pixels wide but only 7 apart, so they overlap and their black must stay
            // transparent.
            drawRegion(screen, images.font, u, v, u + 0.0625f, v + 0.0625f, penX, lineY, 12, 12,
                       tint, true);
            penX += 7;
        }
        lineY += 14;
        start = end + 1;
    }
}

const Tint green{0, 1, 0, 0.94f};
const Tint white{1, 1, 1, 0.94f};

struct Sprite {
    float worldX, worldY; // ground point
    float u, v, w, h;     // atlas pixels
    float anchorX, anchorY;
    bool mirrored;
};

// Turns atlas pixels into fractions of a 128-pixel atlas, and world into screen positions: worldX
// 190 with cameraX 40 and anchorX 8 puts the left edge at 142.
void drawSprite(Canvas& screen, const Images& images, const Sprite& s, int cameraX) {
    drawRegion(screen, images.atlas, s.u / 128, s.v / 128, (s.u + s.w) / 128, (s.v + s.h) / 128,
               s.worldX - cameraX - s.anchorX, s.worldY - s.anchorY, s.w, s.h, Tint{}, true,
               s.mirrored);
}

void drawStreet(Canvas& screen, const Images& images, int cameraX) {
    const float strips[3][2] = {{39, 41}, {128, 132}, {219, 221}};
    for (const auto& strip : strips) {
        drawRegion(screen, images.atlas, 0.3125f, 0, 0.375f, 0.0625f, 0, strip[0], 320,
                   strip[1] - strip[0], Tint{}, true);
    }
    // Row 2 is left out: its marks would start at 126 and run into the strip at 128 to 132.
    for (int r : {0, 1, 3, 4}) {
        const float top = 30 * (r + 1) + 36;
        for (int j = 0; j < 20; ++j) {
            float tx = 30 * j - cameraX + 20 * r;
            // Twenty marks 30 apart span 600, so one far off the left side comes back at the right
            // end of its row. With cameraX 40 the lowest tx is -40 and none has to move.
            while (tx < -100) {
                tx += 600;
            }
            drawRegion(screen, images.atlas, 0.375f, 0, 0.5f, 0.0625f, tx, top, 16, 8, Tint{},
                       true);
        }
    }
}

// The hose as two bands from the hydrant's ground point to the fireman's, raised 4 pixels.
void drawHose(Canvas& screen, const Images& images, float hx, float hy, float px, float py,
              int cameraX) {
    const float ax = hx - cameraX, ay = hy - 4, bx = px - cameraX, by = py - 4;
    // The two ends must differ, as len is a divisor below.
    const float len = std::hypot(bx - ax, by - ay);
    // The wide band goes first and the narrow one over it, so the first shows only along the
    // edges. k is half a band's width in pixels.
    const struct { float k, u; } bands[2] = {{2, 32}, {1, 40}};
    for (const auto& band : bands) {
        const Colour& c = images.atlas.at(static_cast<int>(band.u) + 4, 4);
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const float dx = x + 0.5f - ax, dy = y + 0.5f - ay;
                // Projects the pixel's centre onto the hose: along is the distance from the
                // hydrant's end, across the distance to the line, both in pixels.
                const float along = (dx * (bx - ax) + dy * (by - ay)) / len;
                const float across = std::fabs(dx * (by - ay) - dy * (bx - ax)) / len;
                if (along >= 0 && along <= len && across <= band.k) {
                    blend(screen, x, y, c, Tint{});
                }
            }
        }
    }
}

// fill is the front bar's width in pixels. It starts one pixel inside the back, so 20 is full and
// leaves a border of one pixel.
void drawBar(Canvas& screen, const Images& images, float hx, float hy, int cameraX, float fill,
             const Tint& back, const Tint& front) {
    drawRegion(screen, images.system, 0.75f, 0, 1, 0.25f, hx - cameraX - 11, hy - 30, 22, 10, back,
               false);
    drawRegion(screen, images.system, 0.75f, 0, 1, 0.25f, hx - cameraX - 10, hy - 29, fill, 8,
               front, false);
}

// Paints the top and bottom panels before the text that stands on them. message is ignored when
// gameOver is set.
void drawHud(Canvas& screen, const Images& images, bool gameOver, const std::string& message) {
    drawRegion(screen, images.system, 0, 0, 0.25f, 0.25f, 0, 0, 320, 30, Tint{}, false);
    drawRegion(screen, images.system, 0, 0, 0.25f, 0.25f, 0, 226, 320, 14, Tint{}, false);
    drawText(screen, images, 50, 0, "score 1250", green);
    drawText(screen, images, 50, 10, "distance 137", green);
    drawText(screen, images, 160, 10, "HP 87%", green);
    if (gameOver) {
        drawText(screen, images, 160, 20, "GAME OVER!", green);
        drawText(screen, images, 160, 228, "press SPACE to restart!", green);
    } else {
        drawText(screen, images, 160, 228, message, green);
    }
    drawText(screen, images, 270, 0, "hose len 60", green);
    drawText(screen, images, 270, 10, "jet power 5", green);
    drawText(screen, images, 160, 0, "fps=58.824", green);
}

Canvas titleScreen(const Images& images) {
    Canvas screen;
    screen.resize(320, 240);
    for (const TitleLine& line : titleLines) {
        drawText(screen, images, 160, static_cast<int>(line.y), line.text, green);
    }
    drawText(screen, images, 160, 0, "fps=58.824", green);
    return screen;
}

Canvas loadingScreen(const Images& images) {
    Canvas screen;
    screen.resize(320, 240);
    drawText(screen, images, 40, 220, "Loading...", Tint{0.5f, 0.5f, 0.5f, 0.94f});
    return screen;
}

// A 16 x 16 atlas cell whose ground point is 8 pixels in and 14 down, so its last two rows lie
// below that point.
Sprite figure(float x, float y, float u, float v, bool mirrored = false) {
    return Sprite{x, y, u, v, 16, 16, 8, 14, mirrored};
}

Canvas playScreen(const Images& images, bool gameOver, const std::string& message) {
    Canvas screen;
    screen.resize(320, 240);
    const int cameraX = 40;
    drawStreet(screen, images, cameraX);
    const float playerX = 190, playerY = 125, hydrantX = 150, hydrantY = 100;

    // Holds what is sorted by depth. The standing player is kept out, because the hose has to be
    // drawn right before him; at game over he is a plain item.
    std::vector<Sprite> items;
    if (gameOver) {
        items.push_back(figure(playerX, playerY, 32, 16));
    }
    items.push_back(figure(hydrantX, hydrantY, 112, 0));
    items.push_back(figure(300, 190, 112, 0));
    items.push_back(figure(85, 112, 112, 0));
    // Each entry is x, y, the atlas column and a flag that mirrors the figure.
    const float zombies[][4] = {{250, 118, 64, 0},  {262, 140, 80, 0}, {300, 95, 64, 0},
                                {105, 160, 80, 1},  {120, 70, 64, 1},  {275, 128, 96, 0},
                                {320, 160, 112, 0}, {330, 60, 80, 0}};
    for (const auto& z : zombies) {
        items.push_back(figure(z[0], z[1], z[2], 32, z[3] != 0));
    }
    for (int t = 0; t < 7; ++t) {
        items.push_back(figure(70 + 36 * t, 205 - 4 * (t % 2), 16 * t, 48));
    }
    if (!gameOver) {
        // Each height is the anchor and, plus 4, the sprite's height: the bottom edge stays 4
        // pixels below y while the top sinks, from 8 rows in all to 4.4.
        const float heights[] = {4, 4, 4, 3.52f, 2.32f, 0.4f};
        for (int i = 0; i < 6; ++i) {
            const float x = playerX + 10 + 12 * i, y = playerY - 4, height = heights[i];
            items.push_back(Sprite{x, y, 32.0f + 8 * (i % 2), 8, 8, height + 4, 4, height, false});
        }
        items.push_back(Sprite{playerX + 86, playerY, 48, 8, 8, 8, 4, 4, false});
        items.push_back(Sprite{playerX + 92, playerY - 3, 56, 8, 8, 8, 4, 4, false});
    }
    // Lower on the screen is nearer: sort by the ground point.
    std::sort(items.begin(), items.end(),
              [](const Sprite& a, const Sprite& b) { return a.worldY < b.worldY; });
    // The hose and the player go in before the first item lower than playerY. Such an item must
    // exist, and the row of figures at 201 and 205 provides it. Starting as true at game over
    // skips the step.
    bool playerDrawn = gameOver;
    for (const Sprite& s : items) {
        if (!playerDrawn && s.worldY > playerY) {
            drawHose(screen, images, hydrantX, hydrantY, playerX, playerY, cameraX);
            drawSprite(screen, images, figure(playerX, playerY, 0, 0), cameraX);
            playerDrawn = true;
        }
        drawSprite(screen, images, s, cameraX);
    }
    // Drawn after the sprites so that no figure covers the bars; the panels of drawHud then go
    // over everything.
    if (!gameOver) {
        drawBar(screen, images, hydrantX, hydrantY, cameraX, 13, Tint{0.1f, 0.1f, 0.5f, 1},
                Tint{0.5f, 0.5f, 1, 1});
        drawBar(screen, images, 300, 190, cameraX, 10, Tint{0.1f, 0.5f, 0.1f, 1},
                Tint{0.5f, 1, 0.5f, 1});
        // drawText takes screen positions, so the camera is subtracted here, while drawBar does it
        // itself.
        drawText(screen, images, 85 - cameraX, 112 - 30, "hold A", white);
    }
    drawHud(screen, images, gameOver, message);
    return screen;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GFX_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    Images images;
    std::string error;
    // The first failure stops the chain, so error holds the reason for that file.
    if (!readBmp(in + "/font.bmp", images.font, error) ||
        !readBmp(in + "/system.bmp", images.system, error) ||
        !readBmp(in + "/gfx.bmp", images.atlas, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::pair<const char*, Canvas> screens[] = {
        {"loading", loadingScreen(images)},
        {"title", titleScreen(images)},
        {"play", playScreen(images, false, "more water jet power!")},
        {"bonus-messages",
         [&] {
             Canvas screen = playScreen(images, false, "enlarge your fire hose!");
             const char* messages[] = {"more water jet power!",   "increase your speed!",
                                       "mount your hose faster!", "slow down the zombies!",
                                       "the first aid is here!",  "kill them all!"};
             // The lines sit 14 pixels apart, from 40 to 110, over a finished play screen.
             for (int i = 0; i < 6; ++i) {
                 drawText(screen, images, 160, 40 + 14 * i, messages[i], green);
             }
             return screen;
         }()},
        {"game-over", playScreen(images, true, "")},
    };
    for (const auto& screen : screens) {
        const std::string path = out + "/" + screen.first + ".bmp";
        // The stream creates no directories: OUT_DIR must exist, or the first write ends the run.
        if (!writeBmp(screen.second, path)) {
            std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
