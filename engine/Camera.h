#pragma once
// A camera: looks along its object's forward axis (+z) with its up axis (+y) up, perspective or
// orthographic, over a part of the screen (its normalised viewport rectangle). Screen points are
// pixels from the bottom-left corner; their z is the distance along the camera's view axis.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class RenderTexture;

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Ray() = default;
    Ray(Vector3 o, Vector3 d);
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane by its unit normal and its distance from the origin (points p with n.p + d = 0).
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint);
    // The distance along the ray where it meets the plane; false when parallel or behind (the
    // distance is then the one the engine reports, 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const;
};

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public MonoBehaviour {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};     // normalised viewport
    float depth = 0;           // drawing order among cameras
    int32_t cullingMask = -1;  // layer bits drawn (and hit by Physics casts from it)
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    // Camera::main is the first enabled, active camera with this set.
    bool isMainCamera = false;

    // The first active camera marked main, nullptr when there is none.
    static Camera* main();
    // Every active, enabled camera, in order of depth (creation order between equals).
    static std::vector<Camera*> allCameras();

    // Off-screen drawing: the texture drawn into (none: the screen), the shader every object is
    // drawn with (picked per object by the tag; "" none) and the depth texture switch.
    std::shared_ptr<RenderTexture> targetTexture;
    std::string replacementShader;
    std::string replacementTag;
    void SetReplacementShader(std::string shader, std::string tag) {
        replacementShader = std::move(shader);
        replacementTag = std::move(tag);
    }
    enum class DepthTextureMode : int32_t { None = 0, Depth = 1 };
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    Rect pixelRect() const;
    // Everything besides the camera's transform that decides where a world point falls on the
    // screen and which ray a screen point casts.
    struct View {
        bool orthographic = false;
        float orthographicSize = 0, fieldOfView = 0, nearClipPlane = 0, aspect = 0;
        float x = 0, y = 0, width = 0, height = 0;
        bool operator==(const View&) const = default;
    };
    View view() const;
    // The camera's own part of its view, without the screen: with the screen unchanged, the same
    // lens gives the same view.
    // Compared bit for bit (a still camera is compared every frame, and the same bits are the same
    // lens; a value that only compares equal, -0 for 0, counts as a change).
    struct Lens {
        float orthographic = 0;
        float orthographicSize = 0, fieldOfView = 0, nearClipPlane = 0, aspectSet = 0;
        float x = 0, y = 0, width = 0, height = 0;
        // Word by word: the library's compare of bytes is a call, and a still camera's lens is
        // compared in every frame by every canvas and follower over it.
        bool operator==(const Lens& o) const {
            const auto b = [](float v) { return std::bit_cast<uint32_t>(v); };
            return ((b(orthographic) ^ b(o.orthographic)) | (b(orthographicSize) ^ b(o.orthographicSize)) |
                    (b(fieldOfView) ^ b(o.fieldOfView)) | (b(nearClipPlane) ^ b(o.nearClipPlane)) |
                    (b(aspectSet) ^ b(o.aspectSet)) | (b(x) ^ b(o.x)) | (b(y) ^ b(o.y)) | (b(width) ^ b(o.width)) |
                    (b(height) ^ b(o.height))) == 0;
        }
    };
    Lens lens() const {
        return {orthographic ? 1.0f : 0.0f,
                orthographicSize,
                fieldOfView,
                nearClipPlane,
                m_aspect,
                rect.x,
                rect.y,
                rect.width,
                rect.height};
    }
    int32_t pixelWidth() const;
    int32_t pixelHeight() const;
    // Width over height of the viewport, unless set.
    float aspect() const;
    void SetAspect(float value) { m_aspect = value; }
    void ResetAspect() { m_aspect = 0; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_aspect = 0;
};

// Tells a screen placement (a widget put over a world object, say) whether what it read is as it
// was the last time it placed: the same transforms, none of them nor any above them set since,
// and the same cameras showing the same. A transform or camera may be null; at most kMax of
// each. A placement that reads anything else keeps that itself. While the change clock stands
// still (no transform, rectangle or screen changed anywhere) it only compares the cameras' lenses.
class ScreenPlacementWatch {
public:
    static constexpr size_t kMax = 6;
    using Transforms = std::initializer_list<const Transform*>;
    using Cameras = std::initializer_list<const Camera*>;

    bool Unchanged(Transforms transforms, Cameras cameras) const;
    // After placing: what was read now stands.
    void Mark(Transforms transforms, Cameras cameras);
    void Forget() { m_valid = false; }

private:
    const Transform* m_transforms[kMax] = {};
    const Camera* m_cameras[kMax] = {};
    Camera::View m_views[kMax];
    Camera::Lens m_lenses[kMax];
    mutable uint64_t m_tick = 0;
    bool m_valid = false;
};

}  // namespace engine
