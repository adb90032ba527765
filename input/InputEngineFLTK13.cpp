/*
 * Feeds FLTK's current event data into the core's applyEvent, and checks at compile time that the
 * event and button numbers the core compares against equal FLTK's.
 */
#include "input/InputEngineFLTK13.h"

#include "input/toolkitEvents.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

namespace ie {

namespace {

constexpr bool same(int ours, int toolkits) {
    return ours == toolkits;
}

} // namespace

static_assert(same(EventPush, FL_PUSH) && same(EventRelease, FL_RELEASE) &&
                  same(EventDrag, FL_DRAG) && same(EventFocus, FL_FOCUS) &&
                  same(EventUnfocus, FL_UNFOCUS) && same(EventKeyDown, FL_KEYDOWN) &&
                  same(EventKeyUp, FL_KEYUP) && same(EventMove, FL_MOVE) &&
                  same(EventHide, FL_HIDE),
              "event numbers must be the toolkit's");
static_assert(same(ToolkitLeftButton, FL_LEFT_MOUSE) && same(ToolkitRightButton, FL_RIGHT_MOUSE),
              "button numbers must be the toolkit's");

// All the data is read whatever the event; applyEvent uses only the values that the event number
// calls for.
void InputEngineFLTK13::handleEvent(int event) {
    applyEvent(event, Fl::event_x(), Fl::event_y(), Fl::event_button(), Fl::event_original_key());
}

} // namespace ie
