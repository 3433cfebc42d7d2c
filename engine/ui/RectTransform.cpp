/*
 * Works out where a UI rectangle lies and how large it is from its anchors, pivot and size delta,
 * and converts screen points into its space. Position is settled lazily: Sync compares the
 * transform with what it last wrote, decides which side moved, and updates the other. Size is
 * settled in rect(), which keeps its result and checks it against the tree's version and a serial
 * number on the parent's rect. The anchor and pivot setters sync with the old values, change the
 * field, invalidate the kept rect, then sync again and walk down the children. Both caches depend
 * on that order and on the shared change clocks.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/ScreenMapping.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform::RectTransform(const RectTransform& other) : Component(other) {
    // The cache of the parent's rectangle starts empty.
    other.Sync();
    m_anchorMin = other.m_anchorMin;
    m_anchorMax = other.m_anchorMax;
    m_pivot = other.m_pivot;
    m_sizeDelta = other.m_sizeDelta;
    m_anchored = other.m_anchored;
    NoteShapeChange();
}

void RectTransform::OnCloned(const CloneMap&) {
    // The copy keeps the template's anchored position under whatever parent it got.
    m_synced = true;
    // Makes the next Sync write the transform from the anchored position; without it the new
    // parent would count as a reparenting and the anchored position would be recomputed from the
    // transform.
    m_applyAnchored = true;
    m_lastParent = nullptr;
}

void RectTransform::NoteShapeChange() const {
    m_rectValid = false;
    ++s_shapeClock;
    // Sync returns early while this clock stands still, so a changed shape must tick it even
    // though no transform has moved yet.
    Transform::NoteChange();
}

void RectTransform::MarkChanged() const {
    if (Transform* t = transform()) t->MarkLayoutChanged();
}

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    if (!p) return nullptr;
    // A parent without a rectangle is remembered too, until a component comes or goes.
    if (p == m_parentTransform && m_parentLookedUpAt == Transform::TreeVersion()) return m_parentRect.Get();
    // The tree changed somewhere but the parent is the same, so a parent rectangle that is still
    // alive is reused. A null one is looked up again, as a component may have been added.
    if (p == m_parentTransform) {
        if (RectTransform* cached = m_parentRect.Get()) return cached;
    }
    RectTransform* found = p->gameObject()->GetComponent<RectTransform>();
    m_parentTransform = p;
    m_parentLookedUpAt = Transform::TreeVersion();
    m_parentRect = Ref<RectTransform>(found);
    return found;
}

Canvas* RectTransform::canvas() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Canvas>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2{};
}

// The result is in the parent's local space, so it depends on the parent's size and pivot but not
// on its position. With anchors 0 to 1, pivot 0.25 and a parent spanning -400 to 400, x is -400 +
// 800 * 0.25 = -200.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    const Rect pr = p->rect();
    const Vector2 t{m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                    m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y};
    return pr.min() + Vector2::Scale(pr.size(), t);
}

void RectTransform::Sync() const {
    // Nothing it reads can have moved: no transform, rectangle or parent changed anywhere since.
    if (m_synced && !m_applyAnchored && m_syncedAt == Transform::ChangeClock() &&
        m_syncedHierarchy == Transform::TreeVersion())
        return;
    Transform* t = transform();
    if (!t) return;
    const Vector3 local = t->localPosition();
    const Vector2 local2{local.x, local.y};
    const RectTransform* parent = parentRect();
    const Vector2 ref = AnchorReference();
    // The pending flag is tested first: a value just set must win over whatever the transform
    // says.
    if (m_applyAnchored) {
        m_applyAnchored = false;
    } else if (!m_synced || parent != m_lastParent) {
        m_anchored = local2 - ref;  // first look, or a new parent: the transform says where it is
    } else if (!(local2 == m_lastLocal)) {
        // The move was made against the old reference, so that one is subtracted; a parent resized
        // in the meantime then still shifts the element below. When neither branch applies, only
        // the reference can have changed: with anchored x 20 and a reference going from -400 to
        // -500, local x goes from -380 to -480.
        m_anchored = local2 - m_lastRef;  // moved directly
    }
    const Vector2 want = ref + m_anchored;
    if (!(want == local2)) t->SetLocalPosition({want.x, want.y, local.z});
    m_lastLocal = want;
    m_lastRef = ref;
    m_lastParent = parent;
    m_synced = true;
    // Read after the write above, so that this element's own move does not make its next Sync run
    // in full.
    m_syncedAt = Transform::ChangeClock();
    m_syncedHierarchy = Transform::TreeVersion();
}

// The kept rect is cleared before the child syncs, and parents are handled before their children,
// since each level measures from the one above. A child without a rectangle ends the walk there,
// as those directly under it measure from a zero parent size.
void RectTransform::SyncChildren() const {
    Transform* t = transform();
    if (!t) return;
    for (int32_t i = 0; i < t->childCount(); ++i) {
        if (auto* c = t->GetChild(i)->gameObject()->GetComponent<RectTransform>()) {
            c->m_rectValid = false;
            c->Sync();
            c->SyncChildren();
        }
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return m_anchored;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    m_anchored = v;
    // Gets past both the early return and the direct-move test in Sync, which would otherwise
    // leave the transform where it was.
    m_applyAnchored = true;
    Sync();
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetAnchoredPosition({v.x, v.y});
    // Read after x and y are applied, so writing z back does not undo them.
    Vector3 l = transform()->localPosition();
    l.z = v.z;
    transform()->SetLocalPosition(l);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == m_anchorMin) return;
    MarkChanged();
    // Settles a direct move of the transform while the old anchors still give the reference it was
    // made against.
    Sync();
    m_anchorMin = v;
    NoteShapeChange();
    m_applyAnchored = true;
    Sync();
    SyncChildren();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == m_anchorMax) return;
    MarkChanged();
    Sync();
    m_anchorMax = v;
    NoteShapeChange();
    m_applyAnchored = true;
    Sync();
    SyncChildren();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == m_pivot) return;
    MarkChanged();
    Sync();
    // The anchored position is kept, so the rectangle itself shifts: at width 100 with both
    // anchors at one point, going from pivot 0.5 to 0 changes its span about the transform from
    // -50..50 to 0..100.
    m_pivot = v;
    NoteShapeChange();
    m_applyAnchored = true;
    Sync();
    SyncChildren();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == m_sizeDelta) return;
    MarkChanged();
    Sync();
    m_sizeDelta = v;
    NoteShapeChange();
    // Only the children need another sync: the element's own reference does not involve its size,
    // so its transform stays put and it grows about its pivot.
    SyncChildren();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2{1 - m_pivot.x, 1 - m_pivot.y});
}

// Moves the lower-left corner and holds the upper-right one. With anchored 10, size delta 100 and
// pivot 0.5 the offsets are -40 and 60; setting -20 gives offset 20, size delta 80 and anchored
// 20, so they become -20 and 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    const Vector2 anchored = anchoredPosition() + Vector2::Scale(offset, Vector2{1 - m_pivot.x, 1 - m_pivot.y});
    SetSizeDelta(m_sizeDelta - offset);
    SetAnchoredPosition(anchored);
    SyncChildren();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    const Vector2 anchored = anchoredPosition() + Vector2::Scale(offset, m_pivot);
    SetSizeDelta(m_sizeDelta + offset);
    SetAnchoredPosition(anchored);
    SyncChildren();
}

Rect RectTransform::rect() const {
    // A size follows the rectangle's own fields and its parent's size only. A change of its own
    // clears the kept one, and SyncChildren, which every such change runs, clears those below; a
    // change of the tree's shape elsewhere (a battle's units made and freed) leaves it standing
    // while it and those above it keep their parents and the parents' rects.
    const uint64_t tree = Transform::TreeVersion();
    if (m_rectValid && (m_rectTree == tree || RectStands(tree))) return m_rect;
    const RectTransform* p = parentRect();
    // Calling the parent's rect() also brings its serial up to date before it is recorded below.
    const Vector2 ps = p ? p->rect().size() : Vector2{};
    const Vector2 size{ps.x * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                       ps.y * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    const Rect r{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    // An unchanged value keeps its serial, so rects below that recorded it still stand; a cleared
    // rect gets a new one even if the numbers come out the same.
    if (!m_rectValid || !(r.x == m_rect.x && r.y == m_rect.y && r.width == m_rect.width && r.height == m_rect.height))
        ++m_rectSerial;
    m_rect = r;
    const Transform* t = transform();
    m_rectParentTransform = t ? t->parent() : nullptr;
    m_rectParentRect = Ref<const RectTransform>(p);
    m_rectParentSerial = p ? p->m_rectSerial : 0;
    m_rectTree = tree;
    m_rectValid = true;
    return m_rect;
}

// Climbs from this element, checking at each link that the parent is the same and its rect still
// has the serial this one was computed from.
bool RectTransform::RectStands(uint64_t tree) const {
    for (const RectTransform* r = this;;) {
        const Transform* t = r->transform();
        const Transform* p = t ? t->parent() : nullptr;
        if (p != r->m_rectParentTransform) return false;
        const RectTransform* pr = r->m_rectParentRect.Get();
        if (!pr) {
            // Its rect was freed, or there was none and one may have come since.
            if (r->m_rectParentRect.Raw() || (p && p->gameObject()->GetComponent<RectTransform>())) return false;
            break;
        }
        if (!pr->m_rectValid || pr->m_rectSerial != r->m_rectParentSerial) return false;
        // An ancestor already confirmed for this tree version vouches for those above it.
        if (pr->m_rectTree == tree) break;
        r = pr;
    }
    // Stamps only after the whole climb has passed, so a failure leaves no rect marked as current.
    // Siblings checked later can stop at the shared parent.
    for (const RectTransform* r = this; r && r->m_rectTree != tree; r = r->m_rectParentRect.Get()) r->m_rectTree = tree;
    return true;
}

// Solves the size formula for the size delta: under a parent 800 wide with anchors 0 to 1, a width
// of 300 needs 300 - 800 = -500. An axis other than 0 is taken as vertical.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Vector2 ps = ParentSize();
    Vector2 sd = m_sizeDelta;
    if (axis == 0)
        sd.x = size - ps.x * (m_anchorMax.x - m_anchorMin.x);
    else
        sd.y = size - ps.y * (m_anchorMax.y - m_anchorMin.y);
    SetSizeDelta(sd);
}

void RectTransform::StretchToParent() {
    MarkChanged();
    Sync();
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    m_anchored = {0, 0};
    NoteShapeChange();
    m_applyAnchored = true;
    Sync();
    SyncChildren();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    std::array<Vector3, 4> c = GetLocalCorners();
    for (Vector3& v : c) v = transform()->TransformPoint(v);
    return c;
}

// ---- conversions

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* cam, Vector3& world) {
    world = {};
    if (!rect) return false;
    return ScreenToRectangle(*rect, cam).WorldPoint(screen, world);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* cam, Vector2& local) {
    local = {};
    if (!rect) return false;
    // The screen ray in the rectangle's own space, where its plane is z = 0; the ray's parameter
    // is the same in both spaces, so "in front" keeps its meaning.
    const Ray ray = ScreenToRectangle(*rect, cam).ScreenRay(screen);
    const Transform* t = rect->transform();
    const Vector3 o = t->InverseTransformPoint(ray.origin);
    // The difference of two transformed points keeps the scale and is not normalized, which is
    // what lets the ray parameter carry over. From z = -10 with d.z = 2 the plane is met at 5.
    const Vector3 d = t->InverseTransformPoint(ray.origin + ray.direction) - o;
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::fabs(d.z) < 1e-12f) return false;
    const float enter = -o.z / d.z;
    // Written as a negation so that a NaN is rejected along with a plane behind or at the ray's
    // origin.
    if (!(enter > 0)) return false;
    local = {o.x + d.x * enter, o.y + d.y * enter};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace engine
