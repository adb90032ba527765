#pragma once

#include <string>
#include <vector>

#include "tools/images/Canvas.h"

// The desktop icons are sprites of the atlas, scaled up without smoothing so
// that they stay pixel art, in PNG files with the atlas's pure black made
// transparent.

// The w x h region at (x, y) of the image, scaled to size x size pixels by
// nearest neighbour. The region must lie inside the image.
Canvas scaleRegion(const Canvas& image, int x, int y, int w, int h, int size);

// The bytes of an 8-bit RGBA PNG of the canvas: pure black is fully
// transparent, every other colour opaque.
std::vector<unsigned char> encodeIconPng(const Canvas& canvas);

// Writes encodeIconPng(canvas) to path; false when the file cannot be written.
bool writeIconPng(const Canvas& canvas, const std::string& path);
