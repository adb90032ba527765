// How long the music holds the frame thread (and with it the toolkit lock):
// starting a track, the idle service of a tick, and refilling both buffers.
// Run: ALSOFT_DRIVERS=null ./bench/drenchwick-music-bench (from a folder where Log.txt may grow).

#include "fixtures/soundTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Made inside an OutputCapture: the engine logs every start, and the figures
// matter here, not the lines.
std::unique_ptr<se::ZSoundEngineOpenAL> makeEngine() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto engine = std::make_unique<se::ZSoundEngineOpenAL>();
    engine->musicFiles[1] = fixturePath("tone440_stereo_44100_long.mp3");
    return engine;
}

void startTrack(benchmark::State& state) {
    OutputCapture quiet;
    auto engine = makeEngine();
    for (auto _ : state) {
        engine->playMusic(1, 0.8f);
    }
    state.counters["engineBytes"] = sizeof(se::ZSoundEngineOpenAL);
}
BENCHMARK(startTrack)->Unit(benchmark::kMicrosecond);

void serviceTickWithNothingToRefill(benchmark::State& state) {
    OutputCapture quiet;
    auto engine = makeEngine();
    engine->playMusic(1, 0.8f);
    for (auto _ : state) {
        // Far less than a buffer's length passes, so nothing is processed.
        engine->updateAudio();
    }
}
BENCHMARK(serviceTickWithNothingToRefill)->Unit(benchmark::kMicrosecond);

void serviceTickRefillingBothBuffers(benchmark::State& state) {
    OutputCapture quiet;
    auto engine = makeEngine();
    for (auto _ : state) {
        state.PauseTiming();
        engine->playMusic(1, 0.8f);
        // A stopped source has both buffers processed, as after a stall.
        alSourceStop(engine->musicSource);
        state.ResumeTiming();
        engine->updateAudio();
    }
}
BENCHMARK(serviceTickRefillingBothBuffers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
