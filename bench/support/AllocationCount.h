#pragma once
// Counts every allocation of the benchmark program that includes this header (in one of its
// files only: it replaces the global operator new and delete). ThreadAllocations counts the
// calling thread's alone, for work measured beside threads of its own (servers, workers).
//
//   const int64_t before = benchsupport::Allocations();
//   ... the work measured ...
//   state.counters["allocs"] = static_cast<double>(benchsupport::Allocations() - before);
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<int64_t> g_allocations{0};
inline thread_local int64_t t_allocations = 0;
inline int64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
inline int64_t ThreadAllocations() { return t_allocations; }
}  // namespace benchsupport

// GCC sees the replaced pair inlined into one caller and takes the free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++benchsupport::t_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
