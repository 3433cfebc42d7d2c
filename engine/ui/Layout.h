#pragma once
// Automatic layout: groups place their active children in a row, a column or a grid; a content
// size fitter sizes its rectangle to what its children (or its text) prefer; a layout element
// gives a child's own sizes. After each LateUpdate the subtrees of the outermost enabled groups
// and fitters lay out again (top-down) where something in them changed: a rectangle's size,
// anchors, pivot or position, a text, a child added, removed, moved or switched on or off, a
// component enabled or disabled, a group's, fitter's or layout element's settings, or the
// rectangle the subtree sits in. A child shown, hidden or resized is so placed in the same frame,
// and an unchanged screen costs no layout; LayoutRebuilder::ForceRebuildLayoutImmediate lays out
// one subtree at once.
//
// Preferred size of an element: a layout element's preferred size when it sets one (>= 0), else a
// group's own (padding + children + spacing), else a text's preferred size, else its rectangle.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
};

class LayoutElement final : public MonoBehaviour {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class LayoutGroup : public MonoBehaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // The size the group wants for its children along an axis (0 horizontal, 1 vertical).
    virtual float PreferredSize(int axis) const = 0;
    void SetDirty();

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    void OnEnable() override;
    void OnDisable() override;
    // Active children that take part, in order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Places a child with its top-left corner at (x, y) from the group's top-left, sized w x h.
    void Place(RectTransform* child, float x, float y, float w, float h) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    void Lay(int axis);
    float PreferredAlong(int axis, int layoutAxis) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    void SetLayout() override { Lay(0); }
    float PreferredSize(int axis) const override { return PreferredAlong(axis, 0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    void SetLayout() override { Lay(1); }
    float PreferredSize(int axis) const override { return PreferredAlong(axis, 1); }
};

enum class GridCorner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : int32_t { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
public:
    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int32_t constraintCount = 2;
    void SetLayout() override;
    float PreferredSize(int axis) const override;

private:
    void Counts(int32_t n, int32_t& columns, int32_t& rows) const;
};

enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public MonoBehaviour {
public:
    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class LayoutUtility {
public:
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
};

class LayoutRebuilder {
public:
    // Lays out the element's subtree now: children's groups and fitters first.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Marks the nearest layout group or fitter (this object or above) for the rebuild pass.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Whether a layout reads what the object prefers to be (a fitter on it, or a group above it
    // that sizes its children): a graphic elsewhere (a countdown's label in a row of fixed
    // cells) changes no layout by changing its text.
    static bool ReadsPreferredSize(const GameObject* go);
    // Runs the rebuild pass (the frame loop calls it after LateUpdate).
    static void RebuildMarked();
};

}  // namespace engine
