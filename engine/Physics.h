#pragma once
// Ray casts against simple colliders on the layers asked for. Colliders are plain shapes in the
// local space of their object (scaled, rotated and moved with it); only active, enabled colliders
// are hit. Layers are chosen by bit masks (engine/LayerMask.h gives them by name: "Ground",
// "Hero", "Tower", "Monster", ...).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class Collider : public MonoBehaviour {
public:
    bool isTrigger = false;
    // Distance along the ray to the first hit and the outward normal there; false when missed.
    virtual bool Intersect(const Ray& ray, float& distance, Vector3& normal) const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    void OnEnable() override;
    void OnDisable() override;
};

// Final: a look-up of a box on an object tells it by its own type instead of a cast.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    Vector3 center;
    Vector3 size = Vector3::one();
    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    Vector3 center;
    float radius = 0.5f;  // scaled by the largest axis of the object's scale
    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

class Physics {
public:
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit; triggers are hit too (as the engine does by default).
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int32_t layerMask = kDefaultRaycastLayers);
    // The active, enabled colliders, in the order they were switched on.
    static std::vector<Collider*> AllColliders();
};

}  // namespace engine
