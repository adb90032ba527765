/*
 * Maps each GameKey to its input-engine scan code through a table in enum order.
 */
#include "tools/replay/KeySnapshot.h"

#include "input/XInputEngine.h"

int scanCodeOf(GameKey key) {
    static const int scanCodes[gameKeyCount] = {ie::KeyUp, ie::KeyDown, ie::KeyLeft, ie::KeyRight,
                                                ie::KeyA,  ie::KeyS,    ie::KeySpace};
    return scanCodes[key];
}
