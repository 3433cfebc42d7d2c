#pragma once
// Runs the started routines: resumes each when its wait ends, in the order they were started,
// and stops the ones whose owner is deactivated or destroyed. One per engine.
#include <memory>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/RoutineState.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { Clear(); }

    // Runs the routine at once up to its first wait. An empty handle if it ended there.
    Coroutine Start(Component* owner, Routine routine);
    // A routine that stops itself ends at its next wait.
    void Stop(const Coroutine& coroutine);
    void StopAll(const Component* owner);

    // Frame phases: after Update (next frame, seconds, predicates) and at the end of the frame.
    void ResumeAfterUpdate(int64_t frame, double scaledTime, double realTime);
    void ResumeEndOfFrame(int64_t frame);

    // Called by a wait as its routine suspends.
    void Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate);

    size_t RunningCount() const;
    size_t RunningCount(const Component* owner) const;
    // Destroys every routine without resuming it (engine shut-down).
    void Clear();

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> m_states;
    int m_depth = 0;  // nested resumes and phase walks in progress
};

}  // namespace engine
