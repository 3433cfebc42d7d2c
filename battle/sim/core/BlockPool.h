#pragma once
// Small blocks of memory kept for reuse: the battle makes and drops timer nodes, their callbacks,
// bullets and unit states by the thousand, always of the same few sizes. Each thread keeps free
// lists by size (in steps of 16 bytes up to 256, of 64 up to 1024; larger blocks go to the global
// heap), so a block freed by another thread than the one that made it simply joins that thread's
// lists. The lists only grow to the largest number of blocks live at once and are freed when the
// thread ends. Builds with AddressSanitizer take every block from the global heap, so its checks
// see each one.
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

// A base whose objects, and those of every class made from it, are made by `new` in pooled blocks:
// for the kinds the battle makes and drops with every unit, buff or skill. One deleted through a
// base pointer needs a virtual destructor there, which hands over the made class's size.
struct PooledNew {
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* block, size_t bytes) noexcept { BlockPool::Deallocate(block, bytes); }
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
