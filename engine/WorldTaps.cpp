/*
 * Finds the colliders a tap could reach and looks them up by name. TappableObjects projects each
 * collider's centre through a camera, casts a ray back through that screen point, and keeps the
 * collider only if the ray hits it first. Short names are filled in once the list is complete,
 * because ShortName compares a path with all the others. FindTap works on the finished list alone.
 */
#include "engine/WorldTaps.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Boxes and spheres carry a local centre that may be offset from their object; other shapes are
// aimed at by the object's position.
Vector3 WorldCentre(const Collider& collider) {
    const Transform* t = collider.transform();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) return t->TransformPoint(box->center);
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) return t->TransformPoint(sphere->center);
    return t->position();
}

std::string PathOf(const GameObject& go) {
    std::string path;
    for (const Transform* t = go.transform(); t; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Whole names only: "1011/Icon" ends with "Icon" but not with "con", since the character before
// the match must be a slash.
bool EndsWithNames(std::string_view path, std::string_view end) {
    if (end.empty() || !path.ends_with(end)) return false;
    return path.size() == end.size() || path[path.size() - end.size() - 1] == '/';
}

// The shortest end of the path, in whole names, that no other path ends with (the whole path
// when even that is shared).
std::string ShortName(const std::vector<WorldTap>& taps, size_t self) {
    const std::string& path = taps[self].path;
    size_t from = path.rfind('/');
    // With "A/1/Icon" and "A/2/Icon", "Icon" is shared, so the first becomes "1/Icon".
    while (true) {
        const std::string_view end =
            from == std::string::npos ? std::string_view(path) : std::string_view(path).substr(from + 1);
        bool shared = false;
        for (size_t i = 0; i < taps.size() && !shared; ++i) shared = i != self && EndsWithNames(taps[i].path, end);
        // A slash at 0 means an unnamed root; from - 1 would wrap to npos and restart the search.
        if (!shared || from == std::string::npos || from == 0) return std::string(end);
        from = path.rfind('/', from - 1);
    }
}

}  // namespace

const WorldTap* FindTap(const std::vector<WorldTap>& taps, std::string_view name) {
    for (const WorldTap& tap : taps)
        if (EndsWithNames(tap.path, name)) return &tap;
    // Runs only after no path ends with the name, so an ending later in the list beats an inner
    // name earlier.
    for (const WorldTap& tap : taps)
        for (size_t at = 0; at <= tap.path.size();) {
            const size_t slash = std::min(tap.path.find('/', at), tap.path.size());
            if (std::string_view(tap.path).substr(at, slash - at) == name) return &tap;
            at = slash + 1;
        }
    return nullptr;
}

std::vector<WorldTap> TappableObjects() {
    std::vector<WorldTap> out;
    const std::vector<Camera*> cameras = Camera::allCameras();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    for (Collider* collider : Physics::AllColliders()) {
        GameObject* go = collider->gameObject();
        // Keeps the shift below within 32 bits.
        if (go->layer() < 0 || go->layer() > 31) continue;
        const int32_t layerBit = static_cast<int32_t>(1u << go->layer());
        const Vector3 centre = WorldCentre(*collider);
        for (const Camera* camera : cameras) {
            if ((camera->cullingMask & layerBit) == 0) continue;
            const Vector3 screen = camera->WorldToScreenPoint(centre);
            if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > width || screen.y > height) continue;
            RaycastHit hit;
            if (!Physics::Raycast(camera->ScreenPointToRay(screen), hit, Physics::kInfinity, camera->cullingMask) ||
                hit.collider != collider)
                continue;
            out.push_back(WorldTap{go, camera, Vector2{screen.x, screen.y}, hit.distance, PathOf(*go), std::string()});
            // One entry per collider; a camera that fails any test passes it to the next.
            break;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i].name = ShortName(out, i);
    return out;
}

}  // namespace engine
