/*
 * Times single draws from the seeded random sources: plain, from a signed range, from a Fix64
 * range, and as a hit check through BattleRandom. Each source is made before its loop, so the
 * iterations walk on through one sequence. The two hit benchmarks use the same seed and chance,
 * and their difference is the price of an open log.
 */
#include <benchmark/benchmark.h>

#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/SRandom.h"

static void BM_SRandomNext(benchmark::State& state) {
    SRandom r(12345);
    for (auto _ : state) benchmark::DoNotOptimize(r.Next());
}
BENCHMARK(BM_SRandomNext);

static void BM_SRandomRangeSigned(benchmark::State& state) {
    SRandom r(12345);
    for (auto _ : state) benchmark::DoNotOptimize(r.Range(-1000, 1000));
}
BENCHMARK(BM_SRandomRangeSigned);

static void BM_SRandomRangeFix64(benchmark::State& state) {
    SRandom r(12345);
    const Fix64 lo = Fix64::FromRaw(-1900), hi = Fix64::FromRaw(1900);
    for (auto _ : state) benchmark::DoNotOptimize(r.Range(lo, hi));
}
BENCHMARK(BM_SRandomRangeFix64);

// The battle's source with its debug log closed: the usual case in a battle.
static void BM_BattleRandomIsHitLogClosed(benchmark::State& state) {
    BattleLog log;
    BattleRandom r(&log, 12345);
    for (auto _ : state) benchmark::DoNotOptimize(r.IsHit(30));
}
BENCHMARK(BM_BattleRandomIsHitLogClosed);

static void BM_BattleRandomIsHitLogOpen(benchmark::State& state) {
    size_t bytes = 0;
    BattleLog log([] { return 100; });
    // The sink only adds up line lengths, so the figure holds the logging work without any disk
    // writes.
    log.OpenFile([&](std::string_view line) { bytes += line.size(); });
    BattleRandom r(&log, 12345);
    for (auto _ : state) benchmark::DoNotOptimize(r.IsHit(30));
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_BattleRandomIsHitLogOpen);
