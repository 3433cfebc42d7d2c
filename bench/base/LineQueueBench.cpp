// The line queue as the client's consumer uses it: taken once a frame, mostly empty, sometimes
// with a few lines from the pool threads. Counter: allocations per take (the whole program's
// allocations are counted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "base/LineQueue.h"
#include "bench/support/AllocationCount.h"

namespace {

// range(0): lines pushed before each take (0: the idle frame).
void BM_LineQueueTake(benchmark::State& state) {
    const int64_t lines = state.range(0);
    base::LineQueue queue;
    int64_t allocations = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < lines; ++i) queue.Push("a line from a pool thread, past the short-string size");
        const int64_t before = benchsupport::Allocations();
        base::LineQueue::Batch batch = queue.Take();
        benchmark::DoNotOptimize(batch.lines.size());
        allocations += benchsupport::Allocations() - before;
    }
    state.counters["allocs/take"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_LineQueueTake)->Arg(0)->Arg(4);

}  // namespace
