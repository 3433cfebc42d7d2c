#pragma once
// The rectangle of a UI element: anchors in the parent's rectangle, a pivot and a size. It sits
// beside the object's Transform and keeps its position there: the anchored position is the
// transform's local x, y measured from the anchor reference point, so moving either moves both.
//
//   rect in local space: size = parentSize * (anchorMax - anchorMin) + sizeDelta,
//                        min corner = -pivot * size
//   localPosition.xy   = anchor reference + anchoredPosition, where the reference is
//                        parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot)
// An element without a RectTransform parent measures from a parent size of zero.
#include <array>
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    RectTransform() = default;
    // Takes the source's anchored position as it stands.
    RectTransform(const RectTransform& other);

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    // Each keeps the element's anchored position (so the transform may move).
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    // Children anchored to this rectangle keep their anchored positions (their transforms move).
    void SetSizeDelta(Vector2 v);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    // The distances of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // In the element's local space.
    Rect rect() const;
    // Sets the size along an axis (0 horizontal, 1 vertical), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Stretch to the parent: anchors (0,0)-(1,1), no offsets.
    void StretchToParent();

    // The four corners in local space or world space: bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The nearest RectTransform up the tree, nullptr at a root.
    RectTransform* parentRect() const;
    // The nearest canvas up the tree (this object included), nullptr when none.
    Canvas* canvas() const;

    // Brings the transform in line with the anchored position after the parent's rectangle
    // changed, or the anchored position in line with a transform moved directly.
    void Sync() const;
    // Ticks for every new size, anchors or pivot of any rectangle.
    static uint64_t ShapeClock() { return s_shapeClock; }

protected:
    void OnCloned(const CloneMap& map) override;

private:
    // For the layout pass: its size, anchors or pivot changed.
    void MarkChanged() const;
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;
    void SyncChildren() const;
    // Its size, anchors or pivot changed: its kept rect goes, and the shape clock and Transform's
    // change clock tick.
    void NoteShapeChange() const;
    // Ticks for every new size, anchors or pivot of any rectangle; with the tree's version it
    // tells that no rectangle's size can have changed.
    static inline uint64_t s_shapeClock = 0;
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
    // The anchored position is the truth; the transform's local x, y follow it. What was last
    // written tells a direct move of the transform from a change of the parent's rectangle.
    mutable Vector2 m_anchored;
    mutable Vector2 m_lastLocal;
    mutable Vector2 m_lastRef;
    mutable const RectTransform* m_lastParent = nullptr;
    mutable bool m_synced = false;
    // The clocks when it was last brought in line (Transform::ChangeClock, TreeVersion).
    mutable uint64_t m_syncedAt = 0;
    mutable uint64_t m_syncedHierarchy = 0;
    mutable bool m_applyAnchored = false;
    // The parent's rectangle, looked up again when the parent changes.
    mutable const Transform* m_parentTransform = nullptr;
    mutable Ref<RectTransform> m_parentRect;
    mutable uint64_t m_parentLookedUpAt = ~uint64_t{0};
    // Whether the kept rect holds after the tree's shape changed somewhere, stamping the way up.
    bool RectStands(uint64_t tree) const;
    // The last rect() worked out, from its own fields (a change of them clears it, and SyncChildren,
    // which each such change runs, clears those below) and its parent's rect as numbered then; and
    // the tree's version when it last held.
    mutable Rect m_rect;
    mutable bool m_rectValid = false;
    mutable uint64_t m_rectSerial = 0;  // moves with each new value
    mutable uint64_t m_rectTree = 0;
    mutable const Transform* m_rectParentTransform = nullptr;
    mutable Ref<const RectTransform> m_rectParentRect;
    mutable uint64_t m_rectParentSerial = 0;
};

// Conversions between screen points and UI rectangles. The camera is the canvas's camera; none
// (nullptr) for an overlay canvas, whose world units are screen pixels.
class RectTransformUtility {
public:
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
    // The point where the screen ray meets the rectangle's plane; false when it does not.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam,
                                                   Vector3& world);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* cam);
};

}  // namespace engine
