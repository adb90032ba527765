#pragma once

#include <string>

#include "tools/images/Canvas.h"

// Reads an uncompressed 24-bit bitmap the way the game's texture loader does
// (header fields at fixed places, pixel rows from byte 54, bottom row first).
// Returns false with a reason in error for a file the loader would refuse.
bool readBmp(const std::string& path, Canvas& canvas, std::string& error);
