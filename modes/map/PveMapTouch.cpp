/*
 * Turns touch gestures into movement of the campaign map's camera and into taps on its check point
 * icons. Awake looks up the camera and the chapter centres and adds the RtsCamera that the other
 * methods steer. While the component is enabled, swipes drag the view, pinches and lifted fingers
 * pick a distance through SetViewState, and a simple tap casts a ray into the map. m_movable gates
 * dragging and zooming, while m_lock_cp gates the taps.
 */
#include "modes/map/PveMapTouch.h"

#include "base/Log.h"
#include "battle/view/render/RtsCamera.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "modes/map/CheckPointIcon.h"

void PveMapTouch::Awake() { SetUpCamera(); }

void PveMapTouch::SetUpCamera() {
    engine::Transform* root = transform();
    // A camera that is already set is kept; the child lookup only fills an empty field.
    if (!m_camera) {
        engine::Transform* child = root->Find("Camera");
        m_camera = child ? child->gameObject()->GetComponent<engine::Camera>() : nullptr;
        if (!m_camera) base::LogError("the campaign map has no \"Camera\": it cannot be moved or tapped");
    }
    const table::Config* config = ResManager::Config.get();
    // Without a loaded config the count is 0, so no centre is recorded and GetLandCenter returns
    // nullptr for every chapter.
    const int32_t chapters = config ? static_cast<int32_t>(config->_chapterLevelDict.size()) : 0;
    for (int32_t n = 1; n <= chapters; ++n) {
        engine::Transform* center = root->Find("Center/LandCenter" + std::to_string(n));
        // Centres must be numbered without a gap: if LandCenter3 is missing, LandCenter4 is not
        // looked up either.
        if (!center) break;
        m_centers[n] = center;
    }
    // The centres are recorded before this exit, so GetLandCenter works even without a camera.
    // rtsCamera then stays null, which is why the methods that steer it test it first.
    if (!m_camera) return;
    rtsCamera = m_camera->gameObject()->AddComponent<RtsCamera>();
    rtsCamera->Rotation = 180;
    rtsCamera->Tilt = 32;
    rtsCamera->MinDistance = 60;
    rtsCamera->MaxDistance = 160;
    rtsCamera->Distance = 90;
    rtsCamera->MinRotaion = 100;
    rtsCamera->MaxRotation = 200;
    rtsCamera->MinTilt = 20;
    rtsCamera->MaxTilt = 60;
    rtsCamera->MaxBounds = engine::Vector3{15, 0, 17};
    // Only a starting value, since the open chapters can change later; On_Swipe works the limit
    // out again on each drag.
    rtsCamera->MinBounds = engine::Vector3{ChapterBoundary(), 0, -17};
    rtsCamera->Smoothing = true;
    rtsCamera->MoveDampening = 6;
    rtsCamera->TiltDampening = 10;
    // The map camera sees far more ground than its box holds, so a box shrunk by the visible ground
    // would cross and let a drag pass the first chapter under cloud: the chapter limits hold as set.
    rtsCamera->BoundsWithEdge = false;
    if (SaveManager::Instance) rtsCamera->ZoomDampening = SaveManager::Instance->rtsCameraSave.ZoomDampening;
    rtsCamera->DrivesCamera = true;
    m_camera->farClipPlane = 500;
}

void PveMapTouch::OnEnable() {
    using engine::Gestures;
    auto on = [this](engine::Event<const engine::Gesture&>& event,
                     void (PveMapTouch::*handler)(const engine::Gesture&)) {
        // Each token is stored beside the event that issued it, because OnDisable needs both to
        // take the handler off again.
        m_gestures.emplace_back(&event,
                                event.Add([this, handler](const engine::Gesture& g) { (this->*handler)(g); }, Life()));
    };
    on(Gestures::On_Swipe(), &PveMapTouch::On_Swipe);
    on(Gestures::On_SwipeStart(), &PveMapTouch::On_SwipeStart);
    on(Gestures::On_SwipeEnd(), &PveMapTouch::On_SwipeEnd);
    on(Gestures::On_Pinch(), &PveMapTouch::On_Pinch);
    on(Gestures::On_SimpleTap(), &PveMapTouch::On_SimpleTap);
    on(Gestures::On_DoubleTap(), &PveMapTouch::On_DoubleTap);
    on(Gestures::On_TouchUp(), &PveMapTouch::On_TouchUp);
}

void PveMapTouch::OnDisable() {
    for (auto& [event, token] : m_gestures) event->Remove(token);
    // Emptied so that the next OnEnable starts a new list and no spent token is removed twice.
    m_gestures.clear();
}

void PveMapTouch::SetViewState(::ViewState state) {
    // While the map is locked even the return to Mid on a lifted finger is dropped, so the state
    // stays as it was when the lock was set.
    if (!m_movable || state == viewState) return;
    // Set before the icons are refreshed, so that one asking ShowsSmall during UpdateRoad gets the
    // new state.
    viewState = state;
    // The roads of the close view hide what is not reached yet.
    if (PveSystem::Instance)
        for (const auto& [level, icon] : PveSystem::Instance->m_icons) icon->UpdateRoad();
    if (!rtsCamera) return;
    // Without a save manager the distances are the defaults of RtsCameraSave.
    const RtsCameraSave saved = SaveManager::Instance ? SaveManager::Instance->rtsCameraSave : RtsCameraSave{};
    switch (state) {
        case ::ViewState::Big: rtsCamera->Distance = saved.Big; break;
        case ::ViewState::Small: rtsCamera->Distance = saved.Small; break;
        case ::ViewState::Mid: rtsCamera->Distance = saved.Mid; break;
    }
}

engine::Transform* PveMapTouch::GetLandCenter(int32_t bigLevel) const {
    auto it = m_centers.find(bigLevel);
    return it == m_centers.end() ? nullptr : it->second;
}

void PveMapTouch::LookAt(engine::Transform& target, float) {
    // The camera glides there by its own move smoothing; the duration is not used.
    if (rtsCamera) rtsCamera->LookAt = target.position();
}

// The result tells only whether the chapter has a centre; it is true even when there is no
// rtsCamera to move.
bool PveMapTouch::LooAtLandCenter(int32_t bigLevel, float duration) {
    engine::Transform* center = GetLandCenter(bigLevel);
    if (!center) return false;
    LookAt(*center, duration);
    return true;
}

// The second argument is the world z, as the map lies in the x-z plane: (3, 5, 90) jumps to (3, 0,
// 5) at distance 90. viewState is left alone, so a later SetViewState with the same state does not
// restore the saved distance.
void PveMapTouch::SetCameraPos(float x, float y, float dist) {
    if (!rtsCamera) return;
    rtsCamera->JumpTo(engine::Vector3{x, 0, y});
    rtsCamera->Distance = dist;
}

// Chapter n maps to entry n - 2. With chapters 2 and 3 open and 4 under cloud the result is
// chapter_bounds[2], -30. Without a cloud view chapter 2 counts as closed, which gives the
// tightest limit, -11. Once 2 to 7 are open the last entry, -88, applies without asking about
// chapter 8.
float PveMapTouch::ChapterBoundary() const {
    const PveMapCloudView* cloud = PveSystem::Instance ? PveSystem::Instance->MapCloudView() : nullptr;
    for (int32_t chapter = 2; chapter <= 7; ++chapter)
        if (!cloud || !cloud->IsUnlockedByChapterId(chapter)) return chapter_bounds[chapter - 2];
    return chapter_bounds[6];
}

void PveMapTouch::On_Swipe(const engine::Gesture& gesture) {
    if (!m_movable || !rtsCamera || !m_camera) return;
    // A chapter opened since the last drag widens the area at once.
    rtsCamera->MinBounds = engine::Vector3{ChapterBoundary(), 0, -17};
    // The drag runs from the finger's previous position to its present one: at (300, 200) with a
    // delta of (10, 0) it starts at (290, 200).
    rtsCamera->Drag(*m_camera, gesture.position - gesture.deltaPosition, gesture.position);
}

void PveMapTouch::On_SwipeStart(const engine::Gesture&) {
    if (m_movable && rtsCamera) rtsCamera->BeginDrag();
}

void PveMapTouch::On_SwipeEnd(const engine::Gesture&) {
    if (m_movable && rtsCamera) rtsCamera->EndDrag();
}

void PveMapTouch::On_Pinch(const engine::Gesture& gesture) {
    if (!m_movable || LockOverview) return;
    // Both tests are strict, so changes from -10 to 10 do nothing, while -12 selects Small and 12
    // selects Big.
    if (gesture.deltaPinch < -kPinchStep)
        SetViewState(::ViewState::Small);
    else if (gesture.deltaPinch > kPinchStep)
        SetViewState(::ViewState::Big);
}

// Big and Small last only until a finger lifts. After a plain tap or drag the state is already
// Mid, and SetViewState returns without touching the distance or the roads.
void PveMapTouch::On_TouchUp(const engine::Gesture&) { SetViewState(::ViewState::Mid); }

void PveMapTouch::On_SimpleTap(const engine::Gesture& gesture) {
    // The map lies behind every panel: the ray below would pass through them to an icon.
    if (engine::GestureOverUI(gesture)) return;
    if (m_lock_cp || viewState == ::ViewState::Small || !m_camera) return;
    const engine::Ray ray = m_camera->ScreenPointToRay(engine::Vector3{gesture.position.x, gesture.position.y, 0});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, kTapReach, engine::LayerMask::GetMask({kIconLayer}))) return;
    // The collider that is hit sits two levels below the object holding the CheckPointIcon, so a
    // change to that nesting must be matched here. A hit with a shorter parent chain is ignored.
    engine::Transform* parent = hit.transform() ? hit.transform()->parent() : nullptr;
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    CheckPointIcon* icon = grandparent ? grandparent->gameObject()->GetComponent<CheckPointIcon>() : nullptr;
    if (icon) icon->Onclick();
}
