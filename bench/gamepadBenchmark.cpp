// The cost of one input snapshot, the frame thread's update at every tick:
// the keyboard alone, then with SDL's pads and none, one or two virtual pads
// plugged in, each holding a button and a stick. Prints figures; asserts nothing.
#include "fixtures/VirtualPad.h"
#include "input/InputEngineCore.h"
#include "input/ZGamepadsSDL2.h"
#include "input/toolkitEvents.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void takeSnapshots(benchmark::State& state, ie::InputEngineCore& engine) {
    engine.applyEvent(ie::EventFocus, 0, 0, 0, 0);
    for (auto _ : state) {
        engine.update();
        benchmark::DoNotOptimize(engine.keys);
    }
}

void BM_UpdateKeyboardOnly(benchmark::State& state) {
    ie::InputEngineCore engine;
    takeSnapshots(state, engine);
}

void BM_UpdateWithPads(benchmark::State& state) {
    VirtualPadsOnly hints;
    ie::ZGamepadsSDL2 pads;
    ie::InputEngineCore engine;
    engine.gamepads = &pads;
    std::vector<std::unique_ptr<VirtualPad>> plugged;
    for (int i = 0; i < state.range(0); ++i) {
        plugged.push_back(std::make_unique<VirtualPad>());
        plugged.back()->hold(button(SDL_CONTROLLER_BUTTON_A));
        plugged.back()->hold(axis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    }
    takeSnapshots(state, engine);
    if (state.range(0) > 0 && !(engine.keyDown(ie::KeyA) && engine.keyDown(ie::KeyLeft)))
        state.SkipWithError("the pads' keys were not read");
}

} // namespace

BENCHMARK(BM_UpdateKeyboardOnly);
BENCHMARK(BM_UpdateWithPads)->ArgName("pads")->Arg(0)->Arg(1)->Arg(2);

BENCHMARK_MAIN();
