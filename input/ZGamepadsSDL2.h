#pragma once

#include "input/XGamepads.h"

#include <cstdint>
#include <vector>

// SDL's own name for an open controller, so that this header needs no SDL header.
struct _SDL_GameController;

namespace ie {

// The game pads through SDL2's game-controller subsystem alone: no SDL video,
// audio or window. SDL's controller database gives hundreds of pads one
// layout, which one table turns into keys. Where the subsystem cannot start
// there are simply no pads, and nothing is said about it.
class ZGamepadsSDL2 final : public XGamepads {
public:
    // How the subsystem is started: SDL_InitSubSystem, or a stand-in that fails.
    using SubsystemStart = int (*)(std::uint32_t flags);

    // Starts the controller subsystem with SDL's signal handlers off; no pad
    // is open before the first read.
    ZGamepadsSDL2();
    // The same, with start in place of SDL_InitSubSystem.
    explicit ZGamepadsSDL2(SubsystemStart start);
    // Closes the open pads and stops the subsystem if it started.
    ~ZGamepadsSDL2();
    ZGamepadsSDL2(const ZGamepadsSDL2&) = delete;
    ZGamepadsSDL2& operator=(const ZGamepadsSDL2&) = delete;

    // Opens the pads plugged in since the last call, reads all of them, closes
    // the unplugged ones, and marks the keys that the open pads hold. Without
    // the subsystem it marks nothing.
    void readHeldKeys(std::uint8_t (&held)[256]) override;

    struct OpenPad {
        std::int32_t device; // SDL's instance id, never reused for another device
        _SDL_GameController* controller;
    };

    bool started = false;
    std::vector<OpenPad> pads;
    // Joysticks that SDL cannot map to a pad (a wheel, a flight stick): looked at once.
    std::vector<std::int32_t> otherDevices;

private:
    void openNewPads();
    void closeUnpluggedPads();
};

} // namespace ie
