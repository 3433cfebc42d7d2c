#pragma once
// The camera control of the campaign world map (on the map root): one-finger drags move the map
// camera's look-at point inside the bounds of the chapters already open, pinches zoom while the
// fingers stay down, a tap on a check point icon opens its window; the PvE mode manager, the main
// screen and the tutorial point, move and lock the camera through it. A tap whose finger went down
// or came up over a UI element belongs to that element and never reaches the map.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelLinks.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"

namespace engine {
class Camera;
class Transform;
struct Gesture;
}  // namespace engine
class RtsCamera;

// The zoom state of the campaign map.
enum class ViewState : int32_t { Big = 0, Small = 1, Mid = 2 };

class PveMapTouch : public engine::MonoBehaviour, public PveMapTouchView {
public:
    PveMapTouch() = default;
    PveMapTouch(const PveMapTouch&) = default;

    // The lower x limit of each first chapter still under cloud, chapters 2 to 8.
    static constexpr float chapter_bounds[7] = {-11, -23, -30, -40, -50, -70, -88};
    static constexpr float kPinchStep = 10;
    static constexpr float kTapReach = 100;
    static constexpr const char* kIconLayer = "PveIcon";

    engine::Camera* m_camera = nullptr;
    RtsCamera* rtsCamera = nullptr;
    base::OrderedMap<int32_t, engine::Transform*> m_centers;
    engine::Vector3 m_min_bounds{chapter_bounds[6], 0, -12};
    bool LockOverview = false;

    ::ViewState GetViewState() const { return viewState; }
    bool ShowsSmall() const override { return viewState == ::ViewState::Small; }
    // Ignored while the map may not move or for the current state; else the saved distance.
    void SetViewState(::ViewState state);
    void SetMovable(bool flag) override { m_movable = flag; }
    void LockMap(bool flag) override { m_lock_cp = flag; }
    void SetLockOverview(bool flag) override { LockOverview = flag; }
    bool Movable() const { return m_movable; }
    bool LockedCheckPoints() const { return m_lock_cp; }
    // nullptr when the map has no centre for the chapter.
    engine::Transform* GetLandCenter(int32_t bigLevel) const override;
    // The look-at point glides to the target ground point (x, 0, y) and the distance to dist.
    void SetCameraPos(float x, float y, float dist) override;
    // The lower x limit of the look-at point: that of the first chapter still under cloud.
    float ChapterBoundary() const;

    // PveMapTouchView
    engine::Camera* MapCamera() const override { return m_camera; }
    void LookAt(engine::Transform& target, float duration) override;
    bool LooAtLandCenter(int32_t bigLevel, float duration) override;

    // The gesture handlers (subscribed while enabled).
    void On_Swipe(const engine::Gesture& gesture);
    void On_SwipeStart(const engine::Gesture& gesture);
    void On_SwipeEnd(const engine::Gesture& gesture);
    void On_Pinch(const engine::Gesture& gesture);
    void On_SimpleTap(const engine::Gesture& gesture);
    void On_DoubleTap(const engine::Gesture&) {}
    void On_TouchUp(const engine::Gesture& gesture);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    OffersView<&PveSystem::m_touch_view> m_offersTouch{this};
    void SetUpCamera();
    ::ViewState viewState = ::ViewState::Mid;
    bool m_movable = true;
    bool m_lock_cp = false;
    std::vector<std::pair<engine::Event<const engine::Gesture&>*, engine::EventToken>> m_gestures;
};
