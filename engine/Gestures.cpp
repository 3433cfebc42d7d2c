#include "engine/Gestures.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Service.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Finger {
    int32_t id = 0;
    Vector2 start;
    Vector2 position;
    Vector2 frameStart;  // where it was when this frame began
    double startTime = 0;
    bool beganThisFrame = true;
    // Stays set until the finger lifts: one that wanders 20 pixels out and comes back no longer
    // counts as a tap.
    bool moved = false;      // past the swipe threshold at some point
    bool swiping = false;    // swiping or dragging, by `picked`
    Ref<GameObject> picked;  // went down on a draggable collider
    bool drags = false;      // so it stays a drag though the object goes
};

struct GestureService : EngineService {
    Gestures::Settings settings;
    Event<const Gesture&> touchStart, touchDown, touchUp, simpleTap, doubleTap, swipeStart, swipe, swipeEnd, dragStart,
        drag, dragEnd, pinch, twist, overUI, uiTouchUp;
    std::vector<Finger> fingers;
    // Far in the past, so that the first tap after start-up cannot pass for the second half of a
    // double tap.
    double lastTapTime = -1e9;
    Vector2 lastTapPosition;
    bool twoFingerPrev = false;

    void OnInput(const std::vector<TouchEvent>& touches) override;

    // The count comes from the list as it is now, so a finger that should be counted must still be
    // in it. Each call also casts a UI ray at the finger's position.
    Gesture Make(const Finger& f, double now, float dt) const {
        Gesture g;
        g.fingerIndex = f.id;
        g.touchCount = static_cast<int32_t>(fingers.size());
        g.startPosition = f.start;
        g.position = f.position;
        g.deltaPosition = f.position - f.frameStart;
        g.actionTime = static_cast<float>(now - f.startTime);
        g.deltaTime = dt;
        g.swipeVector = f.position - f.start;
        g.swipeLength = g.swipeVector.magnitude();
        g.swipe = Direction(g.swipeVector);
        g.pickedObject = f.picked.Get();
        FillUI(g);
        return g;
    }

    // The object under a finger going down, when its collider is on a drag layer.
    Ref<GameObject> Pick(Vector2 position) const {
        // With no drag layers there is no ray to cast, and the finger will swipe. A missing camera
        // or a ray that hits nothing gives the same answer.
        if (settings.dragLayers == 0) return nullptr;
        Camera* camera = Camera::main();
        RaycastHit hit;
        if (!camera || !Physics::Raycast(camera->ScreenPointToRay({position.x, position.y, 0}), hit, Physics::kInfinity,
                                         settings.dragLayers))
            return nullptr;
        GameObject* obj = hit.collider ? hit.collider->gameObject() : nullptr;
        return obj ? Ref<GameObject>(obj) : nullptr;
    }

    // A moving finger's start, move and end events: the drag's when it went down on a draggable.
    Event<const Gesture&>& MoveStart(const Finger& f) { return f.drags ? dragStart : swipeStart; }
    Event<const Gesture&>& Move(const Finger& f) { return f.drags ? drag : swipe; }
    Event<const Gesture&>& MoveEnd(const Finger& f) { return f.drags ? dragEnd : swipeEnd; }

    // The longer axis decides, and positive y is up: (30, -10) is Right, (5, -20) is Down. An
    // exact diagonal such as (10, 10) is Other.
    static SwipeDirection Direction(Vector2 v) {
        if (v.x == 0 && v.y == 0) return SwipeDirection::None;
        if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        if (std::fabs(v.y) > std::fabs(v.x)) return v.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
        return SwipeDirection::Other;
    }

    // Appends to the record's list without clearing it, so a record that is filled twice must have
    // its list emptied in between. Without an event system the UI fields stay as they were.
    static void FillUI(Gesture& g) {
        EventSystem* es = EventSystem::current();
        if (!es) return;
        for (const RaycastResult& r : es->RaycastAll(g.position)) g.uiElements.push_back(r.gameObject);
        g.isOverGui = !g.uiElements.empty();
        g.pickedUIElement = g.isOverGui ? g.uiElements.front() : nullptr;
    }

    // Takes the finger by value, because handlers may change the list it came from. The end of a
    // swipe or drag is raised before the touch up, and taps come last.
    void Release(Finger f, double now, float dt) {
        // Counted with the finger still down, as it was when lifted.
        Gesture g = Make(f, now, dt);
        if (f.swiping) MoveEnd(f).Raise(g);
        touchUp.Raise(g);
        if (g.isOverGui) uiTouchUp.Raise(g);
        // The lifted finger is still in the list, so a count of 1 means that no other finger was
        // down.
        if (!f.moved && g.actionTime <= settings.tapTime && g.touchCount == 1) {
            simpleTap.Raise(g);
            if (now - lastTapTime <= settings.doubleTapTime &&
                Vector2::Distance(lastTapPosition, f.position) <= settings.doubleTapDistance) {
                doubleTap.Raise(g);
                // Forgets the pair, so a third quick tap starts a new one: of taps at 0, 0.2 and
                // 0.4 seconds in one place, the second is a double tap and the third only a first.
                lastTapTime = -1e9;
            } else {
                lastTapTime = now;
                lastTapPosition = f.position;
            }
        }
    }
};

GestureService* Service() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<GestureService>() : nullptr;
}

void GestureService::OnInput(const std::vector<TouchEvent>& touches) {
    const double now = Time::realtimeSinceStartup();
    const float dt = Time::unscaledDeltaTime();
    for (Finger& f : fingers) {
        // The baseline for this frame's movement, set before any touch is read. Several moves in
        // one frame then add up: from x 10 to 14 to 17 gives a delta of 7.
        f.frameStart = f.position;
        f.beganThisFrame = false;
    }
    // Read once, so a handler that changes the setting affects the next frame.
    const float threshold = settings.swipeThreshold;
    for (const TouchEvent& t : touches) {
        // Looked up afresh for each event, since the starts and releases below grow and shrink the
        // list.
        auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == t.fingerId; });
        switch (t.phase) {
            case TouchPhase::Began: {
                // A second start for a finger already down is ignored and its first start position
                // and time stand.
                if (it != fingers.end()) break;
                Finger f;
                f.id = t.fingerId;
                f.start = f.position = f.frameStart = t.position;
                f.startTime = now;
                f.picked = Pick(t.position);
                f.drags = f.picked.Get() != nullptr;
                fingers.push_back(f);
                // Raised after the finger joins the list, so that the touch count includes it.
                touchStart.Raise(Make(fingers.back(), now, dt));
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (it == fingers.end()) break;
                it->position = t.position;
                // Measured from the start, not along the path, and inclusive: exactly 15 pixels
                // passes the default threshold.
                if (Vector2::Distance(it->start, it->position) >= threshold) it->moved = true;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                if (it == fingers.end()) break;
                // A cancelled touch keeps the last position known for it; the position in the
                // cancel event is not used.
                if (t.phase == TouchPhase::Ended) it->position = t.position;
                if (Vector2::Distance(it->start, it->position) >= threshold) it->moved = true;
                const Finger f = *it;
                Release(f, now, dt);
                // Handlers may have changed the list: find the finger again.
                std::erase_if(fingers, [&](const Finger& x) { return x.id == f.id; });
                break;
            }
        }
    }

    // Fingers that stay down.
    const std::vector<Finger> down = fingers;
    // Walks a copy, so handlers that change the list do not disturb the loop.
    for (const Finger& f : down) {
        if (f.beganThisFrame) continue;
        Gesture g = Make(f, now, dt);
        touchDown.Raise(g);
        if (g.isOverGui) overUI.Raise(g);
    }
    if (fingers.size() == 1) {
        Finger& f = fingers.front();
        if (f.moved) {
            // A finger resting beyond the threshold raises no further swipe or drag events until
            // it moves again.
            const bool movedNow = !(f.position == f.frameStart);
            if (!f.swiping) {
                f.swiping = true;
                MoveStart(f).Raise(Make(f, now, dt));
            }
            if (movedNow && !fingers.empty()) Move(fingers.front()).Raise(Make(fingers.front(), now, dt));
        }
    } else if (fingers.size() >= 2) {
        // A second finger ends the swipe or drag, but `moved` stays set. When one such finger is
        // left alone again, a new swipe or drag starts at once, still measured from its original
        // start.
        for (Finger& f : fingers) {
            if (f.swiping) {
                f.swiping = false;
                MoveEnd(f).Raise(Make(f, now, dt));
            }
        }
        if (fingers.size() < 2) return;
        // The list keeps the order in which fingers went down, so these are the two oldest;
        // further fingers do not affect pinch or twist.
        const Finger& a = fingers[0];
        const Finger& b = fingers[1];
        const Vector2 prevA = a.frameStart, prevB = b.frameStart;
        const float dist = Vector2::Distance(a.position, b.position);
        const float prevDist = Vector2::Distance(prevA, prevB);
        const float angle = std::atan2(b.position.y - a.position.y, b.position.x - a.position.x) * kRadToDeg;
        const float prevAngle = std::atan2(prevB.y - prevA.y, prevB.x - prevA.x) * kRadToDeg;
        float twistDelta = angle - prevAngle;
        // Angles jump at 180 degrees, so the difference is brought back to the short way round:
        // from 179 to -179 is -358, which becomes 2.
        if (twistDelta > 180) twistDelta -= 360;
        if (twistDelta < -180) twistDelta += 360;
        Gesture g = Make(a, now, dt);
        g.position = (a.position + b.position) * 0.5f;
        g.deltaPosition = g.position - (prevA + prevB) * 0.5f;
        g.twoFingerDistance = dist;
        // Make filled this list for the first finger's position; it is filled again for the middle
        // of the two.
        g.uiElements.clear();
        FillUI(g);
        const bool moved = !(a.position == prevA) || !(b.position == prevB);
        // A finger that landed this frame has no earlier position to compare with, so the pair
        // waits a frame.
        if (moved && !a.beganThisFrame && !b.beganThisFrame) {
            const float pinchDelta = dist - prevDist;
            // The test against zero matters with the default minimum of 0, which would otherwise
            // let an unchanged distance through.
            if (pinchDelta != 0 && std::fabs(pinchDelta) >= settings.minPinchLength) {
                g.deltaPinch = pinchDelta;
                pinch.Raise(g);
            }
            if (twistDelta != 0 && std::fabs(twistDelta) >= settings.minTwistAngle) {
                // The same record serves both events, so the pinch amount is cleared before the
                // twist goes out.
                g.deltaPinch = 0;
                g.twistAngle = twistDelta;
                twist.Raise(g);
            }
        }
    }
}

// Takes a pointer to the service's event member, so that all the accessors share the one check for
// an engine. A handler added to the fallback is not carried over to an engine created later.
Event<const Gesture&>& Of(Event<const Gesture&> GestureService::*member) {
    static Event<const Gesture&> none;  // no engine: a list nobody raises
    GestureService* s = Service();
    return s ? s->*member : none;
}

}  // namespace

Gestures::Settings& Gestures::settings() {
    // Values written here while there is no engine are kept, but reach no recogniser.
    static Settings none;
    GestureService* s = Service();
    return s ? s->settings : none;
}

Event<const Gesture&>& Gestures::On_TouchStart() { return Of(&GestureService::touchStart); }
Event<const Gesture&>& Gestures::On_TouchDown() { return Of(&GestureService::touchDown); }
Event<const Gesture&>& Gestures::On_TouchUp() { return Of(&GestureService::touchUp); }
Event<const Gesture&>& Gestures::On_SimpleTap() { return Of(&GestureService::simpleTap); }
Event<const Gesture&>& Gestures::On_DoubleTap() { return Of(&GestureService::doubleTap); }
Event<const Gesture&>& Gestures::On_SwipeStart() { return Of(&GestureService::swipeStart); }
Event<const Gesture&>& Gestures::On_Swipe() { return Of(&GestureService::swipe); }
Event<const Gesture&>& Gestures::On_SwipeEnd() { return Of(&GestureService::swipeEnd); }
Event<const Gesture&>& Gestures::On_DragStart() { return Of(&GestureService::dragStart); }
Event<const Gesture&>& Gestures::On_Drag() { return Of(&GestureService::drag); }
Event<const Gesture&>& Gestures::On_DragEnd() { return Of(&GestureService::dragEnd); }
Event<const Gesture&>& Gestures::On_Pinch() { return Of(&GestureService::pinch); }
Event<const Gesture&>& Gestures::On_Twist() { return Of(&GestureService::twist); }
Event<const Gesture&>& Gestures::On_OverUIElement() { return Of(&GestureService::overUI); }
Event<const Gesture&>& Gestures::On_UIElementTouchUp() { return Of(&GestureService::uiTouchUp); }

// During a touch up event this still includes the finger being lifted.
int32_t Gestures::touchCount() {
    GestureService* s = Service();
    return s ? static_cast<int32_t>(s->fingers.size()) : 0;
}

}  // namespace engine
