/*
 * Holds a value within a range and shows it by moving the anchors of a fill and a handle. Changes
 * end in Set, which limits the value, redraws and then notifies, and does nothing when the limited
 * value is the one already held. Presses and drags are turned by UpdateDrag into a share of the
 * track from 0 to 1 and take the same way through SetNormalizedValue. UpdateDrag and UpdateVisuals
 * must agree on direction, or the handle would not follow the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

// The base maps the target graphic; the slider adds its own two references.
void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    fillRect = map.Map(fillRect);
    handleRect = map.Map(handleRect);
}

// std::clamp requires m_min <= m_max, so that must hold whenever this runs.
float Slider::Clamp(float v) const {
    v = std::clamp(v, m_min, m_max);
    if (m_whole) v = std::round(v);
    return v;
}

void Slider::SetMinValue(float v) {
    m_min = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_max = v;
    Set(m_value, true);
    // Needed besides Set, which returns early when the value stays the same although its share
    // changes: 5 of 0..10 sits at 0.5, and at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    m_whole = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    if (m_value == clamped) return;
    m_value = clamped;
    // Drawn before listeners are called, so they find the fill and handle already in place.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (m_max == m_min) return 0;
    return (m_value - m_min) / (m_max - m_min);
}

void Slider::SetNormalizedValue(float v) { SetValue(m_min + (m_max - m_min) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    // The fill stretches from its starting side: at 0.3 it spans 0 to 0.3 left to right, and 0.7
    // to 1 right to left. Across the axis it keeps the full width.
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        if (axis == 0) {
            if (reverse)
                amin.x = 1 - n;
            else
                amax.x = n;
        } else {
            if (reverse)
                amin.y = 1 - n;
            else
                amax.y = n;
        }
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        // Both anchors go to one point along the axis, so the handle moves without stretching.
        const float at = reverse ? 1 - n : n;
        if (axis == 0)
            amin.x = amax.x = at;
        else
            amin.y = amax.y = at;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Along the handle's area when there is one, else the slider's own rectangle.
    RectTransform* area = nullptr;
    // The parent is measured, not the handle, because the handle itself moves as the value
    // changes.
    if (RectTransform* h = handleRect.Get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->parentRect();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera(), local))
        return;
    const Rect r = area->rect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // The distance from the low edge as a share of the size; an area without size gives 0.
    float t =
        horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    // Mirrors the share to match UpdateVisuals: right to left, a press at 0.2 gives 0.8, and the
    // handle is drawn at 1 - 0.8 = 0.2, under the pointer.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != InputButton::Left) return;
    Selectable::OnPointerDown(e);
    // The value jumps to the pointer on the press itself, without waiting for a drag.
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != InputButton::Left) return;
    UpdateDrag(e);
}

// Lets the handle follow from the smallest movement instead of after the usual drag distance.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
