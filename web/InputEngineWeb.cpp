#include "web/InputEngineWeb.h"

#include "input/keyboardEventCodes.h"
#include "input/toolkitEvents.h"

#include <cstring>
#include <emscripten/html5.h>

namespace ie {

namespace {

const int toolkitTab = 0xff09;
const int toolkitEscape = 0xff1b;

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void* engine) {
    const bool withModifier = event->ctrlKey || event->altKey || event->metaKey;
    return static_cast<InputEngineWeb*>(engine)->applyKey(
        event->code, eventType == EMSCRIPTEN_EVENT_KEYDOWN, withModifier);
}

EM_BOOL onFocus(int eventType, const EmscriptenFocusEvent*, void* engine) {
    // The releases of keys let go while the page has no focus never arrive:
    // every key is let go at the window's blur, as on the desktop. A focus
    // that moves within the page (the canvas, the heading) keeps them.
    const int event = eventType == EMSCRIPTEN_EVENT_FOCUS ? EventFocus : EventUnfocus;
    static_cast<InputEngineWeb*>(engine)->applyEvent(event, 0, 0, 0, 0);
    return EM_FALSE;
}

} // namespace

// In the bubbling phase: the page sees every key first (the capture phase)
// and keeps those of its own buttons and links. The window's focus and blur
// are its own, not those of the elements inside it, which reach the window
// only while capturing.
InputEngineWeb::InputEngineWeb() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, EM_FALSE, onKey);
    emscripten_set_keyup_callback(window, this, EM_FALSE, onKey);
    emscripten_set_focus_callback(window, this, EM_FALSE, onFocus);
    emscripten_set_blur_callback(window, this, EM_FALSE, onFocus);
}

InputEngineWeb::~InputEngineWeb() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_FALSE, nullptr);
}

bool InputEngineWeb::applyKey(const char* code, bool down, bool withModifier) {
    const int toolkitKey = toolkitKeyOfCode(code);
    if (toolkitKey == 0)
        return false;
    holdKey(toolkitKey, down);
    if (down && toolkitKey == toolkitEscape)
        escapePressed = true;
    return !withModifier && toolkitKey != toolkitTab;
}

void InputEngineWeb::touchKey(const char* code, bool down) {
    holdKey(toolkitKeyOfCode(code), down);
}

void InputEngineWeb::holdKey(int toolkitKey, bool down) {
    const auto entry = keyMap.find(toolkitKey);
    if (entry == keyMap.end())
        return;
    const int scanCode = entry->second;
    if (down) {
        liveKeys[scanCode] = 1;
        heldSinceSnapshot[scanCode] = 1;
        releasedEarly[scanCode] = 0;
    } else if (heldSinceSnapshot[scanCode]) {
        releasedEarly[scanCode] = 1;
    } else {
        liveKeys[scanCode] = 0;
    }
}

void InputEngineWeb::update() {
    InputEngineCore::update();
    for (int key = 0; key < 256; ++key) {
        if (releasedEarly[key])
            liveKeys[key] = 0;
        releasedEarly[key] = 0;
        heldSinceSnapshot[key] = 0;
    }
}

} // namespace ie
