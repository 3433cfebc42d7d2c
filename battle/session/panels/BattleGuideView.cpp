/*
 * Gives the tutorial a narrow way to steer the battle screen, its input and its camera without
 * owning any of them. Hold gathers life references to the current battle's objects and LetGo drops
 * them; the calls in between look their target up again and fall back to doing nothing, null or a
 * neutral value when it is gone. Calls that go to the screen itself are guarded by the holding
 * flag instead, because the screen is a plain pointer. Input actions also check the state
 * machine's current state where the action only makes sense in one state.
 */
#include "battle/session/panels/BattleGuideView.h"

#include "battle/run/BattleRun.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/view/BattleScene.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/DragSkillState.h"
#include "battle/view/input/InputStates.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Transform.h"

void BattleGuideView::Hold() {
    // Old references go first, so a second Hold whose scene does not match cannot keep the camera
    // or root of an earlier battle.
    LetGo();
    BattleScene* scene = BattleScene::Latest().get();
    Battle* own = m_screen->battle;
    // Only the scene of the bound battle: a screen opened over another load's scene reaches none
    // of it, and the guide's scene steps then find nothing rather than the wrong battle's objects.
    if (scene && (!scene->Run || scene->Run->SideCount() == 0 || &scene->Run->Side(0) != own)) scene = nullptr;
    // Input and map view come from the screen, not from the scene, so they are taken even when the
    // scene was rejected above.
    m_input = engine::Ref<BattleInput>(m_screen->battleInput);
    m_mapView = engine::Ref<MapView>(m_screen->mapView);
    if (scene) {
        m_root = engine::Ref<engine::GameObject>(scene->RootGo);
        m_gameCamera = engine::Ref<engine::Camera>(scene->GameCamera);
        m_camera = engine::Ref<RtsCamera>(scene->GameCamera ? scene->GameCamera->GetComponent<RtsCamera>() : nullptr);
    }
    // Set with or without a matching scene: the screen calls work from here on, while the camera
    // and root calls may still find nothing.
    m_holding = true;
}

void BattleGuideView::LetGo() {
    m_holding = false;
    m_input = nullptr;
    m_camera = nullptr;
    m_gameCamera = nullptr;
    m_root = nullptr;
    m_mapView = nullptr;
}

BattleInput* BattleGuideView::Input() const { return m_input.Get(); }

RtsCamera* BattleGuideView::Rts() const { return m_camera.Get(); }

// ---- the input ------------------------------------------------------------------------------

int32_t BattleGuideView::InputState() const {
    const BattleInput* input = Input();
    // Without an input the state reads as normal, so a caller needs no separate case for a missing
    // battle.
    return input ? static_cast<int32_t>(input->CurrentState()) : kNormal;
}

base::Event<int32_t>& BattleGuideView::InputStateChanged() {
    BattleInput* input = Input();
    // The return is a reference, so some event has to exist even without a machine. A subscriber
    // that was given m_noInput is not moved over later; it has to ask again once an input is
    // there.
    return input && input->Fsm() ? input->Fsm()->OnStateChanged : m_noInput;
}

void BattleGuideView::TapWithoutGesture() {
    BattleInput* input = Input();
    StateMachine* fsm = input ? input->Fsm() : nullptr;
    // A tap is passed on only while a tower is selected; in another state the call is dropped, not
    // queued.
    if (!fsm || fsm->CurrentState() != kSelectTower) return;
    // The state gets a default gesture, as no finger is behind this tap.
    if (auto* state = fsm->GetState<SelectTowerState>(kSelectTower)) state->Tap(engine::Gesture{});
}

void BattleGuideView::DragHeroToSelectHero() {
    BattleInput* input = Input();
    StateMachine* fsm = input ? input->Fsm() : nullptr;
    if (!fsm || fsm->CurrentState() != kDragHero) return;
    ::Hero* hero = input->battle ? input->battle->Hero : nullptr;
    // The hero travels as the new state's argument, and it is null when the input has no battle.
    fsm->ChangeState(kSelectHero, {hero});
}

void BattleGuideView::CancelMove() {
    if (HoldsBattle()) m_screen->CancelMove();
}

void BattleGuideView::EndDragSkill(float x, float y) {
    BattleInput* input = Input();
    // The skill drag may have ended by itself before the guide asks for it; then there is nothing
    // to end.
    if (!input || input->CurrentState() != ::InputState::DragSkill) return;
    if (auto* drag = input->Fsm()->GetState<DragSkillState>(static_cast<int32_t>(::InputState::DragSkill)))
        drag->OnEndDragSkill(x, y);
}

void BattleGuideView::SelectTower(Tower* tower) {
    BattleInput* input = Input();
    StateMachine* fsm = input ? input->Fsm() : nullptr;
    // All conditions are tested before the first change, so the input never enters tower selection
    // without the screen following.
    if (!fsm || !tower || !HoldsBattle()) return;
    fsm->ChangeState(kSelectTower, {tower});
    m_screen->SelectTower(tower);
    m_screen->HideBattleInfoPage();
}

Unit* BattleGuideView::GetTouchUnit(const engine::Gesture& gesture) {
    BattleInput* input = Input();
    return input ? input->GetTouchUnit(gesture.position) : nullptr;
}

void BattleGuideView::NormalTap(const engine::Gesture& gesture) {
    BattleInput* input = Input();
    StateMachine* fsm = input ? input->Fsm() : nullptr;
    // Unlike TapWithoutGesture, this does not ask whether the state is the current one: the normal
    // state's tap handling runs whatever the input is doing.
    if (auto* state = fsm ? fsm->GetState<NormalState>(kNormal) : nullptr) state->Tap(gesture);
}

void BattleGuideView::SetCanControlCamera(bool can) {
    if (BattleInput* input = Input()) input->CanControlCamera = can;
}

// ---- the screen -----------------------------------------------------------------------------

void BattleGuideView::HideBattleInfoPage() {
    if (HoldsBattle()) m_screen->HideBattleInfoPage();
}

void BattleGuideView::SetUINodeVisible(bool visible) {
    if (HoldsBattle()) m_screen->SetUINodeVisible(visible);
}

// ---- the camera -----------------------------------------------------------------------------

engine::Camera* BattleGuideView::BattleCamera() { return m_gameCamera.Get(); }

void BattleGuideView::Follow(Unit* unit) {
    RtsCamera* camera = Rts();
    engine::GameObject* model = UnitModel(unit);
    // Both ends are needed: a unit without a visible model leaves the camera where it was.
    if (camera && model) camera->Follow(model->transform(), false);
}

void BattleGuideView::JumpTo(float x, float y, float dist) {
    RtsCamera* camera = Rts();
    if (!camera) return;
    // The map's y is the world's z, and the height is 0: JumpTo(3, 5, 40) looks at (3, 0, 5) from
    // distance 40.
    camera->JumpTo(engine::Vector3(x, 0, y));
    camera->Distance = dist;
}

engine::Vector3 BattleGuideView::LookAt() const {
    const RtsCamera* camera = Rts();
    // The origin stands for "no camera", so a caller cannot tell it from a camera that really
    // looks there.
    return camera ? camera->LookAt : engine::Vector3();
}

void BattleGuideView::SetLookAt(engine::Vector3 point) {
    if (RtsCamera* camera = Rts()) camera->LookAt = point;
}

float BattleGuideView::Distance() const {
    const RtsCamera* camera = Rts();
    // 0 likewise means that no camera is held.
    return camera ? camera->Distance : 0;
}

void BattleGuideView::SetDistance(float distance) {
    if (RtsCamera* camera = Rts()) camera->Distance = distance;
}

void BattleGuideView::SetSmoothing(bool smoothing) {
    if (RtsCamera* camera = Rts()) camera->Smoothing = smoothing;
}

engine::GameObject* BattleGuideView::CameraObject() {
    RtsCamera* camera = Rts();
    return camera ? camera->gameObject() : nullptr;
}

// ---- the scene ------------------------------------------------------------------------------

engine::GameObject* BattleGuideView::BattleRoot() { return m_root.Get(); }

engine::GameObject* BattleGuideView::MapViewObject() {
    MapView* view = m_mapView.Get();
    return view ? view->gameObject() : nullptr;
}

// The hero pointer belongs to the screen, so it is read only while a battle is held.
engine::GameObject* BattleGuideView::HeroViewObject() { return HoldsBattle() ? UnitModel(m_screen->hero) : nullptr; }

engine::GameObject* BattleGuideView::UnitModel(Unit* unit) {
    // The views go with the battle's scene: none once it is gone.
    if (!unit || !m_root) return nullptr;
    // A unit's view need not be a UnitViewComponent; another kind, or no view, gives null.
    auto* view = dynamic_cast<UnitViewComponent*>(unit->View);
    return view ? view->gameObject() : nullptr;
}

void BattleGuideView::SetPathVisible(bool visible) {
    if (MapView* view = m_mapView.Get()) view->SetPathVisible(visible);
}
