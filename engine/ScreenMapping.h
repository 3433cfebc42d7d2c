#pragma once
// Screen mappings worked out once: a camera's maths between world, viewport and screen, the plane
// of a rectangle that screen rays are cast into, a transform's world-to-local map. Each gives what
// the camera, RectTransformUtility or the transform gives (they work through these), with the
// poses up the tree, the lens and the screen read once: for a caller that maps many points while
// none of what it read moves (a ScreenPlacementWatch tells it when something may have).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/LifeToken.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/Service.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class RectTransform;
class Transform;

class CameraProjection {
public:
    CameraProjection() = default;
    explicit CameraProjection(const Camera& cam);

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreen(m_pixels, WorldToViewportPoint(world)); }
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewport(m_pixels, screen)); }
    // Where a screen point's ray starts: on the near plane.
    Vector3 ScreenToNearPoint(Vector3 screen) const {
        const Vector3 viewport = ScreenToViewport(m_pixels, screen);
        return ViewportToWorldPoint({viewport.x, viewport.y, m_near});
    }
    // An orthographic camera's rays all run one way: this one (not yet of unit length).
    bool orthographic() const { return m_orthographic; }
    Vector3 forward() const { return m_rotation * Vector3::forward(); }

    // Between a viewport point and a screen point over the given pixels.
    static Vector3 ScreenToViewport(const Rect& pixels, Vector3 screen) {
        return {pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0,
                pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0, screen.z};
    }
    static Vector3 ViewportToScreen(const Rect& pixels, Vector3 viewport) {
        return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
    }

private:
    CameraProjection(const Camera& cam, const Camera::View& view);
    Vector3 m_position;
    Quaternion m_rotation;
    Quaternion m_inverseRotation;
    Rect m_pixels;
    float m_aspect = 1;
    float m_tanHalf = 0;
    float m_orthographicSize = 0;
    float m_near = 0;
    bool m_orthographic = false;
};

// Inline: a follower maps a point through these every frame.
inline Vector3 CameraProjection::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = m_inverseRotation * (world - m_position);
    float nx, ny;
    if (m_orthographic) {
        nx = local.x / (m_orthographicSize * m_aspect);
        ny = local.y / m_orthographicSize;
    } else {
        nx = local.x / (local.z * m_tanHalf * m_aspect);
        ny = local.y / (local.z * m_tanHalf);
    }
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z};
}

inline Vector3 CameraProjection::ViewportToWorldPoint(Vector3 viewport) const {
    const float nx = viewport.x * 2 - 1;
    const float ny = viewport.y * 2 - 1;
    Vector3 local;
    if (m_orthographic)
        local = {nx * m_orthographicSize * m_aspect, ny * m_orthographicSize, viewport.z};
    else
        local = {nx * viewport.z * m_tanHalf * m_aspect, ny * viewport.z * m_tanHalf, viewport.z};
    return m_position + m_rotation * local;
}

// Where a screen point's ray meets a rectangle's plane. The camera is the canvas's; none for an
// overlay canvas, whose rays run straight into the screen from its pixels.
class ScreenToRectangle {
public:
    ScreenToRectangle() = default;
    // Brings the rectangle in line with its parent first.
    ScreenToRectangle(const RectTransform& rect, const Camera* cam);

    Ray ScreenRay(Vector2 screen) const;
    // False (and the origin) when the ray runs along the plane or away from it.
    bool WorldPoint(Vector2 screen, Vector3& world) const;

private:
    CameraProjection m_camera;
    bool m_hasCamera = false;
    Plane m_plane;
    // Rays that all run one way (an orthographic camera's, an overlay's) meet the plane at one
    // slant: their direction and its product with the plane's normal are worked out once, as the
    // ray and the plane work them out, and only the ray's start moves with the point.
    bool m_parallelRays = false;
    Vector3 m_rayDirection;
    float m_slant = 0;
};

// A transform's world-to-local map, the inverse of its TransformPoint (none: the identity),
// composed into one linear map and an offset: the same place as InverseTransformPoint's walk up
// the tree, to within the rounding of single precision.
class InversePlacement {
public:
    InversePlacement() = default;
    explicit InversePlacement(const Transform* transform);

    Vector3 operator()(Vector3 world) const {
        return m_axes[0] * world.x + m_axes[1] * world.y + m_axes[2] * world.z + m_offset;
    }

    // One level down the tree: from the parent's space to the space of a transform with these
    // local values. A zero scale has no inverse; such an axis maps to 0.
    static Vector3 Level(Quaternion inverseRotation, Vector3 position, Vector3 scale, Vector3 p) {
        const Vector3 r = inverseRotation * (p - position);
        return {SafeDiv(r.x, scale.x), SafeDiv(r.y, scale.y), SafeDiv(r.z, scale.z)};
    }

private:
    static float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
    // Adds the levels from the root down to this transform.
    void Compose(const Transform* transform);
    // Where the world's axes and its origin land.
    Vector3 m_axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 m_offset;
};

// The mappings of the screen's cameras and canvases, shared by every caller in a frame: each is
// worked out again only when what it read may have moved (the camera and its parents, its lens,
// the screen's size; the rectangle and its parents), and then gets a new number, so that a caller
// can tell whether the one it gets is the one it last placed with.
class ScreenMappings final : public EngineService {
public:
    // The running engine's; nullptr when none runs.
    static ScreenMappings* Current();

    // What a widget over a world object places with: the world camera's projection and the plane
    // of the canvas (with its camera, none for an overlay canvas), with their numbers. Brings the
    // canvas's rectangle in line with its parent first. Valid until the next call.
    struct Placement {
        const CameraProjection* toScreen = nullptr;
        uint64_t screenVersion = 0;
        const ScreenToRectangle* toCanvas = nullptr;
        uint64_t canvasVersion = 0;
    };
    Placement For(const Camera& cam, const RectTransform& canvas, const Camera* canvasCam);

    // A transform's world-to-local map, shared by the widgets under it, with the change clock it
    // was worked out at: it stands while the transform and those above it are not set after that.
    // Worked out again only when they were. Valid until the next call.
    struct LocalMap {
        const InversePlacement* map = nullptr;
        uint64_t tick = 0;
    };
    LocalMap ToLocal(const Transform& transform);

private:
    // What a camera's mapping read besides the camera's pose: the lens and the screen's size; and
    // the change clock then, which tells whether the camera or a parent has been set since.
    struct CameraReading {
        Camera::Lens lens;
        Screen::Size screen;
        uint64_t tick = 0;
        CameraReading() = default;
        CameraReading(const Camera& cam, Screen::Size onScreen);
        bool Holds(const Camera& cam, Screen::Size onScreen) const;
    };
    // The camera and rectangle are held by reference that reads as gone once they are freed, so that
    // another made at the same address is never taken for them.
    struct ProjectionEntry {
        Ref<const Camera> cam;
        CameraReading read;
        CameraProjection mapping;
        uint64_t version = 0;
    };
    struct RectangleEntry {
        Ref<const RectTransform> rect;
        Ref<const Camera> cam;
        bool withCamera = false;
        uint64_t tick = 0;
        // The rectangles' shape and the tree as the rectangle was last brought in line with its
        // parent: while they, the rectangle and its parents stand, another sync would move nothing.
        uint64_t syncedShape = 0;
        uint64_t syncedTree = 0;
        CameraReading camRead;
        ScreenToRectangle mapping;
        uint64_t version = 0;
    };
    // The entry of a camera or rectangle as it stands now. A caller asking for what it asked
    // before, with nothing moved, only pays for the checks; working an entry out is kept apart.
    struct LocalEntry {
        Ref<const Transform> of;
        uint64_t tick = 0;
        InversePlacement map;
    };
    ProjectionEntry& Projection(const Camera& cam, Screen::Size screen);
    RectangleEntry& Rectangle(const RectTransform& rect, const Camera* cam, Screen::Size screen);
    ProjectionEntry& Renew(ProjectionEntry* known, const Camera& cam, Screen::Size screen);
    RectangleEntry& Renew(RectangleEntry* known, const RectTransform& rect, const Camera* cam, Screen::Size screen);
    // A screen shows a few cameras and canvases at once; past that the oldest entry is reused.
    static constexpr size_t kMaxEntries = 8;
    std::vector<ProjectionEntry> m_projections;
    std::vector<RectangleEntry> m_rectangles;
    std::vector<LocalEntry> m_locals;
    size_t m_nextLocal = 0;
    // The running engine's screen size, which stays where it is while the engine runs.
    const Screen::Size* m_screen = nullptr;
    size_t m_nextProjection = 0;
    size_t m_nextRectangle = 0;
    uint64_t m_versions = 0;
};

}  // namespace engine
