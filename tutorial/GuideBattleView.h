#pragma once
// What the guide moves of the battle screen, its input and its camera. The battle screen's guide
// view implements it over the screen and its input; the screen offers it to the guide manager by
// declaration (GuideManager::m_battleView), and the guide reaches it only while the screen holds
// its battle (GuideManager::BattleView()), including no screen or input header.
//
// Input states are the battle input's state values (SelectTower 2, DragHero 3, SelectHero 4,
// DragSkill 6, Normal 20).
#include <cstdint>

#include "base/Event.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
class Camera;
class Transform;
struct Gesture;
}  // namespace engine
class Unit;
class Tower;

class GuideBattleView {
public:
    static constexpr int32_t kSelectTower = 2;
    static constexpr int32_t kDragHero = 3;
    static constexpr int32_t kSelectHero = 4;
    static constexpr int32_t kDragSkill = 6;
    static constexpr int32_t kNormal = 20;

    virtual ~GuideBattleView() = default;

    // ---- the input ------------------------------------------------------------------------
    virtual int32_t InputState() const = 0;
    // Raised with the new state on every change of the input's state.
    virtual base::Event<int32_t>& InputStateChanged() = 0;
    // The select-tower state handles a tap without a gesture (back to Normal).
    virtual void TapWithoutGesture() = 0;
    // A hero drag becomes the hero's selection.
    virtual void DragHeroToSelectHero() = 0;
    // The battle screen's CancelMove: the hero panel closes, the planned move is cancelled, the
    // controls show, the input returns to Normal, the info page hides.
    virtual void CancelMove() = 0;
    // The skill drag ends as if the finger were lifted at the screen point (x, y).
    virtual void EndDragSkill(float x, float y) = 0;
    // The input selects the tower and the screen opens its tower panel, hiding the info page.
    virtual void SelectTower(Tower* tower) = 0;
    // The battle unit under the gesture's finger; nullptr for none.
    virtual Unit* GetTouchUnit(const engine::Gesture& gesture) = 0;
    // The Normal state handles the gesture as a tap.
    virtual void NormalTap(const engine::Gesture& gesture) = 0;
    virtual void SetCanControlCamera(bool can) = 0;

    // ---- the screen -----------------------------------------------------------------------
    virtual void HideBattleInfoPage() = 0;
    virtual void SetUINodeVisible(bool visible) = 0;

    // ---- the camera -----------------------------------------------------------------------
    virtual engine::Camera* BattleCamera() = 0;
    // Follows the unit's model (nullptr: nothing); no jump cut.
    virtual void Follow(Unit* unit) = 0;
    // Stops following and eases to look at the ground point (x, 0, y), then sits at `dist`.
    virtual void JumpTo(float x, float y, float dist) = 0;
    // The camera's look-at point, viewing distance and smoothing switch.
    virtual engine::Vector3 LookAt() const = 0;
    virtual void SetLookAt(engine::Vector3 point) = 0;
    virtual float Distance() const = 0;
    virtual void SetDistance(float distance) = 0;
    virtual void SetSmoothing(bool smoothing) = 0;
    // The object the camera tweens are linked to, so that they end with the camera.
    virtual engine::GameObject* CameraObject() = 0;

    // ---- the scene ------------------------------------------------------------------------
    virtual engine::GameObject* BattleRoot() = 0;
    virtual engine::GameObject* MapViewObject() = 0;
    // The view object of the battle's hero (its children "Character" and "Prometheusmod").
    virtual engine::GameObject* HeroViewObject() = 0;
    // The model object of a unit's view; nullptr without one.
    virtual engine::GameObject* UnitModel(Unit* unit) = 0;
    virtual void SetPathVisible(bool visible) = 0;

    // True while the screen holds its battle; a view that is no screen (a test's) always holds.
    virtual bool HoldsBattle() const { return true; }
};
