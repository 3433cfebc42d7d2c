#pragma once
// Small blocks of memory kept for reuse: the battle makes and drops timer nodes, their callbacks,
// bullets and buffs by the thousand, always of the same few sizes. Each thread keeps free
// lists by size (in steps of 16 bytes up to 256, of 64 up to 1024; larger blocks go to the global
// heap), so a block freed by another thread than the one that made it simply joins that thread's
// lists. The lists only grow to the largest number of blocks live at once and are freed when the
// thread ends. Builds with AddressSanitizer take every block from the global heap, so its checks
// see each one. Not for what each unit owns (its states, buff manager, skills): blocks of one
// size taken back in any order scatter a unit's parts, which made whole battles slower.
//
//   auto node = std::allocate_shared<TimerNode>(BlockAllocator<TimerNode>());
//   void* p = BlockPool::Allocate(48);  ...  BlockPool::Deallocate(p, 48);
#include <cstddef>
#include <new>

class BlockPool {
public:
    // A block of at least `bytes`, aligned as operator new aligns. Never null.
    static void* Allocate(size_t bytes);
    // Gives back a block from Allocate with the same `bytes`.
    static void Deallocate(void* block, size_t bytes) noexcept;
};

// A standard allocator over the pool (for allocate_shared and short lists): blocks up to the
// pool's largest size come from it, larger ones from the global heap.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the pool aligns as operator new does");
        return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};
