#include "input/detectableAutoRepeat.h"

namespace ie {

bool enableDetectableAutoRepeat() {
    // Windows repeats a held key as presses alone, never with a release
    // between them: a held key is never seen up, with nothing to ask for.
    return true;
}

} // namespace ie
