#pragma once
// Per-engine services: the parts of the engine that keep state of their own (the event system,
// gestures, tweens, pools, the screen) live as long as the engine that made them, so two tests
// never share one. Engine::GetService<T>() makes one on first use. Each frame the engine calls,
// in the order the services were made:
//   OnInput     after the main-thread work and before Start/Update, with the touches that the
//               driver queued since the last frame (engine/Touch.h)
//   OnUpdate    after every Update and the routines that resumed after it
//   OnLateUpdate after every LateUpdate (layout and geometry rebuilds happen here)
#include <vector>

namespace engine {

struct TouchEvent;

class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnInput(const std::vector<TouchEvent>& /*touches*/) {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
};

}  // namespace engine
