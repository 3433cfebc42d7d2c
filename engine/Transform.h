#pragma once
// Position, rotation and scale of a game object, and its place in the tree: the parent and the
// ordered children. World values are composed from the parents on every read.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

class Transform final : public Component {
public:
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 v) {
        if (v == m_localPosition) return;
        m_localPosition = v;
        Stamp();
        MarkLayoutChanged();
    }
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q) { SetRotationValue(q.normalized()); }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetRotationValue(Quaternion::Euler(deg)); }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 v) {
        // A controller that sets the same place every frame changes nothing.
        if (!(v == m_localScale)) Stamp();
        m_localScale = v;
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    // The world scale, ignoring any skew from rotated parents.
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return m_parent; }
    Transform* root();
    // Keeps the world position, rotation and scale unless told not to. Refused (logged) when the
    // parent is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    int32_t childCount() const { return static_cast<int32_t>(m_children.size()); }
    // nullptr for an index out of range.
    Transform* GetChild(int32_t index) const;
    // Among the parent's children, or among the scene's roots for a root.
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Something a layout reads changed here (a rectangle, a text, an active state, a component,
    // the children): this transform and every one above it read as changed until the layout pass
    // clears the subtree it lays out. A changed transform's parents always read as changed, so the
    // walk up stops at the first that already does.
    void MarkLayoutChanged() {
        m_layoutChangedHere = true;
        if (!m_layoutChanged) MarkLayoutChangedUp();
    }
    bool layoutChanged() const { return m_layoutChanged; }
    // Whether this transform itself was marked, not only one below it: a layout pass tells by it
    // which of the changes under it reach a group or fitter at all.
    bool layoutChangedHere() const { return m_layoutChangedHere; }
    // Clears the marks of this subtree (the layout pass, before it lays it out).
    void ClearLayoutChanged();
    // Counts changes of the tree's shape and of what is switched on: a parent, an active state, a
    // component added, removed, enabled or disabled.
    static uint64_t HierarchyVersion() { return s_hierarchyVersion; }
    static void BumpHierarchyVersion() { ++s_hierarchyVersion; }
    // Counts the changes of the tree's shape alone: a parent, a component added or removed (not
    // what is switched on), for what reads only the shape (a rectangle's size, its parent's
    // rectangle) while objects blink on and off.
    static uint64_t TreeVersion() { return s_treeVersion; }
    static void BumpTreeVersion() {
        ++s_treeVersion;
        ++s_hierarchyVersion;
    }

    // One clock for the placement of every transform: it ticks whenever a transform is made or
    // its own position, rotation, scale or parent is set, and the transform keeps the tick. So
    // "nothing here moved since" is a walk up the parents comparing numbers, where working the
    // world place out again multiplies rotations all the way up. Reads the transform as it stands:
    // a rectangle whose anchors will move it on its next read has not moved it yet.
    static uint64_t ChangeClock() { return s_changeClock; }
    // Something else a placement reads changed (a rectangle's size, anchors or pivot, the
    // screen): the clock ticks with no transform keeping the tick, so "the clock has not moved
    // since" still means that nothing placed on the screen can have moved.
    static void NoteChange() { ++s_changeClock; }
    // True when this transform, or one above it, was made or set after `tick` (a ChangeClock()).
    bool ChangedSince(uint64_t tick) const {
        for (const Transform* t = this; t; t = t->m_parent)
            if (t->m_changeTick > tick) return true;
        return false;
    }

    // A child by name, or a path of names "A/B/C" below this transform; inactive children
    // count. nullptr when any step is missing.
    Transform* Find(std::string_view nameOrPath) const;
    // The first descendant of that name, depth first in child order, inactive ones included.
    Transform* FindDeep(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;
    Transform() = default;
    void MarkLayoutChangedUp();
    // Last of `parent`'s children, marked for layout there; the tree's version and the scene are
    // the caller's.
    void JoinParent(Transform* parent);
    void Stamp() { m_changeTick = ++s_changeClock; }
    void SetRotationValue(Quaternion q) {
        if (!(q == m_localRotation)) Stamp();
        m_localRotation = q;
    }
    static inline uint64_t s_hierarchyVersion = 0;
    static inline uint64_t s_treeVersion = 0;
    static inline uint64_t s_changeClock = 0;

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    // A new transform has never been laid out.
    bool m_layoutChanged = true;
    bool m_layoutChangedHere = true;
    uint64_t m_changeTick = ++s_changeClock;
};

}  // namespace engine

template <class T>
T* engine::GameObject::GetComponentInParent() const {
    for (const Transform* t = m_transform; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}
