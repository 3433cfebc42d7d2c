// The line queue as the client's consumer uses it: taken once a frame, mostly empty, sometimes
// with a few lines from the pool threads. Counter: allocations per take (the whole program's
// allocations are counted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/LineQueue.h"

namespace {
std::atomic<int64_t> g_allocations{0};
}  // namespace

// GCC sees the replaced pair inlined into one caller and takes the free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// range(0): lines pushed before each take (0: the idle frame).
void BM_LineQueueTake(benchmark::State& state) {
    const int64_t lines = state.range(0);
    base::LineQueue queue;
    int64_t allocations = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < lines; ++i) queue.Push("a line from a pool thread, past the short-string size");
        const int64_t before = g_allocations.load(std::memory_order_relaxed);
        base::LineQueue::Batch batch = queue.Take();
        benchmark::DoNotOptimize(batch.lines.size());
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/take"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_LineQueueTake)->Arg(0)->Arg(4);

}  // namespace
