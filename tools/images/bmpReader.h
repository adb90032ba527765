#pragma once

#include <string>

#include "tools/images/Canvas.h"

// Reads an uncompressed 24-bit bitmap with the game's own decoder (graphics/),
// so that it reads exactly what the game reads.
// Returns false with a reason in error for a file the loader would refuse.
bool readBmp(const std::string& path, Canvas& canvas, std::string& error);
