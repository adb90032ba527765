#pragma once

#include "tools/music/Tune.h"

#include <string>

namespace music {

// Reads the text of a tune (settings, instruments, drums, patterns and what
// each instrument plays) into tune. On a mistake returns false and sets error
// to "line N: what is wrong"; tune is then incomplete.
bool parseTune(const std::string& source, Tune& tune, std::string& error);

} // namespace music
