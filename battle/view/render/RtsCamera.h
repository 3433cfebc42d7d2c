#pragma once
// The battle camera's controller, with only what loading sets so far: the bounds the look-at
// point stays in (cells, y unused), the look-at point, distance, tilt and rotation with their
// limits, smoothing and the dampening of zoom and rotation. The camera's input and motion come
// with the battle input.
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
}  // namespace engine

class RtsCamera : public engine::MonoBehaviour {
public:
    RtsCamera() = default;
    RtsCamera(const RtsCamera&) = default;

    engine::Vector3 MinBounds;
    engine::Vector3 MaxBounds;
    bool BoundsWithEdge = true;
    engine::Vector3 LookAt;
    float Distance = 62;
    float Tilt = 80;
    float Rotation = 0;
    float MinRotaion = -45;
    float MaxRotation = 45;
    bool Smoothing = true;
    float ZoomDampening = 5;
    float RotationDampening = 5;

    // ---- motion: the campaign map drives its camera through these ----
    float MinDistance = 60;
    float MaxDistance = 160;
    float MinTilt = 20;
    float MaxTilt = 60;
    float MoveDampening = 5;
    float TiltDampening = 5;
    // How far a drag may carry the look-at point past the bounds before its end pulls it back.
    float BoundsMargin = 2;
    // The camera object follows the wanted pose every frame only when set: the battle's camera
    // keeps its loader's placement until the battle input drives it.
    bool DrivesCamera = false;

    // The wanted look-at point; immediate also puts the shown camera there at once.
    void JumpTo(engine::Vector3 target, bool immediate = false);
    // A one-finger drag over the ground plane (y = 0) seen by the camera: the ground under the
    // finger follows it. The end clamps the look-at point into the bounds.
    void BeginDrag();
    void Drag(const engine::Camera& camera, engine::Vector2 previous, engine::Vector2 current);
    void EndDrag();
    // The shown look-at point and distance (they approach the wanted ones with smoothing).
    engine::Vector3 ShownLookAt() const { return m_shown_look_at; }
    float ShownDistance() const { return m_shown_distance; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Clamp(float margin);
    void Place();
    engine::Vector3 m_shown_look_at;
    float m_shown_distance = 62;
    float m_shown_tilt = 80;
    float m_shown_rotation = 0;
    engine::Vector3 m_drag_start;
};
