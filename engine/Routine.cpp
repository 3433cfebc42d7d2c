/*
 * Passes control between nested routines: awaiting one runs it directly, and its end hands control
 * back to the caller or marks the whole chain done. Chain-wide flags live in the RoutineState that
 * the frames share, which the scheduler reads after each resume.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/RoutineState.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // A nested routine that failed takes its callers down with it.
        if (p.state && p.state->faulted) return std::noop_coroutine();
        return p.continuation;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        base::LogError(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        base::LogError("Routine stopped by an error");
    }
    // The throwing frame still reaches its final suspend, which reads this flag to leave its
    // callers suspended.
    if (state) state->faulted = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = m_handle.promise();
    // Shared with the parent so that a wait or a fault at any depth reaches the chain's one
    // scheduler entry.
    child.state = parent.promise().state;
    child.continuation = parent;
    return m_handle;  // runs the nested routine now, up to its first wait
}

namespace detail {

void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
    if (Engine* e = Engine::Current()) e->routines().Suspend(h, kind, seconds, std::move(predicate));
}

}  // namespace detail
}  // namespace engine
