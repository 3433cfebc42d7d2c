/*
 * Times single Fix64 operations and a sort of 1000 Fix64 values. Operands are built from raw
 * values before the timed loop, which then walks the tables by masked index and hands each result
 * to DoNotOptimize. The inputs are the same in every run, so timings compare like with like.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Fix64.h"
#include "base/XArray.h"

namespace {

// Operands cycle through a small table so the compiler cannot fold the operation away.
std::vector<Fix64> Operands(int64_t lo, int64_t step, int count) {
    std::vector<Fix64> v;
    for (int i = 0; i < count; ++i) v.push_back(Fix64::FromRaw(lo + step * i));
    return v;
}

void BM_Fix64Multiply(benchmark::State& state) {
    const auto a = Operands(-400000, 811, 1024);
    // Raw 1 to 99232.
    const auto b = Operands(1, 97, 1024);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps only because the tables hold 1024 entries, a power of two; change both
        // together. The odd stride 7 still reaches every entry of b: i = 200 pairs a[200] with
        // b[376].
        benchmark::DoNotOptimize(a[i & 1023] * b[(i * 7) & 1023]);
        ++i;
    }
}
BENCHMARK(BM_Fix64Multiply);

void BM_Fix64Divide(benchmark::State& state) {
    const auto a = Operands(-400000, 811, 1024);
    // Starts at 1 and rises, so no divisor is zero.
    const auto b = Operands(1, 97, 1024);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[i & 1023] / b[(i * 7) & 1023]);
        ++i;
    }
}
BENCHMARK(BM_Fix64Divide);

void BM_Fix64Sqrt(benchmark::State& state) {
    const auto a = Operands(1, 4099, 1024);  // up to about 1000: 8 and 12 steps
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fix64::Sqrt(a[i & 1023]));
        ++i;
    }
}
BENCHMARK(BM_Fix64Sqrt);

void BM_Fix64Sin(benchmark::State& state) {
    const auto a = Operands(-30000, 61, 1024);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fix64::Sin(a[i & 1023]));
        ++i;
    }
}
BENCHMARK(BM_Fix64Sin);

void BM_Fix64Atan2(benchmark::State& state) {
    const auto a = Operands(-40000, 79, 1024);
    // Both tables cross from negative to positive, so the pairs cover all four quadrants.
    const auto b = Operands(-40000, 83, 1024);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fix64::Atan2(a[i & 1023], b[(i * 13) & 1023]));
        ++i;
    }
}
BENCHMARK(BM_Fix64Atan2);

void BM_XSort1000(benchmark::State& state) {
    std::vector<Fix64> input;
    uint32_t seed = 7;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Drops the generator's low bits, which repeat with short periods; raw keys fall in 0 to
        // 49999.
        input.push_back(Fix64::FromRaw(static_cast<int64_t>(seed >> 12) % 50000));
    }
    const std::function<int32_t(const Fix64&, const Fix64&)> byValue = [](const Fix64& x, const Fix64& y) {
        return x.CompareTo(y);
    };
    std::vector<Fix64> keys;
    for (auto _ : state) {
        // Restores the unsorted order, or later passes would sort sorted keys; the copy is timed
        // too.
        keys = input;
        XArray::XSort(keys, byValue);
        benchmark::DoNotOptimize(keys.data());
    }
    // Counts elements, not sorts.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_XSort1000);

}  // namespace
