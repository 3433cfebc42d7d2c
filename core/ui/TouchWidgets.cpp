/*
 * Turns touches, pointer events and per-frame polling into changes on linked scene objects. The
 * widgets share no state with one another; several record an event or a change in fields and act
 * on it in a later Update or LateUpdate. ModelTouch lets a finger take over from its automatic
 * spin, ModelEffectCtr splits noticing an opacity change from applying it, and the drag and
 * pointer relays pass events on at once. UIFollowTarget projects a world point onto the canvas and
 * remembers what the last placement read, so a frame where nothing moved returns early.
 */
#include "core/ui/TouchWidgets.h"

#include "core/XUtility.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ---- ModelTouch -------------------------------------------------------------------------------

void ModelTouch::OnEnable() {
    // Both subscriptions are bound to Life() and dropped in OnDisable, so a disabled turntable
    // does not react to gestures.
    m_over = engine::Gestures::On_OverUIElement().Subscribe([this](const engine::Gesture& g) { On_Over(g); }, Life());
    m_up =
        engine::Gestures::On_UIElementTouchUp().Subscribe([this](const engine::Gesture& g) { On_TouchUp(g); }, Life());
    // Must run before the angles are zeroed: with FindRotate off it saves the rotation the model
    // had on entry.
    OnStartRotate();
    if (GameObject* model = m_rotate_obj.Get()) model->transform()->SetLocalEulerAngles(Vector3::zero());
    if (engine::Transform* child = m_rotate_child.Get()) child->SetLocalEulerAngles(Vector3::zero());
}

void ModelTouch::OnDisable() {
    m_over.Reset();
    m_up.Reset();
    OnEndRotate();
    // Once unsubscribed, no touch-up can clear this flag; left set, it would hold back the
    // automatic spin after the next enable.
    IsPlayerMove = false;
    if (GameObject* model = m_rotate_obj.Get()) model->transform()->SetLocalEulerAngles(Vector3::zero());
    if (engine::Transform* child = m_rotate_child.Get()) child->SetLocalEulerAngles({0, 0, 180});
}

// Zeroes the angles before OnStartRotate, the reverse of OnEnable, so with FindRotate off the
// saved rotation is the zeroed one.
void ModelTouch::RefreshRotateObj() {
    if (GameObject* model = m_rotate_obj.Get()) model->transform()->SetLocalEulerAngles(Vector3::zero());
    if (engine::Transform* child = m_rotate_child.Get()) child->SetLocalEulerAngles(Vector3::zero());
    OnStartRotate();
}

void ModelTouch::OnStartRotate() {
    GameObject* model = m_rotate_obj.Get();
    if (!model) return;
    if (!FindRotate) {
        m_before_rotate = model->transform()->localRotation();
    } else if (gameObject()->activeInHierarchy()) {
        // A refresh on an inactive object starts no search; the next OnEnable comes through here
        // again and does.
        StartCoroutine(GetRotateObj(model));
    }
}

engine::Routine ModelTouch::GetRotateObj(GameObject* model) {
    // The model can be destroyed during a wait, so each pass asks the reference again instead of
    // keeping the raw pointer.
    engine::Ref<GameObject> modelRef(model);
    for (;;) {
        GameObject* result = nullptr;
        if (GameObject* m = modelRef.Get()) {
            engine::Transform* t = m->transform();
            // The last active child decides, even when it holds no match.
            for (int32_t i = 0; i < t->childCount(); ++i) {
                GameObject* child = t->GetChild(i)->gameObject();
                if (child->activeSelf()) result = XUtility::FindGameObjectInChildrenRecursively(child, "Rotate");
            }
        }
        co_await engine::WaitForSeconds(0.3f);
        if (result) {
            FindRotate = true;
            m_rotate_child = result->transform();
            // The same field holds the model's rotation when FindRotate is off, so FindRotate also
            // tells whose rotation is stored.
            m_before_rotate = result->transform()->localRotation();
            co_return;
        }
    }
}

void ModelTouch::LateUpdate() {
    // RotateSpeed is a step per frame, not per second: at 0.8 degrees a full turn takes 450
    // frames.
    if (!IsPlayerMove && AutoRotate) OnRotate(RotateSpeed);
}

void ModelTouch::On_Over(const engine::Gesture& gesture) {
    if (!CheckModelTouch(gesture.position)) return;
    // A zero m_before_position means no earlier point, so the first contact only records where it
    // is. A finger going from x = 100 to x = 112 then gives a delta of 12.
    if (!(m_before_position == Vector2::zero())) OnRotate(gesture.position.x - m_before_position.x);
    m_before_position = gesture.position;
    IsPlayerMove = true;
}

// Has no hit test, unlike On_Over: a finger that slid off the widget before lifting must still end
// the drag and let the automatic spin resume.
void ModelTouch::On_TouchUp(const engine::Gesture&) {
    m_before_position = Vector2::zero();
    IsPlayerMove = false;
}

void ModelTouch::OnRotate(float delta) {
    GameObject* model = m_rotate_obj.Get();
    engine::Transform* child = m_rotate_child.Get();
    if (!model && !child) return;
    if (child) {
        // Multiplying on the right turns about the object's own axis, whatever its present tilt.
        // The child takes precedence, and the model itself stays still while one is known.
        child->SetLocalRotation(child->localRotation() * engine::Quaternion::Euler(0, 0, -delta));
    } else {
        engine::Transform* t = model->transform();
        t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(0, -delta, 0));
    }
}

bool ModelTouch::CheckModelTouch(Vector2 position) const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    for (const engine::RaycastResult& hit : events->RaycastAll(position))
        if (hit.gameObject == gameObject()) return true;
    return false;
}

void ModelTouch::OnEndRotate() {
    GameObject* model = m_rotate_obj.Get();
    engine::Transform* child = m_rotate_child.Get();
    if (!model || !child) return;
    // Puts the rotation back on the object it was read from.
    if (FindRotate)
        child->SetLocalRotation(m_before_rotate);
    else
        model->transform()->SetLocalRotation(m_before_rotate);
}

// ---- ModelEffectCtr ---------------------------------------------------------------------------

void ModelEffectCtr::Start() {
    // A group linked in the scene wins; otherwise the one on this object is used, and without
    // either Update does nothing.
    if (!CanvasGroupThis) CanvasGroupThis = GetComponent<engine::CanvasGroup>();
}

void ModelEffectCtr::Update() {
    engine::CanvasGroup* group = CanvasGroupThis.Get();
    if (!group) return;
    // Value starts at 0, so a panel that begins at alpha 0 counts as unchanged and its effects
    // keep their scene state until the alpha first moves.
    if (group->alpha != Value) {
        ValueChange = true;
        Value = group->alpha;
    }
}

void ModelEffectCtr::LateUpdate() {
    if (!ValueChange) return;
    // Exactly 0.5 still hides. A fade from 0 to 1 sets ValueChange on each step, but the
    // activeSelf test below means each effect is switched just once, when 0.5 is passed.
    const bool show = Value > 0.5f;
    for (const auto& ref : EffectList) {
        GameObject* effect = ref.Get();
        if (effect && effect->activeSelf() != show) effect->SetActive(show);
    }
    ValueChange = false;
}

// ---- LongPressEventTrigger --------------------------------------------------------------------

void LongPressEventTrigger::OnPointerDown(engine::PointerEventData&) {
    timePressStarted = static_cast<float>(engine::Time::time());
    isPointerDown = true;
    longPressTriggered = false;
}

void LongPressEventTrigger::Update() {
    if (!isPointerDown || longPressTriggered) return;
    // With a threshold of 1, a press at 10.0 fires in the first Update at 11.0 or later. The flag
    // set here keeps it to one call per press.
    if (static_cast<float>(engine::Time::time()) - timePressStarted >= durationThreshold) {
        longPressTriggered = true;
        OnLongPress.Invoke(gameObject());
    }
}

void LongPressEventTrigger::Release() {
    isPointerDown = false;
    // A short press ends silently; only one that reached the threshold reports its release.
    // Clearing the flag first means an exit followed by a pointer-up reports once.
    if (longPressTriggered) {
        longPressTriggered = false;
        OnLongPressRelease.Invoke(gameObject());
    }
}

void LongPressEventTrigger::OnPointerUp(engine::PointerEventData&) { Release(); }

void LongPressEventTrigger::OnPointerExit(engine::PointerEventData&) {
    if (CheckPointExit) Release();
}

// ---- EventTriggerListener ---------------------------------------------------------------------

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
    return go ? go->GetOrAddComponent<EventTriggerListener>() : nullptr;
}

void EventTriggerListener::OnPointerEnter(engine::PointerEventData&) { onEnter.Invoke(gameObject()); }
void EventTriggerListener::OnPointerExit(engine::PointerEventData&) { onExit.Invoke(gameObject()); }
void EventTriggerListener::OnPointerDown(engine::PointerEventData&) { onDown.Invoke(gameObject()); }
void EventTriggerListener::OnPointerUp(engine::PointerEventData&) { onUp.Invoke(gameObject()); }
void EventTriggerListener::OnPointerClick(engine::PointerEventData&) { onClick.Invoke(gameObject()); }
void EventTriggerListener::OnUpdateSelected(engine::BaseEventData&) { onUpdateSelect.Invoke(gameObject()); }
void EventTriggerListener::OnSelect(engine::BaseEventData&) { onSelect.Invoke(gameObject()); }

// ---- ScrollRectDrag ---------------------------------------------------------------------------

void ScrollRectDrag::Init(engine::ScrollRect* scroll) { rect = scroll; }

void ScrollRectDrag::OnBeginDrag(engine::PointerEventData& e) {
    if (engine::ScrollRect* r = rect.Get()) r->OnBeginDrag(e);
}

void ScrollRectDrag::OnDrag(engine::PointerEventData& e) {
    if (engine::ScrollRect* r = rect.Get()) r->OnDrag(e);
}

void ScrollRectDrag::OnEndDrag(engine::PointerEventData& e) {
    if (engine::ScrollRect* r = rect.Get()) r->OnEndDrag(e);
}

// ---- ScrollRectIndicator ----------------------------------------------------------------------

void ScrollRectIndicator::Update() {
    engine::ScrollRect* scroll = ScrollRect.Get();
    if (!scroll) return;
    // Anywhere strictly between 0 and 1 both indicators are off; an overshoot such as 1.02 or
    // -0.02 still counts as the end.
    const float position = scroll->horizontalNormalizedPosition();
    if (GameObject* left = LeftIndicator.Get()) left->SetActive(position >= 1);
    if (GameObject* right = RightIndicator.Get()) right->SetActive(position <= 0);
}

// ---- UIFollowTarget ---------------------------------------------------------------------------

engine::Canvas* UIFollowTarget::FindCanvas() {
    // The result is kept as a reference, so canvas() searches by name again only when it no longer
    // resolves, or while no root has been found.
    if (GameObject* root = GameObject::Find("UIRoot")) canvasValue = root->GetComponent<engine::Canvas>();
    return canvasValue.Get();
}

engine::RectTransform* UIFollowTarget::FindRectTransform() {
    rectTransformValue = GetComponent<engine::RectTransform>();
    return rectTransformValue.Get();
}

void UIFollowTarget::Follow() {
    engine::Transform* target = Target.Get();
    // A follower with nothing to follow yet (a new one enabled before its target is set) places
    // nothing, so the canvas is not looked for until it has a target.
    if (!target) return;
    engine::Canvas* c = canvas();
    engine::RectTransform* rt = rectTransform();
    engine::Camera* cam = Camera.Get();
    if (!c || !rt || !cam) return;
    // Keyed by canvas, so a replaced canvas drops the rectangle of the old one.
    if (m_canvasRectOf != c || !m_canvasRect) {
        m_canvasRect = c->GetComponent<engine::RectTransform>();
        m_canvasRectOf = c;
    }
    engine::RectTransform* canvasRect = m_canvasRect.Get();
    if (!canvasRect) return;
    const engine::Camera* eventCam = c->eventCamera();
    engine::Transform* self = transform();
    const engine::Transform* parent = self->parent();
    // The engine's, which outlives every widget in it.
    if (!m_mappings) m_mappings = engine::ScreenMappings::Current();
    engine::ScreenMappings* mappings = m_mappings;
    if (!mappings) return;
    const engine::ScreenMappings::Placement mapped = mappings->For(*cam, *canvasRect, eventCam);
    const uint64_t screenVersion = mapped.screenVersion;
    const uint64_t canvasVersion = mapped.canvasVersion;
    const Offsets offsets{AdjustPos, AdjustModelPos, TouristAdjustPos, EnableAdjustPos ? 1u : 0u};
    // Compares both identity and change tick: a new Target that has stood still for long must
    // still be read.
    const bool targetStood = target == m_readTarget && !target->ChangedSince(m_readTick);
    // Nothing it reads moved: the place it would work out is where it already stands.
    if (m_placed && targetStood && offsets.SameAs(m_placedWith) && screenVersion == m_screenVersion &&
        canvasVersion == m_canvasVersion && !self->ChangedSince(m_placedTick))
        return;
    // Cleared until the end, so an early return below leaves the widget unplaced and the next
    // frame tries again instead of skipping.
    m_placed = false;
    if (!m_toLocalValid || parent != m_toLocalOf || (parent && parent->ChangedSince(m_toLocalTick))) {
        // The widgets under one holder share its map: a new one under a standing holder copies it.
        if (parent) {
            const engine::ScreenMappings::LocalMap shared = mappings->ToLocal(*parent);
            m_toLocal = *shared.map;
            m_toLocalTick = shared.tick;
        } else {
            m_toLocal = engine::InversePlacement(nullptr);
            // With no parent this tick is not consulted; the map is redone only when a parent
            // appears.
            m_toLocalTick = engine::Transform::ChangeClock();
        }
        m_toLocalOf = parent;
        m_toLocalValid = true;
    }
    if (!targetStood) {
        // The clock is taken before the position, so a move made after the read carries a later
        // tick and is noticed.
        m_readTick = engine::Transform::ChangeClock();
        m_readPosition = target->position();
        m_readTarget = target;
    }
    const Vector3 p = m_readPosition;
    // Single-precision additions in this order.
    const float wx = (p.x + TouristAdjustPos.x) + AdjustModelPos.x;
    const float wy = p.y + AdjustModelPos.y;
    // TouristAdjustPos is a ground-plane offset: its y goes into world z, and height takes only
    // AdjustModelPos.y. A target at (10, 2, 5) with TouristAdjustPos (1, 3) and AdjustModelPos (0,
    // 2, 0) gives (11, 4, 8).
    const float wz = (p.z + TouristAdjustPos.y) + AdjustModelPos.z;
    Vector3 screen = mapped.toScreen->WorldToScreenPoint({wx, wy, wz});
    // Added after projection, so this offset is in screen units and does not shrink with distance
    // from the camera.
    if (EnableAdjustPos) screen = screen + Vector3(AdjustPos.x, AdjustPos.y, 0);
    // A point in the canvas's plane, as this widget's parent sees it, laid flat on the canvas.
    Vector3 world;
    if (!mapped.toCanvas->WorldPoint({screen.x, screen.y}, world)) return;
    Vector3 local = m_toLocal(world);
    local.z = 0;
    self->SetLocalPosition(local);
    m_placedWith = offsets;
    m_screenVersion = screenVersion;
    m_canvasVersion = canvasVersion;
    // Taken after SetLocalPosition, so the widget's own move does not look like an outside change
    // on the next frame.
    m_placedTick = engine::Transform::ChangeClock();
    m_placed = true;
}
