#pragma once

#include "input/InputEngineCore.h"

namespace ie {

// The input engine over the browser's keyboard events on the whole page: each
// key is found by its KeyboardEvent.code, the key's place, and takes the scan
// code the desktop gives the same key. The snapshot rules are the core's: a
// held key is down in every snapshot, and the browser's auto-repeat, more key
// downs of a key already down, changes nothing. A key let go before any
// snapshot has seen it down, whether from the keyboard or the page's
// on-screen controls, stays down until one has, so that a tap quicker than a
// tick is never lost.
class InputEngineWeb final : public InputEngineCore {
public:
    // Listens to key downs and ups that reach the window, wherever the focus
    // is on the page (the page keeps those of its own buttons and links), and
    // to the window's focus and blur: the keyboard leaves the game only when
    // it leaves the page.
    InputEngineWeb();
    // Stops listening.
    ~InputEngineWeb();
    InputEngineWeb(const InputEngineWeb&) = delete;
    InputEngineWeb& operator=(const InputEngineWeb&) = delete;

    // Applies a key down or up by its KeyboardEvent.code; true when the key is
    // one the game knows and no Control, Alt or Meta is held with it, so the
    // browser's own use of it (arrows and space scroll the page) is prevented.
    // Tab is left to the browser, so that the keyboard can reach the page's
    // buttons and links.
    bool applyKey(const char* code, bool down, bool withModifier);

    // Holds or lets go of a key for the page's on-screen controls, named by
    // its KeyboardEvent.code as the keyboard's keys are; unknown codes are
    // ignored.
    void touchKey(const char* code, bool down);

    // Takes a new snapshot as the core does, then lets go of the keys that
    // were let go before it saw them.
    void update() override;

    // Set by a key down of Escape: the shell ends the game at its next animation frame.
    bool escapePressed = false;

private:
    // Holds or lets go of the key with the toolkit's code.
    void holdKey(int toolkitKey, bool down);

    std::uint8_t heldSinceSnapshot[256] = {};
    std::uint8_t releasedEarly[256] = {};
};

} // namespace ie
