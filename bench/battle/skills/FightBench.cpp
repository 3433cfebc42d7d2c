// One whole fighting frame: 20 towers firing every bullet kind at 100 monsters walking the road
// under poison, slow and knockback buffs, the hero at the road's end (tests/battle/skills/
// WholeFight.h). Each measured step is one logic frame of the facade; every 600 frames a fresh
// side is made outside the timing, so the figure is the mean over the first 40 s of the fight
// (600 frames of raw 273, about 1/15 s, each).
// The second figure adds the side's state hash to every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/skills/WholeFight.h"

namespace {

constexpr int32_t kFramesPerSide = 600;

void FightingFrames(benchmark::State& state, bool hash) {
    static const std::unique_ptr<table::Config> config = wholefight::MakeConfig();
    std::unique_ptr<BattleRun> run = wholefight::MakeSide(*config);
    int32_t frames = 0;
    for (auto _ : state) {
        if (frames == kFramesPerSide) {
            state.PauseTiming();
            run = wholefight::MakeSide(*config);
            frames = 0;
            state.ResumeTiming();
        }
        run->Step();
        ++frames;
        if (hash) benchmark::DoNotOptimize(run->Side().StateHash());
        benchmark::DoNotOptimize(run->Side().Random->random.randSeed);
    }
}

void BM_FightingFrame(benchmark::State& state) { FightingFrames(state, false); }
void BM_FightingFrameWithStateHash(benchmark::State& state) { FightingFrames(state, true); }
BENCHMARK(BM_FightingFrame);
BENCHMARK(BM_FightingFrameWithStateHash);

}  // namespace
