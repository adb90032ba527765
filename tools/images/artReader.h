#pragma once

#include <string>

#include "tools/images/Canvas.h"

// Paints the picture that the art source at path describes (see tools/images/README.md).
// Returns false with a "file:line: reason" text in error when the source is faulty.
bool readArt(const std::string& path, Canvas& canvas, std::string& error);
