#pragma once

namespace ie {

// Asks the X server to send no release for the repeats of a held key, so that
// a held key is never seen up between two repeats. Call it once after the
// window's show(argc, argv), which opens the display the user asked for.
// Returns false when the server cannot do it.
bool enableDetectableAutoRepeat();

} // namespace ie
