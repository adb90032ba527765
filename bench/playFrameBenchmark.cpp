// drenchwick-bench: the cost of one frame of play (gameFrame with a null
// graphics engine) on the street of a long run with N zombies, with the
// frame's shortcuts (placement index, the jets' reach, culling) and without
// them, and the ratio of the two measured in the same run.

#include "bench/longRunPlay.h"
#include "game/engines.h"
#include "game/placementIndex.h"
#include "game/rules.h"
#include "game/sceneCulling.h"
#include "headless/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

void playFrames(benchmark::State& state, bool withShortcuts) {
    const int zombieCount = static_cast<int>(state.range(0));
    usePlacementIndex = withShortcuts;
    useJetReachTest = withShortcuts;
    cullHiddenItems = withShortcuts;
    HeadlessHost host(HeadlessHost::sameSeed(1));
    LongRunPlay play(host, zombieCount);
    const Game& game = host.game();

    double zombiesSeen = 0;
    double jetsSeen = 0;
    for (auto _ : state) {
        if (play.restoreIsDue()) {
            state.PauseTiming();
            play.restore();
            state.ResumeTiming();
        }
        zombiesSeen += static_cast<double>(game.zombies.size());
        jetsSeen += static_cast<double>(game.waterJets.size());
        benchmark::DoNotOptimize(play.playFrame());
    }
    state.counters["zombies"] = zombiesSeen / static_cast<double>(state.iterations());
    state.counters["jets"] = jetsSeen / static_cast<double>(state.iterations());
    usePlacementIndex = true;
    useJetReachTest = true;
    cullHiddenItems = true;
}

// The frame as it is played.
void BM_PlayFrame(benchmark::State& state) {
    playFrames(state, true);
}

// The reference: the linear placement test, every zombie against every jet,
// every item sorted and drawn.
void BM_PlayFrameLinear(benchmark::State& state) {
    playFrames(state, false);
}

const int zombieCounts[] = {100, 1000, 3000, 10000, 20000};

void registerBenchmarks() {
    for (int count : zombieCounts) {
        benchmark::RegisterBenchmark("BM_PlayFrame", BM_PlayFrame)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_PlayFrameLinear", BM_PlayFrameLinear)
            ->Arg(count)
            ->Unit(benchmark::kMillisecond);
    }
}

// The console output, then one line per zombie count with both frames and
// how many times faster the frame with its shortcuts is.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own reporter does by default.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With --benchmark_repetitions the median of the repetitions stands
            // for the count; without, the one run does.
            const bool isMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(isMedian || run.run_type == Run::RT_Iteration))
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1)
                continue;
            const std::string& name = run.run_name.function_name;
            const int count = std::stoi(run.run_name.args);
            // In the run's unit, milliseconds.
            const Times times = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            (name == "BM_PlayFrame" ? indexed : linear)[count] = times;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nframe of play, milliseconds per frame (with repetitions, their median);\n"
                    "the ratio is of the CPU times, the work of the one core:\n");
        std::printf("%8s %12s %12s %12s %12s %9s\n", "zombies", "indexed", "indexed cpu", "linear",
                    "linear cpu", "ratio");
        for (const auto& [count, times] : indexed) {
            std::printf("%8d %12.4f %12.4f", count, times.real, times.cpu);
            const auto reference = linear.find(count);
            if (reference == linear.end())
                std::printf(" %12s %12s %9s\n", "-", "-", "-");
            else
                std::printf(" %12.4f %12.4f %8.1fx\n", reference->second.real,
                            reference->second.cpu, reference->second.cpu / times.cpu);
        }
        std::fflush(stdout);
    }

private:
    struct Times {
        double real;
        double cpu;
    };
    std::map<int, Times> indexed;
    std::map<int, Times> linear;
};

} // namespace

int main(int argc, char** argv) {
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
