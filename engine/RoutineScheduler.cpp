/*
 * Runs started routines frame by frame. Start runs a routine to its first wait; Suspend notes the
 * innermost suspended frame and its condition, and the two resume walks later continue those whose
 * condition holds. Finish frees a routine's frames, while Compact drops its entry once no walk or
 * resume is in progress, because routine code run from here may itself start or stop routines.
 */
#include "engine/RoutineScheduler.h"

#include <exception>
#include <string>
#include <utility>

#include "base/Log.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    auto s = std::make_shared<RoutineState>();
    s->root = std::move(routine);
    s->owner = owner;
    if (owner) {
        s->ownerLife = owner->Life();
        owner->m_startedRoutines = true;
    }
    // Must precede Resume: Suspend finds the chain through this pointer and ignores a frame
    // without one.
    s->root.handle().promise().state = s.get();
    s->leaf = s->root.handle();
    m_states.push_back(s);
    Resume(s);
    Compact();
    return Coroutine(s);
}

void RoutineScheduler::Stop(const Coroutine& coroutine) {
    auto s = coroutine.state().lock();
    if (!s || s->removed) return;
    // A routine that stops itself is still executing, and its frame cannot be destroyed under it;
    // Resume finishes it once it next suspends.
    if (s->running) {
        s->stopRequested = true;
    } else {
        Finish(*s);
        Compact();
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Owners that never started a routine skip the walk; a null owner selects the routines started
    // without one.
    if (owner && !owner->m_startedRoutines) return;
    ++m_depth;
    for (size_t i = 0; i < m_states.size(); ++i) {
        RoutineState* s = m_states[i].get();
        if (s->removed || s->owner != owner) continue;
        if (s->running) {
            s->stopRequested = true;
        } else {
            // Kept alive while its frames go: freeing them may run code that starts or stops more.
            std::shared_ptr<RoutineState> keep = m_states[i];
            Finish(*keep);
        }
    }
    --m_depth;
    Compact();
}

void RoutineScheduler::Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = kind;
    s->predicate = std::move(predicate);
    int64_t frame = Time::frameCount();
    // The default floor: even a zero-second wait taken in frame 10 is ready in frame 11 at the
    // earliest.
    s->readyFrame = frame + 1;
    switch (kind) {
        case WaitKind::ScaledSeconds: s->until = Time::time() + seconds; break;
        case WaitKind::RealSeconds: s->until = Time::realtimeSinceStartup() + seconds; break;
        case WaitKind::EndOfFrame: {
            Engine* e = Engine::Current();
            FramePhase p = e ? e->phase() : FramePhase::Idle;
            bool beforeEnd = p == FramePhase::Begin || p == FramePhase::Update || p == FramePhase::AfterUpdate ||
                             p == FramePhase::LateUpdate || p == FramePhase::Overlay;
            // A wait taken during Update of frame 10 ends with frame 10; one taken in a phase not
            // listed above, such as Idle, ends with frame 11.
            s->readyFrame = beforeEnd ? frame : frame + 1;
            break;
        }
        default: break;
    }
}

void RoutineScheduler::ResumeAfterUpdate(int64_t frame, double scaledTime, double realTime) {
    ++m_depth;
    size_t n = m_states.size();  // routines started during this walk wait for a later frame
    for (size_t i = 0; i < n; ++i) {
        // A copy, not a reference: a resumed routine may start another, and that push_back can
        // move the vector's elements.
        std::shared_ptr<RoutineState> s = m_states[i];
        if (s->removed || s->running || !s->leaf || frame < s->readyFrame) continue;
        // Checked before the predicate or the routine runs, as either may use the dead owner.
        if (s->owner && !s->ownerLife.Alive()) {
            Finish(*s);
            continue;
        }
        bool ready = false;
        switch (s->wait) {
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::ScaledSeconds: ready = scaledTime >= s->until; break;
            case WaitKind::RealSeconds: ready = realTime >= s->until; break;
            case WaitKind::Until: try { ready = !s->predicate || s->predicate();
                } catch (const std::exception& e) {
                    base::LogError(std::string("Routine stopped by an error in its wait: ") + e.what());
                    Finish(*s);
                    continue;
                }
                break;
            // EndOfFrame stays not ready here and is left to ResumeEndOfFrame.
            default: break;
        }
        if (ready) Resume(s);
    }
    --m_depth;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame(int64_t frame) {
    ++m_depth;
    size_t n = m_states.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = m_states[i];
        if (s->removed || s->running || !s->leaf || s->wait != WaitKind::EndOfFrame || frame < s->readyFrame) continue;
        if (s->owner && !s->ownerLife.Alive()) {
            Finish(*s);
            continue;
        }
        Resume(s);
    }
    --m_depth;
    Compact();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    std::coroutine_handle<> leaf = std::exchange(s->leaf, {});
    // Cleared before resuming, since the routine's next wait writes these fields during resume().
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    s->running = true;
    ++m_depth;
    leaf.resume();
    --m_depth;
    s->running = false;
    // A stop asked for during the run wins over a new wait the routine has just entered.
    if (s->done || s->faulted || s->stopRequested) Finish(*s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.removed) return;
    s.removed = true;
    s.leaf = {};
    s.predicate = nullptr;
    s.root.Reset();  // frees the frames of the routine and of the nested ones it awaits
}

void RoutineScheduler::Compact() {
    // Erasing inside a walk would shift entries under its index and leave its saved count too
    // large.
    if (m_depth != 0) return;
    std::erase_if(m_states, [](const std::shared_ptr<RoutineState>& s) { return s->removed; });
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& s : m_states)
        if (!s->removed && !s->done) ++n;
    return n;
}

size_t RoutineScheduler::RunningCount(const Component* owner) const {
    size_t n = 0;
    for (const auto& s : m_states)
        if (!s->removed && !s->done && s->owner == owner) ++n;
    return n;
}

void RoutineScheduler::Clear() {
    ++m_depth;
    // The size is read anew each turn, so routines started while frames are being freed are
    // finished too.
    for (size_t i = 0; i < m_states.size(); ++i) {
        std::shared_ptr<RoutineState> s = m_states[i];
        Finish(*s);
    }
    --m_depth;
    m_states.clear();
}

}  // namespace engine
