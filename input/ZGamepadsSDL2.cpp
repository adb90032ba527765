#include "input/ZGamepadsSDL2.h"

#include "input/XInputEngine.h"

#include <SDL.h>

#include <algorithm>

namespace ie {

namespace {

enum class PadControl { Button, AxisBelow, AxisAbove };

// One way of holding a key on a pad: a button, or an axis pushed past the
// threshold towards one side.
struct PadBinding {
    PadControl control;
    int index; // SDL_GameControllerButton or SDL_GameControllerAxis
    int scanCode;
};

// Half of the axis either way: a stick resting a little off centre, or a
// trigger touched lightly, holds nothing.
const int axisThreshold = 16384;

// The whole mapping from a pad to the keyboard. Buttons are named by their
// position (A is the south button on every pad); nothing on a pad quits.
const PadBinding padMapping[] = {
    {PadControl::Button, SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp},
    {PadControl::Button, SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown},
    {PadControl::Button, SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyLeft},
    {PadControl::Button, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyRight},
    {PadControl::AxisBelow, SDL_CONTROLLER_AXIS_LEFTY, KeyUp},
    {PadControl::AxisAbove, SDL_CONTROLLER_AXIS_LEFTY, KeyDown},
    {PadControl::AxisBelow, SDL_CONTROLLER_AXIS_LEFTX, KeyLeft},
    {PadControl::AxisAbove, SDL_CONTROLLER_AXIS_LEFTX, KeyRight},
    {PadControl::Button, SDL_CONTROLLER_BUTTON_A, KeyA},
    {PadControl::Button, SDL_CONTROLLER_BUTTON_X, KeyS},
    {PadControl::AxisAbove, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, KeyS},
    {PadControl::Button, SDL_CONTROLLER_BUTTON_START, KeySpace},
};

bool holds(SDL_GameController* controller, const PadBinding& binding) {
    switch (binding.control) {
    case PadControl::Button:
        return SDL_GameControllerGetButton(controller,
                                           static_cast<SDL_GameControllerButton>(binding.index));
    case PadControl::AxisBelow:
        return SDL_GameControllerGetAxis(
                   controller, static_cast<SDL_GameControllerAxis>(binding.index)) < -axisThreshold;
    case PadControl::AxisAbove:
        return SDL_GameControllerGetAxis(
                   controller, static_cast<SDL_GameControllerAxis>(binding.index)) > axisThreshold;
    }
    return false;
}

int startSubsystem(std::uint32_t flags) {
    return SDL_InitSubSystem(flags);
}

bool contains(const std::vector<std::int32_t>& devices, std::int32_t device) {
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

} // namespace

ZGamepadsSDL2::ZGamepadsSDL2() : ZGamepadsSDL2(startSubsystem) {}

ZGamepadsSDL2::ZGamepadsSDL2(SubsystemStart start) {
    // Otherwise SDL turns SIGINT and SIGTERM into events that nobody reads,
    // and the game would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Name buttons by position, so that A is the south button on a Nintendo
    // pad too and not the east one labelled A.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // The controller subsystem pulls in the joystick subsystem, and that the
    // event subsystem; no event is ever read, as the pads are polled.
    started = start(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started)
        return;
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
}

ZGamepadsSDL2::~ZGamepadsSDL2() {
    if (!started)
        return;
    for (const OpenPad& pad : pads)
        SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ZGamepadsSDL2::readHeldKeys(std::uint8_t (&held)[256]) {
    if (!started)
        return;
    // A pad opened before the update is read in the same call.
    openNewPads();
    SDL_GameControllerUpdate();
    closeUnpluggedPads();
    for (const OpenPad& pad : pads)
        for (const PadBinding& binding : padMapping)
            if (holds(pad.controller, binding))
                held[binding.scanCode] = 1;
}

void ZGamepadsSDL2::openNewPads() {
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        std::int32_t device = SDL_JoystickGetDeviceInstanceID(index);
        bool known = contains(otherDevices, device) ||
                     std::any_of(pads.begin(), pads.end(),
                                 [device](const OpenPad& pad) { return pad.device == device; });
        if (known)
            continue;
        SDL_GameController* controller =
            SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr;
        if (controller)
            pads.push_back({device, controller});
        else
            otherDevices.push_back(device);
    }
}

void ZGamepadsSDL2::closeUnpluggedPads() {
    // An unplugged pad is read no more: every key it held is let go.
    auto unplugged = std::remove_if(pads.begin(), pads.end(), [](const OpenPad& pad) {
        if (SDL_GameControllerGetAttached(pad.controller))
            return false;
        SDL_GameControllerClose(pad.controller);
        return true;
    });
    pads.erase(unplugged, pads.end());
}

} // namespace ie
