// One logic frame of a side with 20 towers and 100 monsters standing, with and without the state
// hash of every frame (the check a verifying runner adds).
#include <benchmark/benchmark.h>

#include "battle/sim/battle/BattleUpdate.h"
#include "tests/battle/sim/BattleUnitsFixture.h"

static void BM_BattleFrame_20Towers100Monsters(benchmark::State& state) {
    battletest::UnitsSide side(20, 100);
    for (auto _ : state) side.battle->InnerUpdate();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrame_20Towers100Monsters);

static void BM_BattleFrameAndHash_20Towers100Monsters(benchmark::State& state) {
    battletest::UnitsSide side(20, 100);
    for (auto _ : state) {
        side.battle->InnerUpdate();
        benchmark::DoNotOptimize(side.battle->StateHash());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrameAndHash_20Towers100Monsters);

static void BM_StepperEngineFrame(benchmark::State& state) {
    battletest::UnitsSide side(20, 100);
    BattleUpdate stepper;
    stepper.Init(side.battle.get());
    // A 60 Hz engine: one logic frame every four engine frames or so.
    for (auto _ : state) stepper.Update(1.0f / 60.0f, 1.0f / 60.0f);
}
BENCHMARK(BM_StepperEngineFrame);
