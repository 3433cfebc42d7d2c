#pragma once
// Resumable routines: C++20 coroutines run by the frame loop. A routine is a function returning
// engine::Routine (alias IEnumerator) that awaits the waits of engine/Waits.h or another routine:
//
//     engine::Routine Blink(Light* l) {
//         for (;;) { l->Toggle(); co_await engine::WaitForSeconds(0.5f); }
//     }
//     StartCoroutine(Blink(light));   // from a component: runs up to the first wait right away
//
// A routine does nothing until it is started (or awaited by a running routine). Awaiting a nested
// routine runs it at once up to its first wait and continues the caller in the same frame as soon
// as it ends. Mind the usual C++ rule: a lambda coroutine must not capture what dies before it.
//
// In the libraries, a routine is a non-static member function: clang 14 cannot build a free or
// static coroutine under the coverage instrumentation of the fuzz build ("Cannot represent a
// difference across sections"). Tests and tools are not instrumented.
#include <coroutine>
#include <cstddef>
#include <utility>

namespace engine {

struct RoutineState;
struct NextFrameWait;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;         // the started chain this frame belongs to
        std::coroutine_handle<> continuation;  // the awaiting routine, for a nested one

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // "co_await nullptr" waits for the next frame, as yielding null does in the engine.
        NextFrameWait await_transform(std::nullptr_t) noexcept;
        template <class A>
        A&& await_transform(A&& awaitable) noexcept {
            return std::forward<A>(awaitable);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }
    void Reset() {
        if (m_handle) std::exchange(m_handle, {}).destroy();
    }

    // Awaiting a nested routine.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

using IEnumerator = Routine;

}  // namespace engine
