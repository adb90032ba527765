#pragma once

#include "input/InputEngineCore.h"

namespace ie {

// The input engine over the FLTK 1.3 window's events: the window hands every
// event to handleEvent, the frame thread calls update once per tick.
class InputEngineFLTK13 final : public InputEngineCore {
public:
    // Applies the toolkit event with this number, reading the toolkit's
    // current event data (position, button, key before Num Lock translation).
    void handleEvent(int event);
};

} // namespace ie
