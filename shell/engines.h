#pragma once

// The concrete engines that the shell creates and destroys. The game sees
// only the interfaces (game/engines.h).

namespace ie {
class InputEngineFLTK13;
} // namespace ie
namespace se {
class ZSoundEngineOpenAL;
}

extern ie::InputEngineFLTK13* fltkInputEngine;
extern se::ZSoundEngineOpenAL* soundEngine;
