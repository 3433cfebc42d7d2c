/*
 * Steers a camera that looks at a ground point. Gestures, jumps and follows change the wanted pose
 * (LookAt, Distance, Rotation, Tilt), while the m_shown_ fields hold the pose on screen. Step, run
 * from LateUpdate when DrivesCamera is set, clamps the wanted pose, moves the shown one towards it
 * and lets UpdateCamera write it to the transform. New input should change the wanted values,
 * since Step overwrites the shown ones.
 */
#include "battle/view/render/RtsCamera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

// A follow ends once the shown point is nearer than this to the target.
constexpr float kFollowReached = 0.5f;
constexpr float kAboveTerrain = 1.0f;
constexpr float kMinTwist = 0.4f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Towards b by the shorter way round, as angles do.
float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference is -340, which becomes 20, so halfway gives 360 and not 180.
    // From 10 to 350 it is 340, which becomes -20. The result is not wrapped back into 0 to 360.
    float delta = std::fmod(b - a, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// A clamp whose limits may come in either order: a visible area wider than the box turns the
// box's edges round, and the clamp must still hold the point between them.
float ClampOrdered(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

engine::Vector3 ClampOrdered(engine::Vector3 v, engine::Vector3 a, engine::Vector3 b) {
    return {ClampOrdered(v.x, a.x, b.x), ClampOrdered(v.y, a.y, b.y), ClampOrdered(v.z, a.z, b.z)};
}

engine::Vector3 Horizontal(engine::Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void RtsCamera::Start() {
    // Step calls Start itself if it runs first. Without this guard the later call would replace
    // the initial values with ones already changed.
    if (m_started) return;
    m_initial_look_at = LookAt;
    m_initial_distance = Distance;
    m_initial_rotation = Rotation;
    m_initial_tilt = Tilt;
    m_shown_look_at = LookAt;
    m_shown_distance = Distance;
    m_shown_tilt = Tilt;
    m_shown_rotation = Rotation;
    m_started = true;
    MakeMarker();
    if (DrivesCamera) UpdateCamera();
}

void RtsCamera::Update() {
    // The renderer is touched only when the flag has changed.
    if (!m_marker || ShowDebugCameraTarget == m_marker_shown) return;
    m_marker_shown = ShowDebugCameraTarget;
    if (auto* renderer = m_marker->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(m_marker_shown);
}

void RtsCamera::LateUpdate() {
    // Unscaled time keeps the camera moving while game time is slowed or stopped.
    if (DrivesCamera) Step(engine::Time::unscaledDeltaTime());
}

void RtsCamera::OnDestroy() {
    // The marker is not a child of the camera's object, so it does not go with it and has to be
    // destroyed here.
    if (engine::GameObject* marker = m_marker.Get()) engine::Object::Destroy(marker);
}

void RtsCamera::MakeMarker() {
    if (m_marker) return;
    engine::GameObject* marker = engine::GameObject::Create("CameraTarget");
    // Placed beside the camera and not under it, since a child would be carried along with each
    // camera move.
    if (engine::Transform* parent = transform()->parent()) marker->transform()->SetParent(parent, false);
    marker->transform()->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    auto* renderer = marker->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    material->name = "CameraTarget";
    material->SetColor("_Color", engine::Color(0, 1, 0, 1));
    renderer->SetSharedMaterial(material);
    m_marker_shown = ShowDebugCameraTarget;
    renderer->SetEnabled(m_marker_shown);
    // The marker only shows where the camera looks; it takes no rays.
    marker->AddComponent<engine::SphereCollider>()->SetEnabled(false);
    m_marker = marker;
    PlaceMarker(m_shown_look_at);
}

// Keeps the shown point and the marker together. Setting m_shown_look_at alone would leave
// EnsureTargetIsVisible, which starts from the marker, casting from an old place.
void RtsCamera::PlaceMarker(engine::Vector3 at) {
    m_shown_look_at = at;
    if (engine::GameObject* marker = m_marker.Get()) marker->transform()->SetPosition(at);
}

engine::Transform* RtsCamera::CameraTarget() const {
    engine::GameObject* marker = m_marker.Get();
    return marker ? marker->transform() : nullptr;
}

engine::Camera* RtsCamera::OwnCamera() const {
    // A camera added later comes after the one found, so the first stays first until it is gone.
    if (engine::Camera* known = m_camera.Get(); known && known->gameObject() == gameObject()) return known;
    // Searched again when the known camera is gone or sits on another object. The result may be
    // null, and callers test for it.
    m_camera = gameObject()->GetComponent<engine::Camera>();
    return m_camera.Get();
}

// Remembers the last turn, so that unchanged angles cost no trigonometry. The bits are compared,
// not the values: 0 and -0 count as different, and a NaN matches itself. Step and UpdateCamera
// each have their own memo, as one shared between them would be replaced twice per frame.
engine::Quaternion RtsCamera::TurnMemo::Euler(float xDegrees, float yDegrees) {
    const uint32_t bx = std::bit_cast<uint32_t>(xDegrees);
    const uint32_t by = std::bit_cast<uint32_t>(yDegrees);
    if (!valid || bx != x || by != y) {
        turn = engine::Quaternion::Euler(xDegrees, yDegrees, 0);
        x = bx;
        y = by;
        valid = true;
    }
    return turn;
}

// ---- jumping and following -------------------------------------------------------------------

void RtsCamera::JumpTo(engine::Vector3 target, bool immediate) {
    // Comes first because Step takes LookAt from a followed target each time and would undo the
    // jump.
    EndFollow();
    LookAt = target;
    // Otherwise the shown point moves there in the following steps, gradually if Smoothing is on.
    if (immediate) PlaceMarker(target);
}

void RtsCamera::JumpTo(const engine::Transform& target, bool immediate) { JumpTo(target.position(), immediate); }

void RtsCamera::JumpTo(const engine::GameObject& target, bool immediate) {
    JumpTo(target.transform()->position(), immediate);
}

// The end callback for the old target runs before the new target is stored, and the begin callback
// after. A null target just ends the follow. Snap moves only the wanted point, so with Smoothing
// on the view still glides.
void RtsCamera::Follow(engine::Transform* target, bool snap) {
    if (engine::Transform* old = m_follow.Get(); old && OnEndFollow) OnEndFollow(old);
    m_follow = target;
    if (!target) return;
    if (snap) LookAt = target->position();
    if (OnBeginFollow) OnBeginFollow(target);
}

void RtsCamera::Follow(engine::GameObject* target) { Follow(target ? target->transform() : nullptr, false); }

bool RtsCamera::DistanceToTargetIsLessThan(float v) const {
    engine::Transform* target = m_follow.Get();
    if (!target) return true;
    const engine::Vector3 d = Horizontal(target->position() - m_shown_look_at);
    // The squared distance is compared, so v is a squared limit: 4 means 2 units. Height is
    // ignored, and having no target counts as near.
    return engine::Vector3::Dot(d, d) < v;
}

void RtsCamera::ResetToInitialValues(bool includePosition, bool snap) {
    if (includePosition) LookAt = m_initial_look_at;
    Distance = m_initial_distance;
    Rotation = m_initial_rotation;
    Tilt = m_initial_tilt;
    if (!snap) return;
    m_shown_distance = Distance;
    m_shown_rotation = Rotation;
    m_shown_tilt = Tilt;
    // Moves the shown point to LookAt even when the position was not reset, so any glide under way
    // ends here.
    PlaceMarker(LookAt);
}

// Moves add up until the next Step, which turns them by Rotation, ignores their height and clears
// them.
void RtsCamera::AddToPosition(float dx, float dy, float dz) { m_move += engine::Vector3(dx, dy, dz); }

// ---- the ground ------------------------------------------------------------------------------

float RtsCamera::GetHeightAt(float x, float z) const {
    // The callback takes precedence over physics; with neither, or when the ray misses, the ground
    // is at 0.
    if (GetTerrainHeight) return GetTerrainHeight(x, z);
    if (!TerrainHeightViaPhysics) return 0;
    // The ray starts at the top of the bounds and reaches 1 below their bottom: for heights 0 to
    // 20 it starts at 20 and is 21 long.
    const engine::Ray down(engine::Vector3(x, MaxBounds.y, z), engine::Vector3(0, -1, 0));
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(down, hit, MaxBounds.y - MinBounds.y + 1, TerrainPhysicsLayerMask)) return hit.point.y;
    return 0;
}

// The ground here is the flat plane y = 0, whatever GetHeightAt says about the terrain.
engine::Vector3 RtsCamera::GetIntersectionPoint(const engine::Ray& ray) const {
    const engine::Plane ground(engine::Vector3(0, 1, 0), engine::Vector3());
    float distance = 0;
    if (!ground.Raycast(ray, distance)) base::LogError("error");
    return ray.GetPoint(distance);
}

// Measures on the ground from the screen's centre to its upper right corner, then turns the offset
// back by the shown rotation so that it lies along the view's own axes. Without a camera it is
// zero and the bounds stay as set.
engine::Vector3 RtsCamera::EdgeBounds() const {
    const engine::Camera* camera = OwnCamera();
    if (!camera) return {};
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    const engine::Vector3 a = GetIntersectionPoint(camera->ScreenPointToRay(engine::Vector3(w * 0.5f, h * 0.5f, 0)));
    const engine::Vector3 b = GetIntersectionPoint(camera->ScreenPointToRay(engine::Vector3(w, h, 0)));
    return engine::Quaternion::Euler(0, -m_shown_rotation, 0) * engine::Vector3(b.x - a.x, 0, b.z - a.z);
}

// The visible extent narrows the box: an x offset of 8 turns 0 to 100 into 8 to 92. An offset of
// 60 gives 60 and 40, the reversed limits that ClampOrdered accepts.
engine::Vector3 RtsCamera::minBounds() const { return BoundsWithEdge ? MinBounds + EdgeBounds() : MinBounds; }

engine::Vector3 RtsCamera::maxBounds() const { return BoundsWithEdge ? MaxBounds - EdgeBounds() : MaxBounds; }

engine::Vector3 RtsCamera::minMarginBounds() const {
    return minBounds() - engine::Vector3(BoundMargin, 0, BoundMargin);
}

engine::Vector3 RtsCamera::maxMarginBounds() const {
    return maxBounds() + engine::Vector3(BoundMargin, 0, BoundMargin);
}

// The margin lets a drag run a little past the bounds; EndDrag then pulls LookAt back inside them.
void RtsCamera::ClampMargin() { LookAt = ClampOrdered(LookAt, minMarginBounds(), maxMarginBounds()); }

// ---- gestures --------------------------------------------------------------------------------

void RtsCamera::BeginDrag() {
    m_swipe_time = engine::Time::realtimeSinceStartup();
    m_drag_start = LookAt;
}

void RtsCamera::Drag(const engine::Camera& camera, engine::Vector2 previous, engine::Vector2 current) {
    const engine::Vector3 a = GetIntersectionPoint(camera.ScreenPointToRay(engine::Vector3(previous.x, previous.y, 0)));
    const engine::Vector3 b = GetIntersectionPoint(camera.ScreenPointToRay(engine::Vector3(current.x, current.y, 0)));
    // The view moves against the finger, so the ground seems to stick to it: if the touched point
    // goes from x = 2 to x = 5, LookAt.x drops by 3.
    LookAt -= Horizontal(b - a);
    ClampMargin();
}

void RtsCamera::EndDrag() { LookAt = ClampOrdered(LookAt, minBounds(), maxBounds()); }

void RtsCamera::On_SwipeStart(const engine::Gesture&) { BeginDrag(); }

void RtsCamera::On_Swipe(const engine::Gesture& g) {
    if (const engine::Camera* camera = OwnCamera()) Drag(*camera, g.position - g.deltaPosition, g.position);
}

void RtsCamera::On_SwipeEnd(const engine::Gesture&) { EndDrag(); }

void RtsCamera::On_Pinch(const engine::Gesture& g) {
    const engine::Camera* camera = OwnCamera();
    if (!camera) return;
    const bool smoothing = Smoothing;
    // Smoothing is off for this one Step so that the new distance reaches the camera at once;
    // otherwise the second ray below would still see a partly zoomed view.
    Smoothing = false;
    const engine::Vector3 screen(g.position.x, g.position.y, 0);
    const engine::Vector3 a = GetIntersectionPoint(camera->ScreenPointToRay(screen));
    Distance -= g.deltaPinch * ZoomSpeed * engine::Time::unscaledDeltaTime();
    Step(engine::Time::unscaledDeltaTime());
    const engine::Vector3 b = GetIntersectionPoint(camera->ScreenPointToRay(screen));
    // Shifts the view by as much as the zoom moved the ground under the fingers, so that point
    // stays in place. If it went from x = 10 to x = 9, LookAt.x grows by 1. The next Step shows
    // the shift.
    LookAt += a - b;
    Smoothing = smoothing;
}

void RtsCamera::On_Twist(const engine::Gesture& g) {
    // Small twists are dropped, so a pinch with slightly turning fingers does not rotate the view.
    if (std::fabs(g.twistAngle) < kMinTwist) return;
    Rotation += g.twistAngle * RotateSpeed * engine::Time::unscaledDeltaTime();
}

// ---- each frame ------------------------------------------------------------------------------

void RtsCamera::Step(float dt) {
    // The gesture handlers can call Step before the engine has called Start, and the shown values
    // must be set by then.
    if (!m_started) Start();
    if (engine::Transform* target = m_follow.Get()) {
        LookAt = target->position();
        if (engine::Vector3::Distance(m_shown_look_at, LookAt) < kFollowReached) EndFollow();
    } else {
        m_move.y = 0;
        LookAt += m_moveTurn.Euler(0, Rotation) * m_move;
        LookAt.y = GetHeightAt(LookAt.x, LookAt.z);
    }
    // Does not build up from frame to frame, because both branches above have just set y anew.
    LookAt.y += LookAtHeightOffset;
    // The limits come before the smoothing, so the shown pose only moves towards allowed values.
    Tilt = ClampOrdered(Tilt, MinTilt, MaxTilt);
    Distance = ClampOrdered(Distance, MinDistance, MaxDistance);
    ClampMargin();
    Rotation = ClampOrdered(Rotation, MinRotaion, MaxRotation);
    if (Smoothing) {
        m_shown_rotation = LerpAngle(m_shown_rotation, Rotation, dt * RotationDampening);
        // With 10 shown, 20 wanted, dt 0.02 and a dampening of 5, the factor is 0.1 and the result
        // 11. The clamp to 1 stops a long frame from overshooting.
        m_shown_distance += (Distance - m_shown_distance) * Clamp01(dt * ZoomDampening);
        m_shown_tilt = LerpAngle(m_shown_tilt, Tilt, dt * TiltDampening);
        PlaceMarker(m_shown_look_at + (LookAt - m_shown_look_at) * Clamp01(dt * MoveDampening));
    } else {
        m_shown_rotation = Rotation;
        m_shown_distance = Distance;
        m_shown_tilt = Tilt;
        PlaceMarker(LookAt);
    }
    // Cleared even during a follow, where it was not used, so that old input does not move the
    // view afterwards.
    m_move = engine::Vector3();
    // These two corrections write shown values directly, so they must come after the smoothing and
    // before UpdateCamera.
    if (IsFollowing() && FollowBehind) ForceFollowBehind();
    if (IsFollowing() && TargetVisbilityViaPhysics && DistanceToTargetIsLessThan(1.0f)) EnsureTargetIsVisible();
    UpdateCamera();
}

void RtsCamera::UpdateCamera() {
    const engine::Quaternion q = m_poseTurn.Euler(m_shown_tilt, m_shown_rotation);
    engine::Vector3 p = m_shown_look_at + q * engine::Vector3(0, 0, -m_shown_distance);
    if (engine::Camera* camera = OwnCamera(); camera && camera->orthographic)
        camera->orthographicSize = m_shown_distance;
    // Lifts the camera to at least 1 above the ground below it. The rotation stays as it is, so a
    // lifted camera no longer looks exactly at the point.
    p.y = std::max(p.y, GetHeightAt(p.x, p.z) + kAboveTerrain);
    engine::Transform* t = transform();
    // The world pose maps to the same local one while nothing on the way up was set since.
    const bool moved = !m_written.valid || t->ChangedSince(m_written.tick);
    // Unchanged values are not written again, so a resting camera does not mark its transform as
    // changed.
    const auto same = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (moved || !same(q, m_written.rotation)) t->SetRotation(q);
    if (moved || !same(p, m_written.position)) t->SetPosition(p);
    // The clock is read after both writes, so that they do not count as an outside change next
    // time.
    m_written = {p, q, engine::Transform::ChangeClock(), true};
}

void RtsCamera::ForceFollowBehind() {
    engine::Transform* target = m_follow.Get();
    if (!target) return;
    // The angle is measured from the direction behind the target, and the 180 added at the end
    // turns it into the target's heading. A target facing +x has (-1, 0, 0) behind it: 90 degrees,
    // negated to -90 as it points left, plus 180 gives 90.
    const engine::Vector3 v = -(target->rotation() * engine::Vector3::forward());
    const float length = v.magnitude();
    float angle = 0;
    if (length > 1e-6f)
        angle = std::acos(std::clamp(engine::Vector3::Dot(v / length, engine::Vector3::forward()), -1.0f, 1.0f)) *
                57.29578f;
    if (engine::Vector3::Dot(v, engine::Vector3::right()) <= 0) angle = -angle;
    Rotation = m_shown_rotation = angle + 180 + FollowRotationOffset;
}

void RtsCamera::EnsureTargetIsVisible() {
    engine::Transform* marker = CameraTarget();
    if (!marker) return;
    const engine::Vector3 from = marker->position();
    // UpdateCamera has not run yet in this Step, so this is the camera's place from before.
    const engine::Vector3 to = transform()->position() - from;
    if (to.magnitude() < 1e-6f) return;
    // The engine casts rays only: the view is tested along the line from the marker to the camera.
    const engine::Ray ray(from, to / to.magnitude());
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, Distance, ~TargetVisibilityIgnoreLayerMask)) {
        if (hit.gameObject() == m_marker.Get()) continue;
        // Puts the camera just in front of the obstacle: a hit at 6 gives 5.9. Distance keeps the
        // wanted value, so the view moves back out once nothing is in the way.
        m_shown_distance = hit.distance - 0.1f;
        return;
    }
}
