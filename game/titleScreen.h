#pragma once

// The lines of the title and how-to-play screen, each centred at x 160 with
// its top at y. The image tool's preview paints the same screen from them.
struct TitleLine {
    float y;
    const char* text;
};

constexpr int titleLineCount = 17;
extern const TitleLine titleLines[titleLineCount];
