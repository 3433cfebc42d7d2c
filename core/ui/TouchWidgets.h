#pragma once
// Behaviours that screens attach to UI objects to react to touches and pointers, or to keep a UI
// element over the 3D scene: the model turntable (ModelTouch), model effects that follow the
// panel's opacity (ModelEffectCtr), press-and-hold (LongPressEventTrigger), the pointer relay
// (EventTriggerListener), drags passed to a scroll view (ScrollRectDrag), the end arrows of a
// horizontal scroll view (ScrollRectIndicator) and a UI element kept over a 3D object
// (UIFollowTarget). Linked objects are scene data; a widget with a missing link does nothing.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ui/WidgetSupport.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Quaternion.h"
#include "engine/ScreenMapping.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
struct Gesture;
}  // namespace engine

class ModelTouch : public engine::MonoBehaviour {
public:
    ModelTouch() = default;
    ModelTouch(const ModelTouch&) = default;

    engine::Ref<engine::GameObject> m_rotate_obj;
    bool FindRotate = false;
    engine::Quaternion m_before_rotate{0, 0, 0, 0};
    engine::Vector2 m_before_position;
    engine::Ref<engine::Transform> m_rotate_child;
    bool AutoRotate = false;
    bool IsPlayerMove = false;
    float RotateSpeed = 0.8f;

    // After the preview screen changed the model.
    void RefreshRotateObj();
    void OnStartRotate();
    // Turns the "Rotate" child about its z axis, else the model about its y axis, by -delta.
    void OnRotate(float delta);
    void OnEndRotate();
    // Whether any UI hit at the screen point is this widget's own object.
    bool CheckModelTouch(engine::Vector2 position) const;
    // Polls every 0.3 s of game time for a "Rotate" descendant of the model's active children.
    engine::Routine GetRotateObj(engine::GameObject* model);

    void On_Over(const engine::Gesture& gesture);
    void On_TouchUp(const engine::Gesture& gesture);

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    WidgetSubscription m_over;
    WidgetSubscription m_up;
};

class ModelEffectCtr : public engine::MonoBehaviour {
public:
    ModelEffectCtr() = default;
    ModelEffectCtr(const ModelEffectCtr&) = default;

    std::vector<engine::Ref<engine::GameObject>> EffectList;
    float Value = 0;
    engine::Ref<engine::CanvasGroup> CanvasGroupThis;
    bool ValueChange = false;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

class LongPressEventTrigger : public engine::MonoBehaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerExitHandler {
public:
    LongPressEventTrigger() = default;
    LongPressEventTrigger(const LongPressEventTrigger&) = default;

    float durationThreshold = 1;
    engine::UIEvent<engine::GameObject*> OnLongPress;
    engine::UIEvent<engine::GameObject*> OnLongPressRelease;
    bool isPointerDown = false;
    bool longPressTriggered = false;
    float timePressStarted = 0;
    bool CheckPointExit = false;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

protected:
    void Update() override;

private:
    void Release();
};

class EventTriggerListener : public engine::EventTrigger {
public:
    using VoidDelegate = std::function<void(engine::GameObject*)>;
    EventTriggerListener() = default;
    EventTriggerListener(const EventTriggerListener&) = default;

    HandlerList<engine::GameObject*> onClick;
    HandlerList<engine::GameObject*> onDown;
    HandlerList<engine::GameObject*> onEnter;
    HandlerList<engine::GameObject*> onExit;
    HandlerList<engine::GameObject*> onUp;
    HandlerList<engine::GameObject*> onSelect;
    HandlerList<engine::GameObject*> onUpdateSelect;

    // The object's relay, added when missing.
    static EventTriggerListener* Get(engine::GameObject* go);

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnUpdateSelected(engine::BaseEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
};

class ScrollRectDrag : public engine::MonoBehaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    ScrollRectDrag() = default;
    ScrollRectDrag(const ScrollRectDrag&) = default;

    engine::Ref<engine::ScrollRect> rect;
    void Init(engine::ScrollRect* scroll);

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};

class ScrollRectIndicator : public engine::MonoBehaviour {
public:
    ScrollRectIndicator() = default;
    ScrollRectIndicator(const ScrollRectIndicator&) = default;

    engine::Ref<engine::ScrollRect> ScrollRect;
    engine::Ref<engine::GameObject> LeftIndicator;
    engine::Ref<engine::GameObject> RightIndicator;

protected:
    void Update() override;
};

class UIFollowTarget final : public engine::MonoBehaviour {
public:
    UIFollowTarget() = default;
    UIFollowTarget(const UIFollowTarget&) = default;

    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::Transform> Target;
    engine::Vector2 AdjustPos;
    bool EnableAdjustPos = true;
    engine::Vector3 AdjustModelPos;
    engine::Vector2 TouristAdjustPos;
    engine::Ref<engine::Canvas> canvasValue;
    engine::Ref<engine::RectTransform> rectTransformValue;

    // The canvas of "UIRoot", looked up once.
    engine::Canvas* canvas() {
        if (engine::Canvas* c = canvasValue.Get()) return c;
        return FindCanvas();
    }
    // This widget's own rectangle, looked up once.
    engine::RectTransform* rectTransform() {
        if (engine::RectTransform* r = rectTransformValue.Get()) return r;
        return FindRectTransform();
    }
    // One follow step (also for a screen right after it set Target).
    void Follow();

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    engine::Canvas* FindCanvas();
    engine::RectTransform* FindRectTransform();
    // The offsets a placement read. The same bits give the same place; compared as bits, in
    // words, which also takes a zero's sign or a NaN left as it was for no change.
    struct Offsets {
        engine::Vector2 adjust;
        engine::Vector3 model;
        engine::Vector2 tourist;
        uint32_t enableAdjust = 1;
        bool SameAs(const Offsets& other) const {
            static_assert(sizeof(Offsets) == 8 * sizeof(uint32_t));
            uint32_t a[8], b[8];
            std::memcpy(a, this, sizeof a);
            std::memcpy(b, &other, sizeof b);
            return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3]) | (a[4] ^ b[4]) | (a[5] ^ b[5]) |
                    (a[6] ^ b[6]) | (a[7] ^ b[7])) == 0;
        }
    };
    // What the last placement read, so that a frame where none of it moved places nothing: the
    // change clock then (neither this widget nor one above it set since) and the offsets.
    Offsets m_placedWith;
    uint64_t m_placedTick = 0;
    bool m_placed = false;
    // The target's world place as last read, and the change clock just before: while neither the
    // target nor one above it is set, it stands (a camera that moves alone places the widget again
    // over a target that stood).
    const engine::Transform* m_readTarget = nullptr;
    uint64_t m_readTick = 0;
    engine::Vector3 m_readPosition;
    // The screen's mappings the last placement used (engine::ScreenMappings' numbers), and this
    // widget's parent's world-to-local map, which stands while the parent does.
    engine::ScreenMappings* m_mappings = nullptr;
    uint64_t m_screenVersion = 0;
    uint64_t m_canvasVersion = 0;
    const engine::Transform* m_toLocalOf = nullptr;
    uint64_t m_toLocalTick = 0;
    bool m_toLocalValid = false;
    engine::InversePlacement m_toLocal;
    // The canvas's rectangle, looked up once per canvas.
    engine::Ref<engine::RectTransform> m_canvasRect;
    const engine::Canvas* m_canvasRectOf = nullptr;
};
