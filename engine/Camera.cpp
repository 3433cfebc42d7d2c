/*
 * Converts between world, viewport and screen points, and keeps the list of enabled cameras.
 * Cameras join and leave that list in OnEnable and OnDisable, and the static look-ups filter it
 * again on each call. Point conversions go through CameraProjection. ScreenPlacementWatch stores
 * what a placement read in Mark, and Unchanged compares against it later, using the transform
 * change clock to skip work.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ScreenMapping.h"
#include "engine/Service.h"
#include "engine/Transform.h"

namespace engine {

namespace {

Vector3 Normalized(Vector3 v) {
    float m = v.magnitude();
    // A vector too short to divide by safely becomes zero, so a ray or plane made from one has a
    // zero direction or normal.
    return m > 1e-12f ? v / m : Vector3{};
}

// Enabled cameras in the order they were enabled.
struct CameraList : EngineService {
    std::vector<Ref<Camera>> cameras;
};

CameraList* List() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<CameraList>() : nullptr;
}

}  // namespace

Ray::Ray(Vector3 o, Vector3 d) : origin(o), direction(Normalized(d)) {}

// The distance uses the member normal, already unit length because it is declared first. A normal
// (0,2,0) through (0,3,0) gives normal (0,1,0) and distance -3.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(Normalized(inNormal)), distance(-Vector3::Dot(normal, inPoint)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float vdot = Vector3::Dot(ray.direction, normal);
    // Solves n.(origin + direction * t) + distance = 0 for t. For the plane y = 2 (distance -2)
    // and a ray from y = 5 straight down, vdot is -1, ndot is -3 and enter is 3; pointing up,
    // enter is -3 and the result false.
    const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
        enter = 0;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0;
}

void Camera::OnEnable() {
    if (CameraList* l = List()) l->cameras.emplace_back(this);
}

void Camera::OnDisable() {
    // Entries whose camera is gone are swept out along with this one.
    if (CameraList* l = List())
        std::erase_if(l->cameras, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (CameraList* l = List())
        for (const Ref<Camera>& c : l->cameras)
            if (Camera* cam = c.Get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    if (CameraList* l = List())
        for (const Ref<Camera>& c : l->cameras)
            if (Camera* cam = c.Get(); cam && cam->isMainCamera && cam->isActiveAndEnabled()) return cam;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

Camera::View Camera::view() const {
    // The screen read once: aspect() would read it again.
    const Rect r = pixelRect();
    // A set aspect wins; otherwise it comes from the pixel rectangle, and a rectangle without
    // height gives 1 instead of dividing by zero.
    const float shape = m_aspect > 0 ? m_aspect : r.height > 0 ? r.width / r.height : 1.0f;
    return {orthographic, orthographicSize, fieldOfView, nearClipPlane, shape, r.x, r.y, r.width, r.height};
}

bool ScreenPlacementWatch::Unchanged(Transforms transforms, Cameras cameras) const {
    // Mark leaves the watch invalid for lists longer than kMax, so such a placement is redone
    // every time.
    if (!m_valid || transforms.size() > kMax || cameras.size() > kMax) return false;
    const bool still = Transform::ChangeClock() == m_tick;
    size_t i = 0;
    for (const Transform* t : transforms) {
        if (t != m_transforms[i++]) return false;
        if (!still && t && t->ChangedSince(m_tick)) return false;
    }
    // A transform left over in the stored list means that this list is shorter than the marked
    // one; Mark's null filling makes the test reliable.
    if (i < kMax && m_transforms[i]) return false;
    i = 0;
    for (const Camera* c : cameras) {
        if (c != m_cameras[i]) return false;
        // Lens fields are plain members that can be written without moving the change clock, so
        // they are compared even when it stands still. The view, which also depends on the screen,
        // needs comparing only after the clock has moved.
        if (c && !(c->lens() == m_lenses[i])) return false;
        if (c && !still && (c->transform()->ChangedSince(m_tick) || !(c->view() == m_views[i]))) return false;
        ++i;
    }
    if (i < kMax && m_cameras[i]) return false;
    // All as it was: later checks need only look at what changes after now.
    m_tick = Transform::ChangeClock();
    return true;
}

void ScreenPlacementWatch::Mark(Transforms transforms, Cameras cameras) {
    m_valid = transforms.size() <= kMax && cameras.size() <= kMax;
    if (!m_valid) return;
    std::fill(std::begin(m_transforms), std::end(m_transforms), nullptr);
    std::fill(std::begin(m_cameras), std::end(m_cameras), nullptr);
    size_t i = 0;
    for (const Transform* t : transforms) m_transforms[i++] = t;
    i = 0;
    for (const Camera* c : cameras) {
        m_cameras[i] = c;
        if (c) {
            m_views[i] = c->view();
            m_lenses[i] = c->lens();
        }
        ++i;
    }
    m_tick = Transform::ChangeClock();
}

int32_t Camera::pixelWidth() const { return static_cast<int32_t>(pixelRect().width); }
int32_t Camera::pixelHeight() const { return static_cast<int32_t>(pixelRect().height); }

float Camera::aspect() const {
    if (m_aspect > 0) return m_aspect;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// One mapping for the camera and for the callers that keep it (ScreenMapping.h).
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return CameraProjection(*this).WorldToViewportPoint(world);
}
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return CameraProjection(*this).ViewportToWorldPoint(viewport);
}
Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return CameraProjection::ScreenToViewport(pixelRect(), screen);
}
Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return CameraProjection::ViewportToScreen(pixelRect(), viewport);
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return CameraProjection(*this).WorldToScreenPoint(world); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Ray Camera::ViewportPointToRay(Vector3 viewport) const { return CameraProjection(*this).ViewportPointToRay(viewport); }
Ray Camera::ScreenPointToRay(Vector3 screen) const { return CameraProjection(*this).ScreenPointToRay(screen); }

}  // namespace engine
