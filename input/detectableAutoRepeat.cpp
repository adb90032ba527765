#include "input/detectableAutoRepeat.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/XKBlib.h>

namespace ie {

bool enableDetectableAutoRepeat() {
    fl_open_display(); // already open after show(); opening here only guards a misuse
    Bool supported = False;
    XkbSetDetectableAutoRepeat(fl_display, True, &supported);
    return supported == True;
}

} // namespace ie
