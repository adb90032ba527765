#pragma once

#include <string>
#include <vector>

#include "tools/images/Canvas.h"

// The bytes of an uncompressed 24-bit Windows bitmap of the canvas, bottom row first.
std::vector<unsigned char> encodeBmp(const Canvas& canvas);

// Writes encodeBmp(canvas) to path; false when the file cannot be written.
bool writeBmp(const Canvas& canvas, const std::string& path);
