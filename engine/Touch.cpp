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
    std::vector<Vector2> positions;  // beside down
    void OnInput(const std::vector<TouchEvent>& touches) override {
        for (const TouchEvent& t : touches) {
            auto it = std::find(down.begin(), down.end(), t.fingerId);
            const size_t at = static_cast<size_t>(it - down.begin());
            if (t.phase == TouchPhase::Began && it == down.end()) {
                down.push_back(t.fingerId);
                positions.push_back(t.position);
            } else if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && it != down.end()) {
                down.erase(it);
                positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (t.phase == TouchPhase::Moved && it != down.end()) {
                positions[at] = t.position;
            }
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

TouchEvent Touches::GetTouch(int32_t index) {
    Engine* e = Engine::Current();
    if (!e || index < 0) return {};
    TouchTracker& t = e->GetService<TouchTracker>();
    if (static_cast<size_t>(index) >= t.down.size()) return {};
    return {t.down[static_cast<size_t>(index)], TouchPhase::Stationary, t.positions[static_cast<size_t>(index)]};
}

const std::vector<TouchEvent>& Touches::pending() { return Engine::Get().queuedTouches(); }

}  // namespace engine
