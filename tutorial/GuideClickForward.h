#pragma once
// The forwarding of a touch released over the interface to an awaited control while the input
// masks are on: the masks take every ordinary press, so the runner that waits on a control clicks
// it itself when the release lands on it. Shared by the guide manager's click waits and the graph
// runner's.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"

namespace tutorial {

// A hit on the control itself or on one of its parts (a toggle is drawn by its children).
inline bool IsPartOf(const engine::GameObject* hit, const engine::GameObject* control) {
    for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == control) return true;
    return false;
}

// What the event system does for a release over the press: a pointer click on the control.
inline void PointerClick(engine::GameObject* control, engine::Vector2 at) {
    engine::PointerEventData data;
    data.position = at;
    data.pressPosition = at;
    data.pointerPress = control;
    data.rawPointerPress = control;
    data.eligibleForClick = true;
    data.clickCount = 1;
    engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(control, data,
                                                                 &engine::IPointerClickHandler::OnPointerClick);
}

// True when the release at `at` lands on the control (under whatever covers it).
inline bool ReleasedOn(const engine::GameObject* control, engine::Vector2 at) {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || !control) return false;
    for (const engine::RaycastResult& hit : events->RaycastAll(at))
        if (IsPartOf(hit.gameObject, control)) return true;
    return false;
}

}  // namespace tutorial
