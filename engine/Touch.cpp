#include "engine/Touch.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Service.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Which fingers are down once the queued touches have been handed out.
struct TouchTracker : EngineService {
    std::vector<int32_t> down;
    void OnInput(const std::vector<TouchEvent>& touches) override {
        for (const TouchEvent& t : touches) {
            auto it = std::find(down.begin(), down.end(), t.fingerId);
            if (t.phase == TouchPhase::Began && it == down.end()) down.push_back(t.fingerId);
            if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && it != down.end()) down.erase(it);
        }
    }
};

void Queue(int32_t finger, TouchPhase phase, Vector2 position) {
    Engine& e = Engine::Get();
    e.GetService<TouchTracker>();
    EventSystem::current();  // the UI hears every touch, whether or not anyone asked for it yet
    e.queuedTouches().push_back({finger, phase, position});
}

}  // namespace

void Touches::Down(Vector2 position, int32_t fingerId) { Queue(fingerId, TouchPhase::Began, position); }
void Touches::Move(Vector2 position, int32_t fingerId) { Queue(fingerId, TouchPhase::Moved, position); }
void Touches::Up(Vector2 position, int32_t fingerId) { Queue(fingerId, TouchPhase::Ended, position); }
void Touches::Cancel(int32_t fingerId) { Queue(fingerId, TouchPhase::Canceled, {}); }

int32_t Touches::touchCount() {
    Engine* e = Engine::Current();
    return e ? static_cast<int32_t>(e->GetService<TouchTracker>().down.size()) : 0;
}

const std::vector<TouchEvent>& Touches::pending() { return Engine::Get().queuedTouches(); }

}  // namespace engine
