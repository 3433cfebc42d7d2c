// The battle through its facade: one logic frame of the fixture side (20 towers, 100 monsters, the
// scripted strike), alone, with the state hash a traced run adds and with the quick digest a
// verifying run adds, and the whole fixture battle from making the side to its win.
#include <benchmark/benchmark.h>

#include "battle/run/FixtureSide.h"
#include "battle/sim/battle/BattleUpdate.h"

static std::unique_ptr<BattleRun> MakeFixture() { return FixtureSide::Make(FixtureOptions{}).Value(); }

enum class Taken { Nothing, Hash, Digest };

// Steps the fixture side, making a new one (untimed) whenever the last has ended.
static void StepFixture(benchmark::State& state, Taken taken) {
    auto run = MakeFixture();
    for (auto _ : state) {
        if (run->IsOver()) {
            state.PauseTiming();
            run = MakeFixture();
            state.ResumeTiming();
        }
        run->Step();
        if (taken == Taken::Hash) benchmark::DoNotOptimize(run->StateHash());
        if (taken == Taken::Digest) benchmark::DoNotOptimize(run->StateDigest());
    }
    state.SetItemsProcessed(state.iterations());
}

static void BM_RunStep_20Towers100Monsters(benchmark::State& state) { StepFixture(state, Taken::Nothing); }
BENCHMARK(BM_RunStep_20Towers100Monsters);

static void BM_RunStepAndHash_20Towers100Monsters(benchmark::State& state) { StepFixture(state, Taken::Hash); }
BENCHMARK(BM_RunStepAndHash_20Towers100Monsters);

static void BM_RunStepAndDigest_20Towers100Monsters(benchmark::State& state) { StepFixture(state, Taken::Digest); }
BENCHMARK(BM_RunStepAndDigest_20Towers100Monsters);

static void BM_WholeFixtureBattle(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        auto run = MakeFixture();
        frames += run->RunToEnd(100000);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeFixtureBattle);

// One engine frame of the stepper at 60 Hz over the fixture side: a logic frame every four engine
// frames or so, the views moved every time.
static void BM_StepperEngineFrame(benchmark::State& state) {
    auto run = MakeFixture();
    BattleUpdate stepper;
    stepper.Init(&run->Side());
    for (auto _ : state) {
        if (run->IsOver()) {
            state.PauseTiming();
            stepper.Init(nullptr);
            run = MakeFixture();
            stepper.Init(&run->Side());
            stepper.enabled = true;  // the end of the last battle switched it off
            state.ResumeTiming();
        }
        stepper.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_StepperEngineFrame);
