#pragma once
// What the tutorial moves of the battle screen, its input and its camera (GuideBattleView): the
// battle screen owns one and offers it to the guide manager for its whole life; it holds from the
// screen's opening on a battle until the screen closes, cleans the battle or goes. Everything it reaches is looked up
// again on each call and held only through life references, so a call after the battle's scene went does nothing
// instead of touching freed objects.
#include <cstdint>

#include "base/Event.h"
#include "engine/LifeToken.h"
#include "engine/Vector3.h"
#include "tutorial/GuideBattleView.h"

class BattleController;
class BattleInput;
class MapView;
class RtsCamera;
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class BattleGuideView : public GuideBattleView {
public:
    explicit BattleGuideView(BattleController& screen) : m_screen(&screen) {}
    ~BattleGuideView() override { LetGo(); }
    BattleGuideView(const BattleGuideView&) = delete;
    BattleGuideView& operator=(const BattleGuideView&) = delete;

    // Takes the scene of the screen's bound battle and holds it.
    void Hold();
    // Holds nothing.
    void LetGo();
    bool HoldsBattle() const override { return m_holding; }

    int32_t InputState() const override;
    base::Event<int32_t>& InputStateChanged() override;
    void TapWithoutGesture() override;
    void DragHeroToSelectHero() override;
    void CancelMove() override;
    void EndDragSkill(float x, float y) override;
    void SelectTower(Tower* tower) override;
    Unit* GetTouchUnit(const engine::Gesture& gesture) override;
    void NormalTap(const engine::Gesture& gesture) override;
    void SetCanControlCamera(bool can) override;

    void HideBattleInfoPage() override;
    void SetUINodeVisible(bool visible) override;

    engine::Camera* BattleCamera() override;
    void Follow(Unit* unit) override;
    void JumpTo(float x, float y, float dist) override;
    engine::Vector3 LookAt() const override;
    void SetLookAt(engine::Vector3 point) override;
    float Distance() const override;
    void SetDistance(float distance) override;
    void SetSmoothing(bool smoothing) override;
    engine::GameObject* CameraObject() override;

    engine::GameObject* BattleRoot() override;
    engine::GameObject* MapViewObject() override;
    engine::GameObject* HeroViewObject() override;
    engine::GameObject* UnitModel(Unit* unit) override;
    void SetPathVisible(bool visible) override;

private:
    BattleInput* Input() const;
    RtsCamera* Rts() const;

    BattleController* m_screen;
    bool m_holding = false;
    engine::Ref<BattleInput> m_input;
    engine::Ref<RtsCamera> m_camera;
    engine::Ref<engine::Camera> m_gameCamera;
    engine::Ref<engine::GameObject> m_root;
    engine::Ref<MapView> m_mapView;
    // Raised by nothing: what a wait subscribes to while there is no input machine.
    base::Event<int32_t> m_noInput;
};
