// Prints the cost of the graphics work done per load and per frame.
#include "fixtures/bitmapFiles.h"
#include "graphics/TextLayout.h"
#include "graphics/TextureImage.h"
#include "headless/RecordingGraphicEngine.h"

#include <benchmark/benchmark.h>

namespace {

void decodeBitmapOfSide(benchmark::State& state) {
    const int side = int(state.range(0));
    const std::vector<std::uint8_t> file = makeBitmap({side, side}, distinctColour);
    for (auto _ : state) {
        ge::TextureImage image = ge::decodeBitmap(file.data(), file.size());
        ge::applyAutoAlpha(image);
        benchmark::DoNotOptimize(image.texels.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}
BENCHMARK(decodeBitmapOfSide)->Arg(128)->Arg(256)->Arg(1024);

// A screenful of text: a title, two prompts and the frame rate.
void layOutAScreenOfText(benchmark::State& state) {
    RecordingGraphicEngine engine;
    for (auto _ : state) {
        engine.quads.clear();
        engine.calls.clear();
        ge::drawFontText(engine, 6, 160, 60, "DRENCHWICK\n\nPress SPACE to start", 1, 1, 1, 1);
        ge::drawFontText(engine, 6, 160, 200, "Hold A to mount the hose", 1, 1, 1, 0.94f);
        ge::drawFontText(engine, 6, 160, 0, "fps=60.000", 0, 1, 0, 0.94f);
        benchmark::DoNotOptimize(engine.quads.data());
    }
}
BENCHMARK(layOutAScreenOfText);

} // namespace

BENCHMARK_MAIN();
