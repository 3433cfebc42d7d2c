#pragma once
// The UI event system of the running engine: turns the touches a driver queues (engine/Touch.h)
// into pointer events on UI elements, once per frame before Update, and keeps the selected object.
//
// The UI ray cast: every graphic that takes rays (raycastTarget, active and enabled, its canvas
// groups blocking rays, inside its masks, the point inside its rectangle) under a screen point,
// topmost first: by canvas drawing order, then by tree order within a canvas (later drawn over
// earlier). A press goes to the topmost hit only, so a covered widget takes no press.
//
// For each touch:
//   down: enter (the hit and its parents), then pointer-down bubbling up from the hit to the first
//         object with a handler; that object is the press. The first object up the tree with a
//         drag handler gets initialize-potential-drag. Selection moves to the pressed selectable
//         (cleared when the press lands on nothing selectable).
//   move: exit/enter as the hit changes; once the pointer moved pixelDragThreshold pixels from the
//         press, begin-drag (then drag on every later move) goes to the drag object.
//         When the drag object is not the pressed one (a button inside a scroll view), the press
//         gets pointer-up at once and will not be clicked.
//   up:   pointer-up to the press; pointer-click when the release is over the press (the same
//         object takes clicks there) and it is still eligible, otherwise drop to the hit if a drag
//         ran; end-drag to the dragged object; exit (a lifted finger hovers nothing).
// Handlers are interfaces that components implement; a handler that throws is logged and the
// others still run.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Touch.h"
#include "engine/Vector2.h"

namespace engine {

class Graphic;
class EventSystem;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Camera* eventCamera = nullptr;  // nullptr for an overlay canvas
    int32_t sortingOrder = 0;
    int32_t depth = 0;  // drawing position within its canvas, higher on top
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return gameObject != nullptr; }
};

enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };
enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return m_used; }
    void Use() { m_used = true; }
    void Reset() { m_used = false; }
    GameObject* selectedObject() const;

private:
    bool m_used = false;
};

class PointerEventData : public BaseEventData {
public:
    int32_t pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0;  // real seconds of the last click
    int32_t clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;     // the object that took the press
    GameObject* rawPointerPress = nullptr;  // the hit itself
    GameObject* pointerDrag = nullptr;
    std::vector<GameObject*> hovered;

    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

class AxisEventData : public BaseEventData {
public:
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

// Handler interfaces a component implements to receive an event.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& e) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& e) = 0;
};
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& e) = 0;
};

// A component that takes every event, each through a virtual that does nothing; derive from it
// and override what you need. Because it takes drags, drags on it do not reach a parent scroll
// view.
class EventTrigger : public MonoBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override {}
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
    void OnDrop(PointerEventData&) override {}
    void OnScroll(PointerEventData&) override {}
    void OnUpdateSelected(BaseEventData&) override {}
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData&) override {}
    void OnMove(AxisEventData&) override {}
    void OnSubmit(BaseEventData&) override {}
    void OnCancel(BaseEventData&) override {}

protected:
    EventTrigger() = default;
    EventTrigger(const EventTrigger&) = default;
};

// Sending an event to the handlers of an object (every enabled component on it that implements
// the interface, in component order), or up the tree to the first object that has one.
class ExecuteEvents {
public:
    template <class Handler, class Data>
    static bool Execute(GameObject* target, Data& data, void (Handler::*method)(Data&));
    // The object that handled it, nullptr when nothing up the tree did.
    template <class Handler, class Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&));
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root);
    template <class Handler>
    static bool CanHandle(GameObject* go);
};

class EventSystem {
public:
    // The running engine's event system (made on first use); nullptr without an engine.
    static EventSystem* current();

    int32_t pixelDragThreshold = 10;
    // Real seconds within which a second click counts as a double click.
    float doubleClickTime = 0.3f;
    // False: touches are ignored (the UI takes no input).
    bool sendNavigationEvents = true;
    bool enabled = true;

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Deselect is sent to the old object, select to the new one (nothing when it is the same).
    void SetSelectedGameObject(GameObject* selected);
    bool alreadySelecting() const { return m_selecting; }

    // The UI ray cast under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // Whether a finger (or any, -1) is over a UI element that takes rays.
    bool IsPointerOverGameObject(int32_t pointerId = -1) const;
    // The pointer state of a finger that is down, nullptr otherwise.
    const PointerEventData* GetPointer(int32_t pointerId) const;
    // The finger's pointer state as its latest press and release left it, down or not (nullptr
    // before its first press): what that press hit stays readable after the UI has reacted to it.
    const PointerEventData* GetLastPointer(int32_t pointerId) const;

    // Handles one touch at once (the frame loop hands queued touches to it; tests may too).
    void Process(const TouchEvent& touch);

    // Sends update-selected to the selected object (once per frame, after the touches).
    void UpdateSelected();

private:
    friend class EventSystemService;
    struct Pointer {
        PointerEventData data;
        // The same objects as the data's, read as nullptr once freed.
        Ref<GameObject> enter, press, rawPress, drag, lastPress;
        bool down = false;
        std::vector<Ref<GameObject>> hovered;
    };
    void Press(Pointer& p, Vector2 position);
    void Release(Pointer& p, Vector2 position, bool canceled);
    void Move(Pointer& p, Vector2 position);
    void HandleEnterExit(Pointer& p, GameObject* newEnter);
    void Refresh(Pointer& p);
    void Store(Pointer& p);
    RaycastResult FirstHit(Vector2 screenPoint) const;
    std::deque<Pointer> m_pointers;  // stable: handlers run while one is held
    Ref<GameObject> m_selected;
    bool m_selecting = false;
};

struct Gesture;
// Whether a gesture belongs to the UI rather than the scene behind it: its finger is over a UI
// element, or went down on one. The UI takes a frame's touches before the gestures are recognised,
// so a button that closed its window when pressed has left nothing under the finger by the time
// the tap is raised; what the press hit is kept by the event system (a record of an earlier press
// lies elsewhere).
bool GestureOverUI(const Gesture& gesture);

}  // namespace engine

#include "engine/ui/ExecuteEvents.inl"
