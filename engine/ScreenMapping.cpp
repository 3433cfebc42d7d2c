/*
 * Works out camera, rectangle and world-to-local mappings and keeps them for reuse.
 * ScreenMappings::For pairs a camera's projection with a canvas's plane, and ToLocal gives a
 * transform's inverse map; both search a small list and renew an entry only when something it was
 * built from may have changed. Staleness is judged by clocks and versions from Transform and
 * RectTransform, together with the lens and the screen's size. A renewed projection or plane gets
 * a new version number, by which callers notice the change.
 */
#include "engine/ScreenMapping.h"

#include <bit>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The field of view is in degrees and the projection needs the tangent of its half: 60 degrees
// gives tan(30 degrees), about 0.577.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

CameraProjection::CameraProjection(const Camera& cam) : CameraProjection(cam, cam.view()) {}

// The view reads the screen once for the pixels and the aspect both.
CameraProjection::CameraProjection(const Camera& cam, const Camera::View& view)
    : m_position(cam.transform()->position()),
      m_rotation(cam.transform()->rotation()),
      m_inverseRotation(Quaternion::Inverse(m_rotation)),
      m_pixels{view.x, view.y, view.width, view.height},
      m_aspect(view.aspect),
      m_tanHalf(std::tan(view.fieldOfView * 0.5f * kDegToRad)),
      m_orthographicSize(view.orthographicSize),
      m_near(view.nearClipPlane),
      m_orthographic(view.orthographic) {}

// The z passed in is ignored: the ray always starts on the near plane. A perspective ray points
// from the camera through that start, so it needs a near distance other than 0, or both points
// coincide and leave no direction.
Ray CameraProjection::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
    if (m_orthographic) return Ray(nearPoint, forward());
    return Ray(nearPoint, nearPoint - m_position);
}

namespace {
// An overlay canvas's rays start this far in front of the screen.
constexpr float kOverlayRayStart = -100;
}  // namespace

ScreenToRectangle::ScreenToRectangle(const RectTransform& rect, const Camera* cam) {
    // Must come before the pose is read below, since a sync may move the rectangle.
    rect.Sync();
    const Transform* t = rect.transform();
    m_plane = Plane(t->rotation() * Vector3{0, 0, -1}, t->position());
    if (cam) {
        m_camera = CameraProjection(*cam);
        m_hasCamera = true;
    }
    m_parallelRays = !m_hasCamera || m_camera.orthographic();
    if (m_parallelRays) {
        // Passed through a Ray so that the direction is exactly the one ScreenRay's rays would
        // carry, and both ways of casting agree.
        m_rayDirection = Ray({}, m_hasCamera ? m_camera.forward() : Vector3::forward()).direction;
        m_slant = Vector3::Dot(m_rayDirection, m_plane.normal);
    }
}

Ray ScreenToRectangle::ScreenRay(Vector2 screen) const {
    if (m_hasCamera) return m_camera.ScreenPointToRay({screen.x, screen.y, 0});
    return Ray({screen.x, screen.y, kOverlayRayStart}, Vector3::forward());
}

bool ScreenToRectangle::WorldPoint(Vector2 screen, Vector3& world) const {
    world = {};
    if (!m_parallelRays) {
        const Ray ray = ScreenRay(screen);
        float enter = 0;
        if (!m_plane.Raycast(ray, enter)) return false;
        world = ray.GetPoint(enter);
        return true;
    }
    // Plane::Raycast with the ray's direction and slant known: the same products in the same order.
    if (std::fabs(m_slant) < 1e-12f) return false;
    Ray ray;
    ray.origin = m_hasCamera ? m_camera.ScreenToNearPoint({screen.x, screen.y, 0})
                             : Vector3{screen.x, screen.y, kOverlayRayStart};
    ray.direction = m_rayDirection;
    // Solves for the distance along the ray at which it meets the plane. For an overlay canvas at
    // z 0 with normal (0, 0, -1), a ray from z -100 gives (-100 - 0) / -1 = 100, which lands on z
    // 0.
    const float enter = (-Vector3::Dot(ray.origin, m_plane.normal) - m_plane.distance) / m_slant;
    // Written as a negation so that a NaN is refused as well.
    if (!(enter > 0)) return false;
    world = ray.GetPoint(enter);
    return true;
}

InversePlacement::InversePlacement(const Transform* transform) { Compose(transform); }

// Recurses to the root first, then applies each level on the way back down; a null transform ends
// the recursion and leaves the identity. With a root at x 5 and scale 2 and a child at x 1 and
// scale 1, the x axis becomes 0.5 and the offset -2.5, then -3.5, so world x 9 maps to 1.
void InversePlacement::Compose(const Transform* transform) {
    if (!transform) return;
    Compose(transform->parent());
    const Quaternion inverse = Quaternion::Inverse(transform->localRotation());
    const Vector3 scale = transform->localScale();
    // Each level is affine: its linear part takes the axes, the whole of it the origin.
    for (Vector3& axis : m_axes) axis = Level(inverse, Vector3{}, scale, axis);
    m_offset = Level(inverse, transform->localPosition(), scale, m_offset);
}

ScreenMappings* ScreenMappings::Current() {
    Engine* e = Engine::Current();
    return e ? &e->GetService<ScreenMappings>() : nullptr;
}

namespace {
// Room for one more entry, or the oldest to reuse.
template <class Entry>
Entry& Room(std::vector<Entry>& entries, size_t& next, size_t max) {
    // Growing may move the entries, which is why pointers handed out earlier hold only until the
    // next call. Once full, slots are reused in turn from index 0, whether or not they were used
    // lately. A reused slot still has its old contents, so the caller must overwrite them.
    if (entries.size() < max) return entries.emplace_back();
    Entry& reused = entries[next];
    next = (next + 1) % max;
    return reused;
}
}  // namespace

ScreenMappings::CameraReading::CameraReading(const Camera& cam, Screen::Size onScreen)
    : lens(cam.lens()), screen(onScreen), tick(Transform::ChangeClock()) {}

inline bool ScreenMappings::CameraReading::Holds(const Camera& cam, Screen::Size onScreen) const {
    // The lens and the screen's size are all of the camera's view besides its pose.
    return onScreen.width == screen.width && onScreen.height == screen.height && cam.lens() == lens &&
           !cam.transform()->ChangedSince(tick);
}

inline ScreenMappings::ProjectionEntry& ScreenMappings::Projection(const Camera& cam, Screen::Size screen) {
    for (ProjectionEntry& e : m_projections)
        if (e.cam.Get() == &cam) return e.read.Holds(cam, screen) ? e : Renew(&e, cam, screen);
    return Renew(nullptr, cam, screen);
}

[[gnu::noinline]] ScreenMappings::ProjectionEntry& ScreenMappings::Renew(ProjectionEntry* known, const Camera& cam,
                                                                         Screen::Size screen) {
    ProjectionEntry& e = known ? *known : Room(m_projections, m_nextProjection, kMaxEntries);
    e.cam = &cam;
    e.read = CameraReading(cam, screen);
    e.mapping = CameraProjection(cam);
    // One counter serves projections and rectangles and is raised before use, so a real version is
    // never 0, the value a default Placement starts with.
    e.version = ++m_versions;
    return e;
}

inline ScreenMappings::RectangleEntry& ScreenMappings::Rectangle(const RectTransform& rect, const Camera* cam,
                                                                 Screen::Size screen) {
    // withCamera tells an overlay's entry from one whose camera has been freed: in both e.cam
    // reads as null, and without the flag the second would be taken for an overlay.
    for (RectangleEntry& e : m_rectangles)
        if (e.rect.Get() == &rect && e.withCamera == (cam != nullptr) && e.cam.Get() == cam) {
            // A sync reads the rectangle's own place, its parent and the parent's rectangle: when
            // none of them can have changed since the last, it would move nothing.
            const bool stands = !rect.transform()->ChangedSince(e.tick) &&
                                e.syncedShape == RectTransform::ShapeClock() &&
                                e.syncedTree == Transform::TreeVersion() && (!cam || e.camRead.Holds(*cam, screen));
            return stands ? e : Renew(&e, rect, cam, screen);
        }
    return Renew(nullptr, rect, cam, screen);
}

[[gnu::noinline]] ScreenMappings::RectangleEntry& ScreenMappings::Renew(RectangleEntry* known,
                                                                        const RectTransform& rect, const Camera* cam,
                                                                        Screen::Size screen) {
    RectangleEntry& e = known ? *known : Room(m_rectangles, m_nextRectangle, kMaxEntries);
    // Two separate questions: whether the rectangle needs a sync, and whether its mapping must be
    // rebuilt. The shape clock and tree version are shared, so they can change without this
    // rectangle moving; then the sync moves nothing, only the two stamps are refreshed, and
    // mapping and version stay.
    bool moved = !known || rect.transform()->ChangedSince(e.tick);
    if (moved || e.syncedShape != RectTransform::ShapeClock() || e.syncedTree != Transform::TreeVersion()) {
        rect.Sync();
        // Asked again because the sync itself may have set the transform.
        moved = moved || rect.transform()->ChangedSince(e.tick);
    }
    // Read after the sync, so that changes it made itself do not make the entry look stale next
    // time.
    e.syncedShape = RectTransform::ShapeClock();
    e.syncedTree = Transform::TreeVersion();
    if (moved || (cam && !e.camRead.Holds(*cam, screen))) {
        e.rect = &rect;
        e.cam = cam;
        e.withCamera = cam != nullptr;
        e.tick = Transform::ChangeClock();
        if (cam) e.camRead = CameraReading(*cam, screen);
        e.mapping = ScreenToRectangle(rect, cam);
        e.version = ++m_versions;
    }
    return e;
}

ScreenMappings::LocalMap ScreenMappings::ToLocal(const Transform& transform) {
    LocalEntry* found = nullptr;
    for (LocalEntry& e : m_locals)
        if (e.of.Get() == &transform) {
            // The old tick goes back with the map, so a caller comparing ticks sees that nothing
            // changed.
            if (!transform.ChangedSince(e.tick)) return {&e.map, e.tick};
            found = &e;
            break;
        }
    LocalEntry& e = found ? *found : Room(m_locals, m_nextLocal, kMaxEntries);
    e.of = &transform;
    e.tick = Transform::ChangeClock();
    e.map = InversePlacement(&transform);
    return {&e.map, e.tick};
}

ScreenMappings::Placement ScreenMappings::For(const Camera& cam, const RectTransform& canvas, const Camera* canvasCam) {
    // Looked up once and kept, as the size is changed in place; the value itself is read afresh on
    // each call.
    if (!m_screen) m_screen = &Screen::size();
    const Screen::Size screen = *m_screen;
    const ProjectionEntry& toScreen = Projection(cam, screen);
    // Projections and rectangles live in separate lists, so adding an entry here cannot move the
    // one toScreen refers to.
    const RectangleEntry& toCanvas = Rectangle(canvas, canvasCam, screen);
    return {&toScreen.mapping, toScreen.version, &toCanvas.mapping, toCanvas.version};
}

}  // namespace engine
