#pragma once

#include <map>

namespace ie {

// The toolkit's key codes of the keys the game knows, each paired with the
// scan code of the same key. Keys missing here (the keypad, F11, F12, the grave
// accent, Print, Menu, the system keys) are ignored on purpose.
std::map<int, int> makeKeyMap();

} // namespace ie
