#include "input/ZGamepadsSDL2.h"

#include "input/padMapping.h"

#include <SDL.h>

#include <algorithm>

namespace ie {

namespace {

// SDL's numbers for the places of the pad table, in its order.
const SDL_GameControllerButton sdlButtons[PadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
const SDL_GameControllerAxis sdlAxes[PadAxisCount] = {
    SDL_CONTROLLER_AXIS_LEFTX,
    SDL_CONTROLLER_AXIS_LEFTY,
    SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

PadReading read(SDL_GameController* controller) {
    PadReading pad;
    for (int place = 0; place < PadButtonCount; ++place)
        pad.buttons[place] = SDL_GameControllerGetButton(controller, sdlButtons[place]);
    for (int place = 0; place < PadAxisCount; ++place)
        pad.axes[place] = SDL_GameControllerGetAxis(controller, sdlAxes[place]);
    return pad;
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
        markHeldKeys(read(pad.controller), held);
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
