#include "battle/view/render/RtsCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

// Where a screen point's ray meets the ground plane y = 0; false for a ray that never does.
bool GroundPoint(const engine::Camera& camera, engine::Vector2 screen, engine::Vector3& out) {
    const engine::Ray ray = camera.ScreenPointToRay(engine::Vector3{screen.x, screen.y, 0});
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    const float t = -ray.origin.y / ray.direction.y;
    if (t < 0) return false;
    out = ray.GetPoint(t);
    return true;
}

float Approach(float shown, float wanted, float fraction) { return shown + (wanted - shown) * fraction; }

}  // namespace

void RtsCamera::JumpTo(engine::Vector3 target, bool immediate) {
    LookAt = target;
    if (immediate) m_shown_look_at = target;
}

void RtsCamera::BeginDrag() { m_drag_start = LookAt; }

void RtsCamera::Drag(const engine::Camera& camera, engine::Vector2 previous, engine::Vector2 current) {
    engine::Vector3 from;
    engine::Vector3 to;
    if (!GroundPoint(camera, previous, from) || !GroundPoint(camera, current, to)) return;
    LookAt = LookAt + (from - to);
    LookAt.y = 0;
    Clamp(BoundsMargin);
}

void RtsCamera::EndDrag() { Clamp(0); }

void RtsCamera::Clamp(float margin) {
    LookAt.x = std::clamp(LookAt.x, MinBounds.x - margin, std::max(MinBounds.x, MaxBounds.x) + margin);
    LookAt.z = std::clamp(LookAt.z, MinBounds.z - margin, std::max(MinBounds.z, MaxBounds.z) + margin);
}

void RtsCamera::Start() {
    m_shown_look_at = LookAt;
    m_shown_distance = Distance;
    m_shown_tilt = Tilt;
    m_shown_rotation = Rotation;
    if (DrivesCamera) Place();
}

void RtsCamera::LateUpdate() {
    if (!DrivesCamera) return;
    Distance = std::clamp(Distance, MinDistance, std::max(MinDistance, MaxDistance));
    Tilt = std::clamp(Tilt, MinTilt, std::max(MinTilt, MaxTilt));
    Rotation = std::clamp(Rotation, MinRotaion, std::max(MinRotaion, MaxRotation));
    if (Smoothing) {
        const float dt = engine::Time::deltaTime();
        auto part = [dt](float dampening) { return std::clamp(dt * dampening, 0.0f, 1.0f); };
        m_shown_look_at = m_shown_look_at + (LookAt - m_shown_look_at) * part(MoveDampening);
        m_shown_distance = Approach(m_shown_distance, Distance, part(ZoomDampening));
        m_shown_tilt = Approach(m_shown_tilt, Tilt, part(TiltDampening));
        m_shown_rotation = Approach(m_shown_rotation, Rotation, part(RotationDampening));
    } else {
        m_shown_look_at = LookAt;
        m_shown_distance = Distance;
        m_shown_tilt = Tilt;
        m_shown_rotation = Rotation;
    }
    Place();
}

void RtsCamera::Place() {
    const engine::Quaternion turn = engine::Quaternion::Euler(m_shown_tilt, m_shown_rotation, 0);
    engine::Transform* t = transform();
    t->SetRotation(turn);
    t->SetPosition(m_shown_look_at - turn * engine::Vector3{0, 0, m_shown_distance});
}
