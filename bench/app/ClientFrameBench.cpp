// Frames of a whole booted client (the screens' kit: the local test server, the sample player):
// the main screen standing still, and a campaign battle at the fast-forward's speed played by the
// automatic player. Each reports the main thread's allocations per frame (the servers' threads
// share the process); the battle also the logic frames each client frame steps. For instructions, run under callgrind
// with
// --collect-atstart=no --toggle-collect='*MeasuredFrame*'.
//
// The battle's frame against the logic it steps, from the build directory:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrame*'
//     --callgrind-out-file=cg.out ./bench/bench_app --benchmark_filter=BM_BattleFrameAtFastForward
// (one command line)
//   ../../bench/app/split-frame.py cg.out .
// It prints the measured frames' cost, the battle's step as a whole, and the logic alone: the step
// less the calls into the client's views and callbacks made from inside it (unit views, bars,
// effects, the records sent, the HUD's events), which are the client's work; the ratios divide
// the frames by each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/CampaignBattleRoad.h"
#include "app/HeadlessClient.h"
#include "battle/sim/battle/Battle.h"
#include "bench/support/AllocationCount.h"
#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "support/screens/ScreenKit.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 30;

// The server's clock stands still, so that the boot's answers are the same in every run.
constexpr int64_t kServerSecond = 1798761600;  // 2027-01-01 00:00 UTC

std::unique_ptr<testsupport::ScreenKit> BootedKit(benchmark::State& state) {
    setenv("CLIENT_SOURCE_DIR", CLIENT_SOURCE_ROOT, 0);
    auto kit = std::make_unique<testsupport::ScreenKit>();
    kit->game().SetStillClock(kServerSecond);
    if (!kit->Boot()) {
        state.SkipWithError(kit->BootError().c_str());
        return nullptr;
    }
    return kit;
}

constexpr int32_t kSettledLogicFrame = 240;

void Frame(engine::ManualClock& clock, engine::Engine& eng) {
    clock.Advance(kFrameSeconds);
    eng.RunFrame();
}

// Kept out of line so that a profiler can collect exactly the frames measured.
[[gnu::noinline]] void MeasuredFrame(engine::ManualClock& clock, engine::Engine& eng) { Frame(clock, eng); }

engine::ManualClock& ClockOf(testsupport::ScreenKit& kit) {
    return static_cast<engine::ManualClock&>(kit.client().Engine().clock());
}

void BM_IdleMainScreenFrame(benchmark::State& state) {
    auto kit = BootedKit(state);
    if (!kit) return;
    engine::ManualClock& clock = ClockOf(*kit);
    engine::Engine& eng = kit->client().Engine();
    // Whatever the boot left moving (fades, the first answers) settles first.
    kit->StepSeconds(3);
    const int64_t before = benchsupport::ThreadAllocations();
    for (auto _ : state) MeasuredFrame(clock, eng);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(benchsupport::ThreadAllocations() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleMainScreenFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameAtFastForward(benchmark::State& state) {
    auto kit = BootedKit(state);
    if (!kit) return;
    // The battle's seed is the game's clock when it starts; set here, it no longer depends on how
    // many frames the boot's answers took, which vary with the machine's speed (under a profiler
    // too), so that every run plays the same battle.
    GameTime::SetGameSystemTime(static_cast<int32_t>(kServerSecond));
    clientapp::CampaignBattleRoad road;
    std::string why;
    if (!road.Start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Until the battle screen shows and its stepper runs.
    if (!kit->StepUntil([&] {
            road.AfterFrame();
            return road.Side() && road.FrameAtScreen() >= 0;
        })) {
        state.SkipWithError("the battle did not start");
        return;
    }
    engine::ManualClock& clock = ClockOf(*kit);
    engine::Engine& eng = kit->client().Engine();
    // A while at the measured frames' pace first: the quality check, which lowers the resolution
    // (and so lays out every screen again) after a few seconds of slow frames, has settled.
    while (road.Side()->Frame() < kSettledLogicFrame && !road.Ended()) {
        Frame(clock, eng);
        road.AfterFrame();
    }
    const int32_t firstFrame = road.Side()->Frame();
    const int64_t before = benchsupport::ThreadAllocations();
    for (auto _ : state) {
        MeasuredFrame(clock, eng);
        road.AfterFrame();
        if (road.Ended()) {
            state.SkipWithError("the battle ended before the frames measured");
            break;
        }
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(benchsupport::ThreadAllocations() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["logicFrames"] =
        benchmark::Counter(static_cast<double>(road.Side()->Frame() - firstFrame), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattleFrameAtFastForward)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace
