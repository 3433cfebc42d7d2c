/*
 * Takes touches from a driver, filters them and tracks which fingers are down. Queue passes each
 * touch through TouchGate at once and puts the admitted ones in the engine's queue; TouchTracker
 * learns of them later, in OnInput. The two therefore differ between frames: the gate knows what
 * has been queued, while touchCount and GetTouch report what has been handed out.
 */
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
    // The same index in both vectors means the same finger, so they must grow and shrink together.
    std::vector<Vector2> positions;  // beside down
    void OnInput(const std::vector<TouchEvent>& touches) override {
        for (const TouchEvent& t : touches) {
            auto it = std::find(down.begin(), down.end(), t.fingerId);
            // The index is taken before any erase, because erasing from down invalidates the
            // iterator.
            const size_t at = static_cast<size_t>(it - down.begin());
            // A second Began for a finger already down matches no branch, so it neither adds an
            // entry nor moves the stored position.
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

// The fingers the driver has down as queued, and those dropped while multi-touch is off.
struct TouchGate : EngineService {
    bool multiTouch = true;
    std::vector<int32_t> heard;
    std::vector<int32_t> dropped;

    // Whether the touch goes on to the engine.
    bool Admit(const TouchEvent& t) {
        const auto drop = std::find(dropped.begin(), dropped.end(), t.fingerId);
        const bool lifts = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (drop != dropped.end()) {
            // The lift ends the drop but is itself swallowed, since the engine never heard the
            // finger go down. Switching multi-touch on meanwhile does not bring the finger back.
            if (lifts) dropped.erase(drop);
            return false;
        }
        const auto it = std::find(heard.begin(), heard.end(), t.fingerId);
        if (t.phase == TouchPhase::Began && it == heard.end()) {
            // With multi-touch off and finger 0 down, finger 1's Began is refused and remembered,
            // so its later moves and its lift are refused too.
            if (!multiTouch && !heard.empty()) {
                dropped.push_back(t.fingerId);
                return false;
            }
            heard.push_back(t.fingerId);
        } else if (lifts && it != heard.end()) {
            heard.erase(it);
        }
        return true;
    }
};

void Queue(int32_t finger, TouchPhase phase, Vector2 position) {
    Engine& e = Engine::Get();
    // Asked for before the touch is queued, so that the tracker is there when the touch is handed
    // out.
    e.GetService<TouchTracker>();
    if (!e.GetService<TouchGate>().Admit({finger, phase, position})) return;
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
    // The phase is Stationary whatever the finger did last; only the id and the position come from
    // the tracker.
    return {t.down[static_cast<size_t>(index)], TouchPhase::Stationary, t.positions[static_cast<size_t>(index)]};
}

const std::vector<TouchEvent>& Touches::pending() { return Engine::Get().queuedTouches(); }

bool Touches::multiTouchEnabled() {
    Engine* e = Engine::Current();
    return !e || e->GetService<TouchGate>().multiTouch;
}

void Touches::SetMultiTouchEnabled(bool on) { Engine::Get().GetService<TouchGate>().multiTouch = on; }

}  // namespace engine
