#pragma once

// The concrete engines that the shell creates and destroys. The game sees
// only the interfaces (game/engines.h).

namespace ie {
class InputEngineFLTK13;
class ZGamepadsSDL2;
} // namespace ie
namespace se {
class ZSoundEngineOpenAL;
}

extern ie::InputEngineFLTK13* fltkInputEngine;
extern ie::ZGamepadsSDL2* gamepads;
extern se::ZSoundEngineOpenAL* soundEngine;
