#pragma once
// What a routine can wait for. Waits end in the frame loop after Update (next frame, seconds,
// predicates) or at the end of the frame; never in the frame in which they began, except a
// predicate that already holds, which does not wait at all.
//
// GCC 12 destroys some temporaries of a co_await expression twice when the routine suspends in
// it. Never await a temporary that owns something: a WaitUntil whose predicate captures a
// shared_ptr or a string must be a named local ("WaitUntil done([p] {...}); co_await done;"), or
// capture plain pointers to what the frame keeps.
#include <functional>
#include <memory>
#include <utility>

#include "engine/Routine.h"
#include "engine/RoutineState.h"

namespace engine {

namespace detail {
// Records the wait in the routine's chain; defined in the scheduler.
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate);
}  // namespace detail

// The next frame ("co_await nullptr" is the same).
struct NextFrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, WaitKind::NextFrame, 0, {}); }
    void await_resume() const noexcept {}
};
inline NextFrameWait NextFrame() { return {}; }

// After every LateUpdate of this frame (the next frame's end when already there).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, WaitKind::EndOfFrame, 0, {}); }
    void await_resume() const noexcept {}
};

// Scaled game seconds: never ends while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, WaitKind::ScaledSeconds, seconds, {}); }
    void await_resume() const noexcept {}
};

// Real seconds of the engine clock, whatever the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, WaitKind::RealSeconds, seconds, {}); }
    void await_resume() const noexcept {}
};

// Until the predicate holds, tested once per frame after Update.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, WaitKind::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

// While the predicate holds.
inline WaitUntil WaitWhile(std::function<bool()> p) {
    return WaitUntil([p = std::move(p)] { return !p(); });
}

inline NextFrameWait Routine::promise_type::await_transform(std::nullptr_t) noexcept { return {}; }

}  // namespace engine
