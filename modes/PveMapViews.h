#pragma once
// The parts of the campaign world map and of the main screen over it that the PvE mode manager
// drives while it builds the map and plays its progress sequences. The map's components (on the
// panel floor modes/map/) and the main screen implement them and register themselves with
// PveSystem while they live; a part that is not registered is skipped.
#include <cstdint>
#include <optional>

#include "engine/Routine.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

// The camera control of the campaign map (on the map root).
class PveMapTouchView {
public:
    virtual ~PveMapTouchView() = default;
    // The map camera; nullptr when the map has none.
    virtual engine::Camera* MapCamera() const = 0;
    // The camera glides to the target's world position.
    virtual void LookAt(engine::Transform& target, float duration) = 0;
    // The camera glides to the chapter's land centre; false (nothing moves) when the map has none.
    virtual bool LooAtLandCenter(int32_t chapter, float duration) = 0;
    // The tutorial's locks: drags and zoom changes, taps on check points, the pinch zoom.
    virtual void SetMovable(bool flag) = 0;
    virtual void LockMap(bool flag) = 0;
    virtual void SetLockOverview(bool flag) = 0;
    // The camera glides to the ground point (x, 0, y) at the distance dist.
    virtual void SetCameraPos(float x, float y, float dist) = 0;
    // The map is seen from far (the small view), where the roads of unplayed levels hide.
    virtual bool ShowsSmall() const { return false; }
    // The land centre of a chapter (its "land<n>" object); nullptr when the map has none.
    virtual engine::Transform* GetLandCenter(int32_t chapter) const {
        (void)chapter;
        return nullptr;
    }
};

// One check point icon of the map (on the level's anchor).
class PveCheckPointIconView {
public:
    virtual ~PveCheckPointIconView() = default;
    // Unpass: the level can be played and has not been passed yet.
    static constexpr int32_t kUnpass = 3;
    // The level and its road (nullptr: the map has none).
    virtual void LoadIcon(int32_t level, engine::GameObject* road) = 0;
    virtual void Refresh() = 0;
    // The star animation of a level won.
    virtual engine::Routine GetStar() = 0;
    virtual int32_t State() const = 0;
    // The anchor the icon stands on.
    virtual engine::Transform& Anchor() = 0;
    // The road's look for the map's view (overview or close view).
    virtual void UpdateRoad() = 0;
    // A simple tap on the icon.
    virtual void Onclick() = 0;
};

// The main screen's parts over the map.
class PveMainMapView {
public:
    virtual ~PveMainMapView() = default;
    // The input blocker that stops taps while a map sequence plays.
    virtual void BlockBg(bool show) = 0;
    // The chapter unlock animation.
    virtual engine::Routine BigLevelUnlock(int32_t chapter) = 0;
    // The mark templates the level icons clone over themselves: the unlock mark, the crystal
    // mark and the crystal-completion mark; nullptr: the main screen has none.
    virtual engine::GameObject* UnlockIconTemplate() const { return nullptr; }
    virtual engine::GameObject* CrystalIconTemplate() const { return nullptr; }
    virtual engine::GameObject* CrystalOverIconTemplate() const { return nullptr; }
    // The branch top marker of a chapter's branch progress key; nullptr: none.
    virtual engine::GameObject* BranchIcon(int32_t /*branchKey*/) const { return nullptr; }
    // The main screen is open (a won star waits for it before it plays).
    virtual bool IsMainOpen() const { return true; }
    // Re-fills the branch-top markers from the cached branch ranks (a season level's top loaded).
    virtual void RefreshBranchIcon() {}
};

// A mode's red-dot widget on an entrance button: the entrance switches it off while its mode is
// closed; switched on, it lights its dot by its own rule.
class PveMapRedDotView {
public:
    virtual ~PveMapRedDotView() = default;
    virtual void SetWidgetEnabled(bool enabled) = 0;
    virtual void HideRedPoint() = 0;
};

// The main screen's side-mode entrance buttons.
class PveMapEnterView {
public:
    virtual ~PveMapEnterView() = default;
    virtual void SetupFlow(int32_t battleType, engine::GameObject* marker, bool opened) = 0;
};
