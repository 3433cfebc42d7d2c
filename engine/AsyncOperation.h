#pragma once
// The progress of work that completes in a later frame (scene loads and unloads). A routine can
// await it directly: "co_await *op;".
#include <functional>
#include <memory>

#include "engine/Event.h"
#include "engine/Waits.h"

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.0f : 0.0f; }
    // Done without doing its work (an unknown scene, the last scene unloaded, ...).
    bool failed() const { return m_failed; }
    // Raised once, when done.
    Event<AsyncOperation&>& completed() { return m_completed; }

    void Complete(bool failed = false) {
        if (m_done) return;
        m_done = true;
        m_failed = failed;
        m_completed.Raise(*this);
    }

    struct Awaiter {
        std::shared_ptr<const AsyncOperation> keep;  // held while the routine waits
        const AsyncOperation* op;
        bool await_ready() const noexcept { return op->m_done; }
        void await_suspend(Routine::Handle h) const {
            detail::SuspendOn(h, WaitKind::Until, 0, [k = keep, o = op] { return o->m_done; });
        }
        void await_resume() const noexcept {}
    };
    // An operation made by make_shared (as the scene manager makes them) stays alive while a
    // routine waits for it; one owned otherwise must outlive the wait.
    Awaiter operator co_await() const noexcept { return Awaiter{weak_from_this().lock(), this}; }

private:
    bool m_done = false;
    bool m_failed = false;
    Event<AsyncOperation&> m_completed;
};

}  // namespace engine
