/*
 * Moves the content by changing its anchored position, from three sources: drags, the wheel and
 * the motion run in LateUpdate. Positions are checked by CalculateOffset, which measures how far a
 * planned move would pull a content edge inside the view, and are written by
 * SetContentAnchoredPosition, which respects the axis flags and raises onValueChanged. While a
 * drag is on, LateUpdate samples the content's speed; once it ends, the same velocity drives the
 * glide or the spring back. Setting a normalised position takes its own route and stops the motion
 * on that axis.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Turns an overshoot into the part that is let through. It grows ever slower and stays below
// viewSize: an overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43. The sign
// follows the overshoot.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// The engine's critically damped spring.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below defined when the smooth time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of e^-x that stays stable for long frames.
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // The step went past the target, so it stops exactly there with no speed left instead of
    // swinging back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// A copied component starts with the source's references; passing them through the map ties the
// clone to its own content and viewport.
void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Map(content);
    viewport = map.Map(viewport);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() const {
    const RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

// Takes the four corners through world space into the view's local space, so a scaled or rotated
// content still gives an upright box that can be compared with viewBounds. Empty when either
// rectangle is absent.
Rect ScrollRect::contentBounds() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = viewRect();
    if (!c || !v) return {};
    const auto corners = c->GetWorldCorners();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& w : corners) {
        const Vector3 l = v->transform()->InverseTransformPoint(w);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    return Rect::MinMax(lo, hi);
}

// `delta` is a move not yet made; the result is what must be added to it to bring the content back
// to the edge. With a view from 0 to 100 and content from 0 to 300, a delta of 20 in x puts the
// left edge at 20, so the offset is -20. Zero means the move is fine as it is.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect cb = contentBounds();
    const Rect vb = viewBounds();
    Vector2 mn = cb.min(), mx = cb.max();
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        if (mn.x > vb.xMin())
            offset.x = vb.xMin() - mn.x;
        else if (mx.x < vb.xMax())
            offset.x = vb.xMax() - mx.x;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        if (mx.y < vb.yMax())
            offset.y = vb.yMax() - mx.y;
        else if (mn.y > vb.yMin())
            offset.y = vb.yMin() - mn.y;
    }
    return offset;
}

// A locked axis keeps its present value, and a position that changes nothing raises no event.
// Listeners are called after the move, so they get the new normalised position.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position == now) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::Normalized(int axis) const {
    const Rect cb = contentBounds();
    const Rect vb = viewBounds();
    const float cs = At(cb.size(), axis), vs = At(vb.size(), axis);
    const float cmin = At(cb.min(), axis), vmin = At(vb.min(), axis);
    // Content that fits has nothing to scroll, and dividing by the size difference would fail or
    // blow up, so the answer is one end or the other.
    if (cs <= vs || std::fabs(cs - vs) < 1e-6f) return vmin > cmin ? 1.0f : 0.0f;
    // The hidden part left of or below the view over the total hidden part: content from -50 to
    // 250 in a view from 0 to 100 gives 50 / 200 = 0.25.
    return (vmin - cmin) / (cs - vs);
}

// The reverse of Normalized: for 0.25 with 200 hidden and the view starting at 0, the content's
// low edge must be at -50, and the anchored position shifts by the difference. The value is not
// limited to 0..1, and the axis flags are not consulted.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect cb = contentBounds();
    const Rect vb = viewBounds();
    const float hidden = At(cb.size(), axis) - At(vb.size(), axis);
    const float wantMin = At(vb.min(), axis) - value * hidden;
    Vector2 pos = c->anchoredPosition();
    const float next = At(pos, axis) + wantMin - At(cb.min(), axis);
    if (std::fabs(At(pos, axis) - next) > 0.01f) {
        At(pos, axis) = next;
        c->SetAnchoredPosition(pos);
        // Otherwise a glide in progress would carry the content away from the place just set.
        At(m_velocity, axis) = 0;
        onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
// The axes are set one after the other, so listeners can be called twice, the first time with just
// x moved.
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(v.x, 0);
    SetNormalized(v.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    m_velocity = {};
}

// Stores where the pointer and the content were, both of which OnDrag measures from. m_dragging is
// set last, after the checks, and OnDrag ignores moves without it.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    m_pointerStartLocal = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             m_pointerStartLocal);
    m_contentStart = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local))
        return;
    // Worked out from the start of the drag, not added up from event to event, so the rubber
    // resistance does not build up on itself.
    Vector2 position = m_contentStart + (local - m_pointerStartLocal);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // First puts the content exactly at the edge, which is the whole job for Clamped. Elastic then
    // gives back a part: an offset of -100 in a view of 200 ends about 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect vb = viewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
    }
    SetContentAnchoredPosition(position);
}

// Unlike the other drag handlers this does not ask whether the view is active, so a drag also ends
// on a disabled one. The velocity is kept for the glide.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up moves the content down
    if (vertical && !horizontal) {
        // A view that scrolls one way takes the stronger of the two wheel directions, so a
        // sideways wheel still moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic views may go past the edge here; LateUpdate springs them back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!m_dragging && (offset.x != 0 || offset.y != 0 || m_velocity.x != 0 || m_velocity.y != 0) && dt > 0) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Outside the edge the spring takes over from inertia on that axis, aiming at position
            // plus offset, which is the edge itself. The other axis may still glide.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(m_velocity, axis);
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(m_velocity, axis) = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.135 a speed of 100 falls to 13.5. The power alone would not reach
                // zero, hence the cut below 1.
                At(m_velocity, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(m_velocity, axis)) < 1) At(m_velocity, axis) = 0;
                At(position, axis) += At(m_velocity, axis) * dt;
            } else {
                At(m_velocity, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0) {
        const Vector2 now = c->anchoredPosition();
        if (m_hasPrev) {
            const Vector2 v = (now - m_prevPosition) / dt;
            // Blends in the newest speed by ten times the frame time, so 0.02 s gives a weight of
            // 0.2. This evens out jerky pointer input; the cap keeps long frames from overshooting
            // the sample.
            m_velocity = Vector2::Lerp(m_velocity, v, std::min(dt * 10, 1.0f));
        }
    }
    // Recorded outside drags too, so the first sample of a drag spans one frame and not the time
    // since the last drag.
    m_prevPosition = c->anchoredPosition();
    m_hasPrev = true;
}

}  // namespace engine
