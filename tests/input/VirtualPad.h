#pragma once

// SDL's virtual joysticks as pads plugged into this process: no /dev/input,
// no window. The pads' tests and the tick's benchmark plug them in.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

// One control of a pad set to a value: a button (1 down, 0 up) or an axis.
struct PadInput {
    bool axis;
    int index; // SDL_GameControllerButton or SDL_GameControllerAxis
    int value;
};

inline PadInput button(SDL_GameControllerButton which) {
    return {false, which, 1};
}
inline PadInput axis(SDL_GameControllerAxis which, int value) {
    return {true, which, value};
}

// A pad plugged in until unplug() or the end of the test. At rest its sticks
// are centred and its triggers let go.
class VirtualPad {
public:
    explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        SDL_VirtualJoystickDesc description;
        SDL_zero(description);
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = type;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "virtual pad";
        int index = SDL_JoystickAttachVirtualEx(&description);
        joystick = index < 0 ? nullptr : SDL_JoystickOpen(index);
        // Without the pad nothing that follows means anything.
        if (!joystick) {
            std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
            std::abort();
        }
        device = SDL_JoystickInstanceID(joystick);
        letGo(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0));
        letGo(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void hold(PadInput input) { set(input, input.value); }
    // A button up, a stick centred, a trigger let go (the lowest raw value:
    // SDL spreads a trigger's whole raw range over 0..32767).
    void letGo(PadInput input) {
        bool trigger = input.axis && (input.index == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                      input.index == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        set(input, trigger ? SDL_JOYSTICK_AXIS_MIN : 0);
    }
    void setRaw(SDL_GameControllerAxis which, int value) {
        SDL_JoystickSetVirtualAxis(joystick, which, static_cast<Sint16>(value));
    }
    // The axis as the controller layer reports it, after the last read.
    int controllerAxis(SDL_GameControllerAxis which) {
        return SDL_GameControllerGetAxis(SDL_GameControllerFromInstanceID(device), which);
    }

    void unplug() {
        if (!joystick)
            return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == device)
                SDL_JoystickDetachVirtual(index);
    }

private:
    void set(PadInput input, int value) {
        if (input.axis)
            SDL_JoystickSetVirtualAxis(joystick, input.index, static_cast<Sint16>(value));
        else
            SDL_JoystickSetVirtualButton(joystick, input.index, static_cast<Uint8>(value));
    }

    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID device = -1;
};

// Only the virtual pads: no scan of the machine's USB devices.
struct VirtualPadsOnly {
    VirtualPadsOnly() { SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0"); }
};
