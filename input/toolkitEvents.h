#pragma once

namespace ie {

// The toolkit's event numbers that the input engine reacts to, as numbers so
// that the event handling builds and tests without the toolkit. The toolkit
// library checks them against its own header.
enum ToolkitEvent : int {
    EventPush = 1,
    EventRelease = 2,
    EventDrag = 5,
    EventFocus = 6,
    EventUnfocus = 7,
    EventKeyDown = 8,
    EventKeyUp = 9,
    EventMove = 11,
    EventHide = 15,
};

// The toolkit's numbers of the left and right mouse buttons.
enum ToolkitButton : int {
    ToolkitLeftButton = 1,
    ToolkitRightButton = 3,
};

} // namespace ie
