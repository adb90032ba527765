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
    // The releases of keys let go while the canvas or the window has no focus
    // never arrive: every key is let go at the blur, as on the desktop.
    const int event = eventType == EMSCRIPTEN_EVENT_FOCUS ? EventFocus : EventUnfocus;
    static_cast<InputEngineWeb*>(engine)->applyEvent(event, 0, 0, 0, 0);
    return EM_FALSE;
}

} // namespace

InputEngineWeb::InputEngineWeb(const char* target) : target(target) {
    emscripten_set_keydown_callback(target, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(target, this, EM_TRUE, onKey);
    emscripten_set_focus_callback(target, this, EM_TRUE, onFocus);
    emscripten_set_blur_callback(target, this, EM_TRUE, onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onFocus);
}

InputEngineWeb::~InputEngineWeb() {
    emscripten_set_keydown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

bool InputEngineWeb::applyKey(const char* code, bool down, bool withModifier) {
    const int toolkitKey = toolkitKeyOfCode(code);
    if (toolkitKey == 0)
        return false;
    applyEvent(down ? EventKeyDown : EventKeyUp, 0, 0, 0, toolkitKey);
    if (down && toolkitKey == toolkitEscape)
        escapePressed = true;
    return !withModifier && toolkitKey != toolkitTab;
}

void InputEngineWeb::touchKey(const char* code, bool down) {
    const auto entry = keyMap.find(toolkitKeyOfCode(code));
    if (entry == keyMap.end())
        return;
    const int scanCode = entry->second;
    if (down) {
        liveKeys[scanCode] = 1;
        touchedSinceSnapshot[scanCode] = 1;
        touchEndedEarly[scanCode] = 0;
    } else if (touchedSinceSnapshot[scanCode]) {
        touchEndedEarly[scanCode] = 1;
    } else {
        liveKeys[scanCode] = 0;
    }
}

void InputEngineWeb::update() {
    InputEngineCore::update();
    for (int key = 0; key < 256; ++key) {
        if (touchEndedEarly[key])
            liveKeys[key] = 0;
        touchEndedEarly[key] = 0;
        touchedSinceSnapshot[key] = 0;
    }
}

} // namespace ie
