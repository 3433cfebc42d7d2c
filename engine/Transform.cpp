/*
 * Composes world values from the chain of parents and keeps the tree of transforms in order. World
 * setters convert to local values through the parents, so only local values are stored. Moves in
 * the tree also keep up the change ticks, the layout marks and the scene's list of roots, which
 * other code reads to skip work.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScreenMapping.h"

namespace engine {
namespace {

// A scale of zero on an axis has no inverse; that axis gives 0 instead of infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Vector3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    return m_parent->TransformPoint(m_localPosition);
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

void Transform::MarkLayoutChangedUp() {
    // Stopping at the first marked transform relies on the rule that the parents of a marked
    // transform are marked too.
    for (Transform* t = this; t && !t->m_layoutChanged; t = t->m_parent) t->m_layoutChanged = true;
}

void Transform::ClearLayoutChanged() {
    // Below an unmarked transform nothing is marked.
    if (!m_layoutChanged) return;
    m_layoutChanged = false;
    m_layoutChangedHere = false;
    for (Transform* c : m_children) c->ClearLayoutChanged();
}

Quaternion Transform::rotation() const {
    if (!m_parent) return m_localRotation;
    // Normalized at each level so that rounding errors do not build up along a deep chain.
    return (m_parent->rotation() * m_localRotation).normalized();
}

void Transform::SetRotation(Quaternion world) {
    world = world.normalized();
    // World rotation is parent times local, so the local one is the parent's inverse times world,
    // in that order.
    SetRotationValue(m_parent ? (Quaternion::Inverse(m_parent->rotation()) * world).normalized() : world);
}

Vector3 Transform::lossyScale() const {
    if (!m_parent) return m_localScale;
    return Vector3::Scale(m_parent->lossyScale(), m_localScale);
}

// Most levels of a screen's tree are not turned: there the product would hand the point back (a
// zero's sign aside), so it is taken only for a level that is.
Vector3 Transform::TransformPoint(Vector3 local) const {
    // The order is scale, rotate, then move. Unturned, with scale 2 and position 10 on x, a local
    // x of 3 becomes 16.
    const Vector3 scaled = Vector3::Scale(m_localScale, local);
    Vector3 p = m_localPosition + (m_localRotation == Quaternion::identity() ? scaled : m_localRotation * scaled);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost parent first and this level last, the reverse of TransformPoint: x 16
    // becomes (16 - 10) / 2 = 3.
    const Vector3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    if (m_localRotation == Quaternion::identity())
        return {SafeDiv(p.x - m_localPosition.x, m_localScale.x), SafeDiv(p.y - m_localPosition.y, m_localScale.y),
                SafeDiv(p.z - m_localPosition.z, m_localScale.z)};
    return InversePlacement::Level(Quaternion::Inverse(m_localRotation), m_localPosition, m_localScale, p);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child. SetParent relies on that
    // to refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::JoinParent(Transform* parent) {
    m_parent = parent;
    parent->m_children.push_back(this);
    // Marked whether or not this one already was: the new parents may not be.
    m_layoutChanged = false;
    m_layoutChangedHere = true;
    MarkLayoutChangedUp();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again keeps the sibling index and marks nothing.
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        base::LogError("SetParent refused: '" + m_gameObject->name() +
                       "' cannot become a child of itself or of its descendant");
        return;
    }
    Engine& e = Engine::Get();
    GameObject* go = m_gameObject;
    BumpTreeVersion();
    Stamp();
    // Done while m_parent still names the old parent, whose layout loses a child.
    if (m_parent) m_parent->MarkLayoutChanged();
    // The world place is worked out only when it is to stay: it walks every parent above.
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    // The world values above must be read before this, because they depend on the old parents.
    e.RemoveFromParentOrScene(go);
    if (parent) {
        JoinParent(parent);
        e.SetSceneRecursive(go, parent->m_gameObject->m_scene);
    } else {
        // A transform without a parent is a root: it stays in its own scene, or joins the engine's
        // target scene when it has none.
        Scene* scene = go->m_scene ? go->m_scene : e.TargetScene();
        scene->m_roots.push_back(go);
        e.SetSceneRecursive(go, scene);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = m_parent ? m_parent->lossyScale() : Vector3::one();
        // Written directly, since Stamp() above already recorded the change. A world scale of 6
        // under a parent scale of 2 gives a local 3.
        m_localScale = {SafeDiv(worldScale.x, parentScale.x), SafeDiv(worldScale.y, parentScale.y),
                        SafeDiv(worldScale.z, parentScale.z)};
    }
    e.RefreshActive(go);
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

int32_t Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto& s = m_parent->m_children;
        return static_cast<int32_t>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (Scene* scene = m_gameObject->scene()) {
        auto& r = scene->m_roots;
        return static_cast<int32_t>(std::find(r.begin(), r.end(), m_gameObject) - r.begin());
    }
    // With neither parent nor scene there are no siblings to count.
    return 0;
}

namespace {
template <class T>
void MoveTo(std::vector<T>& list, T item, int32_t index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index is clamped after the item is taken out, so it is the place in the finished list:
    // moving A to 1 in A, B, C gives B, A, C.
    size_t at = static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
}
}  // namespace

void Transform::SetSiblingIndex(int32_t index) {
    if (m_parent) {
        MoveTo(m_parent->m_children, this, index);
        m_parent->MarkLayoutChanged();
    } else if (Scene* scene = m_gameObject->scene()) {
        MoveTo(scene->m_roots, m_gameObject, index);
    }
}

// MoveTo clamps the huge index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (true) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // An empty step matches nothing, so "", "/A", "A//B" and "A/" give nullptr.
        if (name.empty()) return nullptr;
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->m_gameObject->name() == name) {
                // The first child of that name is final. If two children are called A and only the
                // second holds B, "A/B" gives nullptr.
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) return const_cast<Transform*>(t);
        path.remove_prefix(slash + 1);
    }
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : m_children) {
        if (c->m_gameObject->name() == name) return c;
        // A child's whole subtree is searched before its next sibling. The name is compared whole,
        // so a slash in it is not a path here.
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

}  // namespace engine
