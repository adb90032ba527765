#pragma once

#include <cstdint>
#include <vector>

// One colour of a picture, 8 bits a channel.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// An image being painted: width x height colours, row 0 at the top.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels; // row by row from the top, left to right

    // Makes every pixel black (the transparent colour of the "Auto" images).
    void resize(int newWidth, int newHeight) {
        width = newWidth;
        height = newHeight;
        pixels.assign(static_cast<std::size_t>(width) * height, Colour{});
    }
    Colour& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Colour& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
