/*
 * Turns touches into pointer events on UI objects and keeps the selected object. The service
 * passes a frame's touches to Process, which finds the finger's Pointer record and runs Press,
 * Move or Release on it. Each of these casts a ray through the canvases, updates the hover chain
 * in HandleEnterExit and then calls the handlers. Handlers may destroy objects, so a record holds
 * Refs beside the raw pointers in its event data: Store copies raw pointers into Refs, and Refresh
 * copies them back with freed objects as nullptr. Records outlive the release, since double clicks
 * and GestureOverUI read the last press.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Service.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class EventSystemService : public EngineService {
public:
    EventSystem system;
    void OnInput(const std::vector<TouchEvent>& touches) override {
        // Disabling the system also stops update-selected, not just the touches.
        if (!system.enabled) return;
        for (const TouchEvent& t : touches) system.Process(t);
        system.UpdateSelected();
    }
};

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<EventSystemService>().system : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    EventSystem* es = EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
}

// Moves the selection in the order deselect, store, select: OnDeselect still finds the old object
// as current, and OnSelect already finds the new one. m_selecting rejects a nested call from
// either handler, which would otherwise change m_selected halfway through.
void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (m_selecting) {
        base::LogError("Attempting to select while already selecting an object.");
        return;
    }
    GameObject* old = m_selected.Get();
    if (old == selected) return;
    m_selecting = true;
    BaseEventData data;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    m_selected = Ref<GameObject>(selected);
    if (selected) ExecuteEvents::Execute<ISelectHandler>(selected, data, &ISelectHandler::OnSelect);
    m_selecting = false;
}

void EventSystem::UpdateSelected() {
    if (GameObject* go = m_selected.Get()) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(go, data, &IUpdateSelectedHandler::OnUpdateSelected);
    }
}

namespace {

// What one canvas walk carries through the recursion. depth and hits point at locals of
// RaycastAll, shared by all the canvases of one cast.
struct Walk {
    Vector2 point;
    const Canvas* canvas;
    Camera* camera;
    int32_t sortingOrder;
    int32_t* depth;
    std::vector<RaycastResult>* hits;
};

// Walks the tree parent first, so a child gets a higher depth than its parent and sorts above it.
void Visit(GameObject* go, Walk& w) {
    if (!go->activeSelf()) return;
    // A nested canvas with its own sorting is left to its own walk in RaycastAll; entering it here
    // would list its graphics twice. The test against w.canvas lets that walk start on the canvas
    // itself.
    if (auto* c = go->GetComponent<Canvas>(); c && c != w.canvas && c->enabled() && c->overrideSorting) return;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(go->GetComponentAt(i));
        if (!g || !g->enabled()) continue;
        // Counted before the ray tests, so graphics that take no rays still use up a number and
        // depth stays a drawing position.
        const int32_t depth = ++*w.depth;
        if (!g->raycastTarget || !g->Raycast(w.point, w.camera) || !CanvasGroup::AllowsRaycasts(go)) continue;
        RaycastResult r;
        r.gameObject = go;
        r.graphic = g;
        r.eventCamera = w.camera;
        r.sortingOrder = w.sortingOrder;
        r.depth = depth;
        r.screenPosition = w.point;
        Vector3 world;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), w.point, w.camera, world))
            r.worldPosition = world;
        w.hits->push_back(r);
    }
    Transform* t = go->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), w);
}

}  // namespace

// Collects the hits of every active canvas, then sorts them by falling depth.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    const std::vector<Canvas*> canvases = Canvas::AllInDrawOrder();
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) c->UpdatePlacement();
    // Runs on across canvases in drawing order. If the first canvas has three enabled graphics and
    // the second two, they get 1 to 3 and 4 to 5, and a hit on 5 comes first.
    int32_t depth = 0;
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas() && !c->overrideSorting) continue;  // walked with its root
        // Visit checks activeSelf alone, so an inactive parent above a nested canvas has to be
        // caught here.
        if (!c->gameObject()->activeInHierarchy()) continue;
        Walk w{screenPoint, c, c->eventCamera(), c->renderOrder(), &depth, &hits};
        Visit(c->gameObject(), w);
    }
    // Drawn last is on top.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    return hits;
}

// When nothing is hit the result is a default one, whose gameObject is nullptr.
RaycastResult EventSystem::FirstHit(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

// Only fingers that are down count, and a negative id matches any of them. An entered object that
// has since been freed no longer counts.
bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    for (const Pointer& p : m_pointers)
        if (p.down && (pointerId < 0 || p.data.pointerId == pointerId) && p.enter) return true;
    return false;
}

// The result points into m_pointers; adding a record at the end of a deque leaves it valid.
const PointerEventData* EventSystem::GetPointer(int32_t pointerId) const {
    for (const Pointer& p : m_pointers)
        if (p.down && p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

const PointerEventData* EventSystem::GetLastPointer(int32_t pointerId) const {
    for (const Pointer& p : m_pointers)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

// Run before handlers get the event data and again after them, because objects may be freed
// between touches or by a handler. Freed entries are dropped from the hovered list too.
void EventSystem::Refresh(Pointer& p) {
    p.data.pointerEnter = p.enter.Get();
    p.data.pointerPress = p.press.Get();
    p.data.rawPointerPress = p.rawPress.Get();
    p.data.pointerDrag = p.drag.Get();
    std::erase_if(p.hovered, [](const Ref<GameObject>& r) { return !r; });
    p.data.hovered.clear();
    for (const Ref<GameObject>& r : p.hovered) p.data.hovered.push_back(r.Get());
}

void EventSystem::Store(Pointer& p) {
    p.enter = Ref<GameObject>(p.data.pointerEnter);
    p.press = Ref<GameObject>(p.data.pointerPress);
    p.rawPress = Ref<GameObject>(p.data.rawPointerPress);
    p.drag = Ref<GameObject>(p.data.pointerDrag);
}

// Sends exits and enters for a change of the hovered object. Parents shared by the old and new
// object stay hovered and get neither event. With Panel holding A and B, and Icon inside A, going
// from Icon to B exits Icon and A, then enters B; Panel is the common ancestor. If either side is
// nullptr, everything hovered is exited first.
void EventSystem::HandleEnterExit(Pointer& p, GameObject* newEnter) {
    PointerEventData& d = p.data;
    GameObject* old = p.enter.Get();
    if (!newEnter || !old) {
        // Exit everything hovered, in the order entered (innermost first).
        std::vector<Ref<GameObject>> hovered = std::move(p.hovered);
        // The loop runs over the local list and reads each Ref anew, so an object freed by an
        // earlier exit handler is skipped.
        p.hovered.clear();
        for (const Ref<GameObject>& r : hovered)
            if (GameObject* go = r.Get())
                ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
        p.enter = Ref<GameObject>();
        d.pointerEnter = nullptr;
        if (!newEnter) {
            Refresh(p);
            return;
        }
        old = nullptr;
    }
    if (old == newEnter) return;
    std::vector<Transform*> newChain;
    for (Transform* t = newEnter->transform(); t; t = t->parent()) newChain.push_back(t);
    Transform* common = nullptr;
    if (old) {
        for (Transform* t = old->transform(); t; t = t->parent())
            if (std::find(newChain.begin(), newChain.end(), t) != newChain.end()) {
                common = t;
                break;
            }
        for (Transform* t = old->transform(); t && t != common; t = t->parent()) {
            GameObject* go = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
            std::erase_if(p.hovered, [go](const Ref<GameObject>& r) { return r.Raw() == go; });
        }
    }
    // Stored before the enter handlers run, so they see the new object as pointerEnter.
    p.enter = Ref<GameObject>(newEnter);
    d.pointerEnter = newEnter;
    // Enter from the new object up to the common ancestor, outermost last as the engine does.
    for (Transform* t : newChain) {
        // Without an old object common is nullptr, and the chain is entered up to its root.
        if (t == common) break;
        GameObject* go = t->gameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(go, d, &IPointerEnterHandler::OnPointerEnter);
        p.hovered.emplace_back(go);
    }
    Refresh(p);
}

void EventSystem::Press(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    // Clears just the used flag. clickTime and clickCount keep their values from the previous
    // press, which the double-click test below needs.
    d.Reset();
    d.position = position;
    d.delta = {};
    d.pressPosition = position;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.dragging = false;
    d.pointerCurrentRaycast = FirstHit(position);
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* hit = d.pointerCurrentRaycast.gameObject;
    HandleEnterExit(p, hit);

    // A press on nothing selectable clears the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != currentSelectedGameObject())
        SetSelectedGameObject(nullptr);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, d, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not pointer-down still becomes the press, otherwise
    // Release could not click it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const float now = static_cast<float>(Time::realtimeSinceStartup());
    // Measured from the previous press on the same object. With the default 0.3 seconds, presses
    // at 10.0, 10.2 and 10.4 count 1, 2 and 3; a further one at 10.8 starts again at 1.
    if (pressed && p.lastPress && pressed == p.lastPress.Get() && now - d.clickTime < doubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    // Kept apart from press, which Release clears, so that the next press can be compared with it.
    p.lastPress = Ref<GameObject>(pressed);
    // Looked up from the hit, not from the pressed object, so it can be another object, such as a
    // scroll view around a button.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // The Refs must be filled before the next handler runs, as the drag target is read from them.
    Store(p);
    if (GameObject* drag = p.drag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    Refresh(p);
}

void EventSystem::Move(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    Refresh(p);
    // Taken before position is overwritten; the other way round it would be zero.
    d.delta = position - d.position;
    d.position = position;
    d.pointerCurrentRaycast = FirstHit(position);
    HandleEnterExit(p, d.pointerCurrentRaycast.gameObject);
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    const float dx = d.position.x - d.pressPosition.x;
    const float dy = d.position.y - d.pressPosition.y;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, an offset of (6, 8) gives 100 >=
    // 100 and starts the drag.
    if (!d.dragging && (!d.useDragThreshold || dx * dx + dy * dy >= threshold * threshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    // The move that begins a drag also sends the first OnDrag. A touch that stayed in place has a
    // zero delta and sends none.
    if (d.dragging && d.IsPointerMoving()) {
        if (GameObject* press = p.press.Get(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
            d.eligibleForClick = false;
            p.press = Ref<GameObject>();
            p.rawPress = Ref<GameObject>();
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        // Read again, since the begin-drag or pointer-up handler may have destroyed the drag
        // object.
        if ((drag = p.drag.Get())) ExecuteEvents::Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
    }
    Refresh(p);
}

// Ends a press in a fixed order: pointer-up, click or drop, end-drag, exits. A canceled touch
// keeps the last position and hit and skips click and drop, but still sends the rest, so that
// handlers can undo their pressed or dragging state.
void EventSystem::Release(Pointer& p, Vector2 position, bool canceled) {
    PointerEventData& d = p.data;
    Refresh(p);
    if (!canceled) {
        d.delta = position - d.position;
        d.position = position;
        d.pointerCurrentRaycast = FirstHit(position);
    }
    GameObject* current = d.pointerCurrentRaycast.gameObject;
    if (GameObject* press = p.press.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    // Resolves the hit to its click handler, so a release over a button's label still matches the
    // pressed button.
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // Read again because the pointer-up handler may have destroyed the object, which then gets no
    // click.
    GameObject* press = p.press.Get();
    if (!canceled && press && press == upHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
    else if (!canceled && p.drag && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, d, &IDropHandler::OnDrop);
    d.eligibleForClick = false;
    p.press = Ref<GameObject>();
    p.rawPress = Ref<GameObject>();
    if (GameObject* drag = p.drag.Get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    // Cleared after end-drag, so both the drop and end-drag handlers still see dragging as true.
    d.dragging = false;
    p.drag = Ref<GameObject>();
    Refresh(p);
    // A lifted finger hovers nothing.
    HandleEnterExit(p, nullptr);
}

void EventSystem::Process(const TouchEvent& touch) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(),
                           [&](const Pointer& p) { return p.data.pointerId == touch.fingerId; });
    switch (touch.phase) {
        case TouchPhase::Began: {
            if (it == m_pointers.end()) {
                m_pointers.emplace_back();
                it = std::prev(m_pointers.end());
                it->data.pointerId = touch.fingerId;
            }
            // Set before Press, so handlers that call GetPointer during the press find this
            // finger.
            it->down = true;
            Press(*it, touch.position);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A move for a finger with no press on record is ignored.
            if (it != m_pointers.end() && it->down) Move(*it, touch.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // The finger's record stays for its next press (double clicks).
            if (it != m_pointers.end() && it->down) {
                // Cleared before Release, so GetPointer already returns nullptr in the release
                // handlers while GetLastPointer still finds the record.
                it->down = false;
                Release(*it, touch.position, touch.phase == TouchPhase::Canceled);
            }
            break;
    }
}

bool GestureOverUI(const Gesture& gesture) {
    if (gesture.isOverGui) return true;
    const EventSystem* events = EventSystem::current();
    const PointerEventData* press = events ? events->GetLastPointer(gesture.fingerIndex) : nullptr;
    // The positions must be equal: a press recorded at (100, 200) says nothing about a gesture
    // that began at (300, 200).
    return press && press->pressPosition == gesture.startPosition && press->pointerPressRaycast.isValid();
}

}  // namespace engine
