#include "battle/sim/core/BlockPool.h"

#include <array>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define BLOCK_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLOCK_POOL_PASS_THROUGH 1
#endif
#endif

namespace {

// Blocks of 16, 32, ... 256 bytes, then of 320, 384, ... 1024 (bullets and buffs are the
// larger ones).
constexpr size_t kGrain = 16;
constexpr size_t kSmallClasses = 16;
constexpr size_t kSmallLimit = kGrain * kSmallClasses;
constexpr size_t kLargeGrain = 64;
constexpr size_t kLargeLimit = 1024;
constexpr size_t kClasses = kSmallClasses + (kLargeLimit - kSmallLimit) / kLargeGrain;

// The size class of a request, kClasses or more for one the pool does not keep.
constexpr size_t ClassOf(size_t bytes) {
    if (bytes <= kSmallLimit) return bytes == 0 ? 0 : (bytes - 1) / kGrain;
    return kSmallClasses + (bytes - kSmallLimit - 1) / kLargeGrain;
}

// The size of the blocks of a class.
constexpr size_t BlockSize(size_t c) {
    return c < kSmallClasses ? (c + 1) * kGrain : kSmallLimit + (c - kSmallClasses + 1) * kLargeGrain;
}

static_assert(ClassOf(kSmallLimit) == kSmallClasses - 1 && ClassOf(kSmallLimit + 1) == kSmallClasses);
static_assert(ClassOf(kLargeLimit) == kClasses - 1 && ClassOf(kLargeLimit + 1) == kClasses);
static_assert(BlockSize(kClasses - 1) == kLargeLimit && BlockSize(kSmallClasses) == kSmallLimit + kLargeGrain);

#ifndef BLOCK_POOL_PASS_THROUGH
struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    ~FreeLists();
};

// Set once the thread's lists are gone: blocks freed later (by objects destroyed after them at
// the thread's end) go straight back to the heap. A plain flag, so it outlives the lists.
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    t_listsGone = true;
    for (FreeBlock*& head : heads)
        while (head) ::operator delete(std::exchange(head, head->next));
}
#endif

}  // namespace

void* BlockPool::Allocate(size_t bytes) {
    const size_t c = ClassOf(bytes);
    if (c >= kClasses) return ::operator new(bytes);
#ifndef BLOCK_POOL_PASS_THROUGH
    if (!t_listsGone) {
        FreeBlock*& head = t_lists.heads[c];
        if (head) return std::exchange(head, head->next);
    }
#endif
    return ::operator new(BlockSize(c));
}

void BlockPool::Deallocate(void* block, size_t bytes) noexcept {
    if (!block) return;
#ifndef BLOCK_POOL_PASS_THROUGH
    const size_t c = ClassOf(bytes);
    if (c < kClasses && !t_listsGone) {
        auto* free = static_cast<FreeBlock*>(block);
        free->next = t_lists.heads[c];
        t_lists.heads[c] = free;
        return;
    }
#else
    (void)bytes;
#endif
    ::operator delete(block);
}
