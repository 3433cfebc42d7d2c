#pragma once
// The orbit camera of the battle, the campaign map and the museum map. It looks at a ground point
// (LookAt) from a distance, a rotation about the vertical axis and a tilt; gestures and callers
// change these wanted values and the shown ones follow them every frame (smoothed or at once).
// The look-at point stays in a box that a finger may overshoot by a margin; the end of a swipe
// pulls it back. With BoundsWithEdge the box shrinks by the visible ground, so that the screen's
// edges stay over the map. Every motion runs on the unscaled frame time: a paused or fast battle
// does not change the camera's pace.
#include <cstdint>
#include <functional>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Gestures.h"
#include "engine/LifeToken.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RtsCamera : public engine::MonoBehaviour {
public:
    RtsCamera() = default;
    RtsCamera(const RtsCamera&) = default;

    // ---- wanted values and their limits (the scene and the callers set them) ----
    engine::Vector3 LookAt;
    float Distance = 62;
    float Tilt = 80;
    float Rotation = 0;
    float MinRotaion = -45;
    float MaxRotation = 45;
    float MinDistance = 60;
    float MaxDistance = 160;
    float MinTilt = 20;
    float MaxTilt = 60;
    bool Smoothing = true;
    float MoveDampening = 5;
    float ZoomDampening = 5;
    float RotationDampening = 8;
    float TiltDampening = 5;
    // The box of the look-at point and how far a finger may carry it past the box.
    engine::Vector3 MinBounds;
    engine::Vector3 MaxBounds;
    float BoundMargin = 5;
    // The box shrinks by the visible ground. Where the visible ground is wider than the box, the
    // limits are ordered per axis, so the point is still held (at the box's middle, or near it).
    bool BoundsWithEdge = true;
    float ZoomSpeed = 0.9f;
    float RotateSpeed = 200;

    // ---- terrain and following ----
    // The terrain height source; takes precedence over the downward ray below.
    std::function<float(float x, float z)> GetTerrainHeight;
    bool TerrainHeightViaPhysics = false;
    int32_t TerrainPhysicsLayerMask = -1;
    float LookAtHeightOffset = 0;
    bool TargetVisbilityViaPhysics = false;
    float CameraRadius = 1;
    int32_t TargetVisibilityIgnoreLayerMask = 0;
    bool FollowBehind = false;
    float FollowRotationOffset = 0;
    std::function<void(engine::Transform*)> OnBeginFollow;
    std::function<void(engine::Transform*)> OnEndFollow;
    bool ShowDebugCameraTarget = false;

    // The camera object takes the shown pose every frame only when set: a scene whose camera is
    // placed by other means (a preview, a stand-alone map) leaves it clear.
    bool DrivesCamera = false;

    // ---- operations ----
    // Stops following; immediate also puts the shown point there at once.
    void JumpTo(engine::Vector3 target, bool immediate = false);
    void JumpTo(const engine::Transform& target, bool immediate = false);
    void JumpTo(const engine::GameObject& target, bool immediate = false);
    // Follows a transform (none ends following); snap puts the wanted point on it at once. The
    // following ends by itself once the shown point is within 0.5 of the target.
    void Follow(engine::Transform* target, bool snap = false);
    void Follow(engine::GameObject* target);
    void EndFollow() { Follow(static_cast<engine::Transform*>(nullptr)); }
    bool IsFollowing() const { return FollowTarget() != nullptr; }
    engine::Transform* FollowTarget() const { return m_follow.Get(); }
    // The marker at the shown look-at point ("CameraTarget"), made when the camera starts.
    engine::Transform* CameraTarget() const;
    void ResetToInitialValues(bool includePosition, bool snap);
    // A move of the look-at point in the camera's turned frame, taken at the next update.
    void AddToPosition(float dx, float dy, float dz);
    float GetHeightAt(float x, float z) const;
    // Where the ray meets the ground plane y = 0 (logs "error" and answers the point at the
    // reported distance when it does not).
    engine::Vector3 GetIntersectionPoint(const engine::Ray& ray) const;
    // Half the visible ground in the camera's unturned frame (none without a camera).
    engine::Vector3 EdgeBounds() const;
    engine::Vector3 minBounds() const;
    engine::Vector3 maxBounds() const;
    engine::Vector3 minMarginBounds() const;
    engine::Vector3 maxMarginBounds() const;
    bool DistanceToTargetIsLessThan(float v) const;
    void EnsureTargetIsVisible();
    void ForceFollowBehind();
    void UpdateCamera();

    // ---- gestures (the battle input forwards them; other maps call the drag form) ----
    void On_SwipeStart(const engine::Gesture& g);
    void On_Swipe(const engine::Gesture& g);
    void On_SwipeEnd(const engine::Gesture& g);
    void On_Pinch(const engine::Gesture& g);
    void On_Twist(const engine::Gesture& g);
    // A one-finger drag seen through a given camera: the ground under the finger follows it, held
    // within the margin at once. EndDrag clamps the point into the bounds.
    void BeginDrag();
    void Drag(const engine::Camera& camera, engine::Vector2 previous, engine::Vector2 current);
    void EndDrag();

    // The shown values (they approach the wanted ones with smoothing).
    engine::Vector3 ShownLookAt() const { return m_shown_look_at; }
    float ShownDistance() const { return m_shown_distance; }
    float ShownRotation() const { return m_shown_rotation; }
    float ShownTilt() const { return m_shown_tilt; }
    // Where the last swipe started (real time and wanted point).
    double SwipeStartTime() const { return m_swipe_time; }
    engine::Vector3 SwipeStartLookAt() const { return m_drag_start; }

    // The after-update step: following, limits, smoothing over dt seconds, the camera's pose.
    void Step(float dt);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // A turn worked out again only for other angles: the camera keeps its tilt and rotation for
    // long stretches while its point moves.
    struct TurnMemo {
        uint32_t x = 0;
        uint32_t y = 0;
        bool valid = false;
        engine::Quaternion turn;
        engine::Quaternion Euler(float xDegrees, float yDegrees);
    };
    // The pose last written to the camera's transform and the change clock then: while neither
    // the transform nor one above it was set since, writing the same pose again moves nothing.
    struct PoseWrite {
        engine::Vector3 position;
        engine::Quaternion rotation;
        uint64_t tick = 0;
        bool valid = false;
    };
    engine::Camera* OwnCamera() const;
    void ClampMargin();
    void MakeMarker();
    void PlaceMarker(engine::Vector3 at);

    engine::Vector3 m_initial_look_at;
    float m_initial_distance = 0;
    float m_initial_rotation = 0;
    float m_initial_tilt = 0;
    engine::Vector3 m_shown_look_at;
    float m_shown_distance = 62;
    float m_shown_tilt = 80;
    float m_shown_rotation = 0;
    engine::Vector3 m_move;
    engine::Vector3 m_drag_start;
    double m_swipe_time = 0;
    engine::Ref<engine::Transform> m_follow;
    engine::Ref<engine::GameObject> m_marker;
    bool m_marker_shown = false;
    bool m_started = false;
    TurnMemo m_moveTurn;
    TurnMemo m_poseTurn;
    PoseWrite m_written;
    // This object's camera as last found (a copy's points at the original's: checked).
    mutable engine::Ref<engine::Camera> m_camera;
};
