/*
 * Answers ray casts by testing a ray against a per-engine list of colliders. Enabling a collider
 * adds it to that list and disabling removes it; RaycastAll then filters by state and layer, calls
 * each remaining collider's Intersect and sorts the hits, and Raycast takes the first of them.
 * Without a current engine there is no list, and queries come back empty.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Service.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// The entries are Refs, so each one is tested for null before it is used.
struct ColliderList : EngineService {
    std::vector<Ref<Collider>> colliders;
};

ColliderList* List() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<ColliderList>() : nullptr;
}

// A vector too short to divide by gives the zero vector, so callers get no NaN or infinity from a
// zero length.
Vector3 Normalized(Vector3 v) {
    float m = v.magnitude();
    return m > 1e-12f ? v / m : Vector3{};
}

}  // namespace

void Collider::OnEnable() {
    if (ColliderList* l = List()) l->colliders.emplace_back(this);
}

void Collider::OnDisable() {
    // Also sweeps out entries whose collider is gone, not just this one.
    if (ColliderList* l = List())
        std::erase_if(l->colliders, [this](const Ref<Collider>& c) { return !c || c.Get() == this; });
}

bool BoxCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    const Transform* t = transform();
    // In the box's own space the ray is still a line with the same parameter.
    const Vector3 o = t->InverseTransformPoint(ray.origin);
    // The difference of two transformed points drops the translation. It is deliberately not
    // normalised: keeping its length keeps the ray parameter equal to the one in world space, so
    // tmin can be returned as the distance directly.
    const Vector3 d = t->InverseTransformPoint(ray.origin + ray.direction) - o;
    const float lo[3] = {center.x - size.x / 2, center.y - size.y / 2, center.z - size.z / 2};
    const float hi[3] = {center.x + size.x / 2, center.y + size.y / 2, center.z + size.z / 2};
    const float os[3] = {o.x, o.y, o.z};
    const float ds[3] = {d.x, d.y, d.z};
    // The ray is inside the box where its spans between the three pairs of faces overlap: tmin is
    // the latest entry, tmax the earliest exit. For a unit box at the origin and a ray from z = -5
    // along +z, the z faces give 4.5 and 5.5, so the hit is at 4.5 with normal (0, 0, -1).
    float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
    int axisIn = -1;
    float signIn = 0;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces, the ray is either between them all along or misses the
        // box; dividing by such a small value is avoided.
        if (std::fabs(ds[a]) < 1e-12f) {
            if (os[a] < lo[a] || os[a] > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - os[a]) / ds[a];
        float t2 = (hi[a] - os[a]) / ds[a];
        // The low face is entered first and its outward normal is negative; when the ray runs the
        // other way the swap makes it the high face, with a positive normal.
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axisIn = a;
            signIn = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    if (tmin < 0) {  // starts inside: the engine reports no hit from inside a box
        return false;
    }
    distance = tmin;
    Vector3 n;
    if (axisIn == 0) n = {signIn, 0, 0};
    if (axisIn == 1) n = {0, signIn, 0};
    if (axisIn == 2) n = {0, 0, signIn};
    const Vector3 scale = t->lossyScale();
    // Normals scale by the inverse of the object's scale, so a negative scale flips the side. A
    // zero scale gives 0 instead of a division by zero.
    n = {scale.x != 0 ? n.x / scale.x : 0, scale.y != 0 ? n.y / scale.y : 0, scale.z != 0 ? n.z / scale.z : 0};
    normal = Normalized(t->rotation() * n);
    return true;
}

bool SphereCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    const Transform* t = transform();
    const Vector3 c = t->TransformPoint(center);
    const Vector3 s = t->lossyScale();
    const float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const Vector3 oc = ray.origin - c;
    const float b = Vector3::Dot(oc, ray.direction);
    // Solves t*t + 2*b*t + cc = 0 for the distance, which leaves out the squared length of the
    // direction and so holds for a direction of length 1. A start on the surface or inside makes
    // cc zero or negative.
    const float cc = Vector3::Dot(oc, oc) - r * r;
    if (cc <= 0) return false;  // from inside: no hit, as for boxes
    const float disc = b * b - cc;
    if (disc < 0) return false;
    // The smaller root is the near side of the sphere; a negative one means the sphere lies behind
    // the start.
    const float hit = -b - std::sqrt(disc);
    if (hit < 0) return false;
    distance = hit;
    normal = Normalized(ray.GetPoint(hit) - c);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask) {
    std::vector<RaycastHit> hits;
    ColliderList* l = List();
    if (!l) return hits;
    // Iterates over a copy, so a change to the registered list during the loop cannot invalidate
    // the iteration.
    const std::vector<Ref<Collider>> colliders = l->colliders;
    for (const Ref<Collider>& ref : colliders) {
        Collider* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const int32_t layer = c->gameObject()->layer();
        // The range test comes before the shift, since shifting an int by a negative count or by
        // 32 and more is undefined.
        if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0) continue;
        float d = 0;
        Vector3 n;
        if (!c->Intersect(ray, d, n) || d > maxDistance) continue;
        RaycastHit h;
        h.point = ray.GetPoint(d);
        h.normal = n;
        h.distance = d;
        h.collider = c;
        hits.push_back(h);
    }
    // Stable, so hits at equal distance keep the order in which their colliders were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::AllColliders() {
    std::vector<Collider*> out;
    if (ColliderList* l = List())
        for (const Ref<Collider>& ref : l->colliders)
            if (Collider* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    // On a miss the caller's hit is left untouched.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace engine
