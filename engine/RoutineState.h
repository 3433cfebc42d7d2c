#pragma once
// Book-keeping of one started routine chain (the started routine and the nested ones it awaits).
// Internal to the engine's scheduler; waits write into it when they suspend.
#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/LifeToken.h"
#include "engine/Routine.h"

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until };

struct RoutineState {
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost suspended routine, resumed when the wait ends
    WaitKind wait = WaitKind::None;
    double until = 0;  // scaled or real time the wait ends at
    std::function<bool()> predicate;
    int64_t readyFrame = 0;  // first frame in which the wait may end
    Component* owner = nullptr;
    LifeToken ownerLife;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    bool faulted = false;
    bool removed = false;
};

}  // namespace engine
