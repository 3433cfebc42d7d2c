#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/core/SRandom.h"

namespace {

constexpr int kTimers = 10000;

// Delays spread over the near slots and the first two levels, as a battle's skills, buffs and
// waves spread them.
std::vector<uint32_t> Delays(uint32_t maxDelay) {
    SRandom r(7);
    std::vector<uint32_t> delays;
    for (int i = 0; i < kTimers; ++i) delays.push_back(1 + r.Next(maxDelay));
    return delays;
}

}  // namespace

// Scheduling 10,000 timers.
static void BM_TimerAdd10k(benchmark::State& state) {
    const std::vector<uint32_t> delays = Delays(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        BattleTimer timer;
        for (uint32_t d : delays) benchmark::DoNotOptimize(timer.AddTimer(d, [] {}));
    }
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_TimerAdd10k)->Arg(255)->Arg(4000)->Arg(100000);

// Scheduling 10,000 timers and ticking until every one has fired.
static void BM_TimerAddAndFire10k(benchmark::State& state) {
    const uint32_t maxDelay = static_cast<uint32_t>(state.range(0));
    const std::vector<uint32_t> delays = Delays(maxDelay);
    int64_t fired = 0;
    for (auto _ : state) {
        BattleTimer timer;
        for (uint32_t d : delays) timer.AddTimer(d, [&fired] { ++fired; });
        for (uint32_t t = 0; t <= maxDelay; ++t) timer.Update();
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_TimerAddAndFire10k)->Arg(255)->Arg(4000)->Arg(100000);

// Ticks of a wheel holding 10,000 pending timers far ahead: the per-frame cost in a battle.
static void BM_TimerUpdateWithPending10k(benchmark::State& state) {
    BattleTimer timer;
    for (int i = 0; i < kTimers; ++i) timer.AddTimer(1u << 30, [] {});
    for (auto _ : state) timer.Update();
}
BENCHMARK(BM_TimerUpdateWithPending10k);
