#pragma once
// The handle of a started routine, as StartCoroutine returns it: it stops the routine, tells
// whether it still runs, and can be awaited by another routine (which then continues after the
// frame in which it ended).
#include <memory>

#include "engine/RoutineState.h"
#include "engine/Waits.h"

namespace engine {

class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}

    bool IsRunning() const {
        auto s = m_state.lock();
        return s && !s->removed && !s->done;
    }
    const std::weak_ptr<RoutineState>& state() const { return m_state; }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::Until, 0, [s = m_state] {
            auto p = s.lock();
            return !p || p->removed || p->done;
        });
    }
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> m_state;
};

}  // namespace engine
