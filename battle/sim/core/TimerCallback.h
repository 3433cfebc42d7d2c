#pragma once
// The callback a timer node holds: any callable, kept in a reference-counted block of the block
// pool. Copies share the block, so the wheel holds a callback for the length of its call with a
// count instead of a copy of the callable: a callback that cancels its own node (which drops the
// node's share) runs on to its end, and the node still holds it after it fired.
//
//   TimerCallback<void()> c = [this] { Tick(); };   // empty for an empty std::function or null
//   node->Callback = nullptr;                       // the node's share is dropped
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "battle/sim/core/BlockPool.h"

namespace timercallback {
template <class F>
inline constexpr bool IsFunction = false;
template <class R, class... A>
inline constexpr bool IsFunction<std::function<R(A...)>> = true;
// What can be empty, and is then no callback: null pointers and empty std::functions.
template <class F>
inline constexpr bool MayBeEmpty = std::is_pointer_v<F> || std::is_member_pointer_v<F> || IsFunction<F>;
}  // namespace timercallback

template <class Signature>
class TimerCallback;

template <class... Args>
class TimerCallback<void(Args...)> {
public:
    TimerCallback() = default;
    TimerCallback(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TimerCallback> && std::is_invocable_v<F&, Args...>)
    TimerCallback(F&& f) {
        using Callable = std::remove_cvref_t<F>;
        if constexpr (timercallback::MayBeEmpty<Callable>)
            if (!f) return;
        m_block = Holder<Callable>::Make(std::forward<F>(f));
    }
    TimerCallback(const TimerCallback& other) noexcept : m_block(other.m_block) {
        if (m_block) ++m_block->refs;
    }
    TimerCallback(TimerCallback&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    // By value: a callable or null converts first, and the old share is dropped last.
    TimerCallback& operator=(TimerCallback other) noexcept {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~TimerCallback() { Release(); }

    explicit operator bool() const { return m_block != nullptr; }
    void operator()(Args... args) const { m_block->call(m_block, std::forward<Args>(args)...); }

private:
    struct Block {
        uint32_t refs = 1;
        void (*call)(Block*, Args&&...) = nullptr;
        void (*drop)(Block*) noexcept = nullptr;
    };
    template <class F>
    struct Holder : Block {
        F f;
        template <class G>
        explicit Holder(G&& g) : f(std::forward<G>(g)) {}
        template <class G>
        static Block* Make(G&& g) {
            static_assert(alignof(Holder) <= alignof(std::max_align_t), "the pool aligns as operator new does");
            void* memory = BlockPool::Allocate(sizeof(Holder));
            Holder* h = nullptr;
            try {
                h = new (memory) Holder(std::forward<G>(g));
            } catch (...) {
                BlockPool::Deallocate(memory, sizeof(Holder));
                throw;
            }
            h->call = [](Block* b, Args&&... args) { static_cast<Holder*>(b)->f(std::forward<Args>(args)...); };
            h->drop = [](Block* b) noexcept {
                auto* self = static_cast<Holder*>(b);
                self->~Holder();
                BlockPool::Deallocate(self, sizeof(Holder));
            };
            return h;
        }
    };

    void Release() noexcept {
        if (m_block && --m_block->refs == 0) m_block->drop(m_block);
        m_block = nullptr;
    }

    Block* m_block = nullptr;
};
