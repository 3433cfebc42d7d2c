// The tutorial's hold on the battle screen, on a whole client booted against the local test
// server: the first campaign check point is started through the battle starter and shown by the
// loading panel and the battle screen; the battle's guide hooks then move the real screen, its
// input machine and its camera through the screen's guide view, and the guide view lets go of the
// battle when the screen closes or cleans it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/session/panels/BattleGuideView.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/BattleScene.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/screens/ScreenKit.h"
#include "tests/battle/session/panels/PanelTestNames.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/GuideBattleView.h"
#include "tutorial/GuideManager.h"

namespace {

constexpr int32_t kFirstCheckPoint = 1011;

// The first check point started and its battle screen open, its opening over.
BattleController* StartBattle(testsupport::ScreenKit& kit) {
    const table::CheckPointDefine* point = ResManager::Config->GetCheckPointByid(kFirstCheckPoint);
    if (!point || !BattleSystem::Instance || !BattleSystem::Instance->StartBattlePve(*point)) return nullptr;
    if (!kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Battle) && !UIManager::IsOpened(UIPanel::BattleLoad); },
                       std::chrono::seconds(60)))
        return nullptr;
    kit.Step(2);
    return dynamic_cast<BattleController*>(BattleSystem::Instance->battleScreen());
}

using sessionpanels::Shown;

}  // namespace

TEST(BattleGuideView, TheGuidesHooksMoveTheRealScreenItsInputAndItsCamera) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    BattleController* screen = StartBattle(kit);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(GuideManager::BattleView(), &screen->GuideView());
    Battle& side = *screen->battle;
    BattleGuide* guide = BattleGuide::Of(&side);
    ASSERT_NE(guide, nullptr);
    BattleInput* input = screen->battleInput;
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->Fsm(), nullptr);
    ASSERT_NE(side.Hero, nullptr);
    EXPECT_EQ(input->CurrentState(), InputState::Normal);

    // The move lesson waits on the real input machine: selecting the hero with move points left
    // does not end it, selecting him without any does, once.
    int32_t moved = 0;
    ASSERT_TRUE(guide->TechMoveHero([&] { ++moved; }));
    ASSERT_TRUE(input->Fsm()->ChangeState(InputState::SelectHero, {side.Hero}));
    EXPECT_EQ(moved, side.Hero->Prop->MovePoint() == 0 ? 1 : 0);
    EXPECT_TRUE(Shown(screen->FunctionHero.get()));
    EXPECT_FALSE(screen->ui_visible);

    // Reset while the hero is selected: the screen's CancelMove closes the panel, shows the
    // controls and returns the input to Normal.
    input->PlannedRoute.push_back(BattleGrid{1, 1});
    guide->ResetBattleState();
    EXPECT_EQ(input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(Shown(screen->FunctionHero.get()));
    EXPECT_TRUE(screen->ui_visible);
    EXPECT_TRUE(input->PlannedRoute.empty());

    side.Hero->Prop->MovePoint(0);
    moved = 0;
    ASSERT_TRUE(guide->TechMoveHero([&] { ++moved; }));
    ASSERT_TRUE(input->Fsm()->ChangeState(InputState::SelectHero, {side.Hero}));
    input->Fsm()->ChangeState(InputState::Normal);
    input->Fsm()->ChangeState(InputState::SelectHero, {side.Hero});
    EXPECT_EQ(moved, 1);
    guide->ResetBattleState();
    EXPECT_EQ(input->CurrentState(), InputState::Normal);

    // Reset while a tower is selected: the select-tower state's tap returns to Normal, closing
    // the tower panel.
    screen->FunctionTower->SetActive(true);
    ASSERT_TRUE(input->Fsm()->ChangeState(InputState::SelectTower, {static_cast<Tower*>(nullptr)}));
    guide->ResetBattleState();
    EXPECT_EQ(input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(Shown(screen->FunctionTower.get()));

    // A refused build on a forbidden cell shows the hidden controls again, with their clip.
    screen->SetUINodeVisible(false);
    guide->ForbidBuild({FixVector2(Fix64(3), Fix64(4))}, nullptr);
    EXPECT_TRUE(guide->BuildInForbidPosition(3, 4));
    EXPECT_TRUE(screen->ui_visible);

    // The info page hides.
    screen->m_battle_info_page->gameObject()->SetActive(true);
    guide->HideInfoPage();
    EXPECT_FALSE(Shown(screen->m_battle_info_page->gameObject()));

    // The camera: locked and unlocked on the input, following the hero's model, then sent to a
    // map point, which ends the following and eases there.
    guide->LockCamera();
    EXPECT_FALSE(input->CanControlCamera);
    guide->UnlockCamera();
    EXPECT_TRUE(input->CanControlCamera);
    RtsCamera* camera = BattleScene::Latest()->GameCamera->GetComponent<RtsCamera>();
    ASSERT_NE(camera, nullptr);
    // The loading does not make unit views yet: the hero's model is made here as the spawn views
    // make it, a unit view on an object under the own side's map view.
    engine::GameObject* heroModel = engine::GameObject::Create("HeroModel");
    heroModel->transform()->SetParent(screen->mapView->transform(), false);
    heroModel->transform()->SetPosition(engine::Vector3(6, 0, 9));
    auto* heroView = heroModel->AddComponent<UnitViewComponent>();
    heroView->unit = side.Hero;
    side.Hero->View = heroView;
    EXPECT_EQ(GuideManager::BattleView()->HeroViewObject(), heroModel);
    GuideManager::BattleView()->Follow(side.Hero);
    EXPECT_EQ(camera->FollowTarget(), heroModel->transform());
    guide->SetCameraPos(3, 7, 90);
    EXPECT_FALSE(camera->IsFollowing());
    EXPECT_EQ(camera->LookAt, engine::Vector3(3, 0, 7));
    EXPECT_EQ(camera->Distance, 90.0f);
    EXPECT_NE(camera->ShownLookAt(), engine::Vector3(3, 0, 7)) << "no jump cut";
    kit.Step(60);
    EXPECT_LT(engine::Vector3::Distance(camera->ShownLookAt(), engine::Vector3(3, 0, 7)), 0.5f);
    EXPECT_EQ(GuideManager::BattleView()->CameraObject(), camera->gameObject());

    // The road's sprites hide and stay hidden when the road is drawn again.
    MapView* mapView = screen->mapView;
    ASSERT_NE(mapView, nullptr);
    auto shownSprites = [mapView] {
        int32_t shown = 0, hidden = 0;
        for (const auto& sprite : mapView->PathView) {
            if (!sprite) continue;
            (sprite->gameObject()->activeSelf() ? shown : hidden) += 1;
        }
        return std::pair(shown, hidden);
    };
    GuideManager::BattleView()->SetPathVisible(false);
    mapView->RefreshPath();
    const auto [shownAfterRedraw, hiddenAfterRedraw] = shownSprites();
    EXPECT_EQ(shownAfterRedraw, 0);
    EXPECT_GT(hiddenAfterRedraw, 0) << "the sample road's sprites";
    GuideManager::BattleView()->SetPathVisible(true);
    EXPECT_EQ(shownSprites(), std::pair(hiddenAfterRedraw, 0));

    // The statue stands in the hero's place under the own map's view object.
    guide->HeroToStone();
    EXPECT_FALSE(heroModel->activeSelf());
    EXPECT_TRUE(side.Hero->IsPause);
    engine::GameObject* statue = guide->sculptureGo.Get();
    ASSERT_NE(statue, nullptr) << "the sample set's \"sculpture\"";
    EXPECT_EQ(statue->transform()->parent(), mapView->gameObject()->transform());
    side.Hero->View = nullptr;
}

TEST(BattleGuideView, TheGuideViewLetsGoWhenTheScreenClosesOrCleansItsBattle) {
    for (const bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "the battle cleaned" : "the screen closed");
        testsupport::ScreenKit kit;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        BattleController* screen = StartBattle(kit);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(GuideManager::BattleView(), &screen->GuideView());
        BattleGuide* guide = BattleGuide::Of(screen->battle);
        ASSERT_NE(guide, nullptr);
        RtsCamera* camera = BattleScene::Latest()->GameCamera->GetComponent<RtsCamera>();
        const engine::Vector3 lookAt = camera->LookAt;
        if (clean)
            screen->CleanBattle(false);
        else
            UIManager::Close(UIPanel::Battle);
        EXPECT_EQ(GuideManager::BattleView(), nullptr);
        // The hooks that reach the screen are silent now.
        EXPECT_FALSE(guide->TechMoveHero([] {}));
        guide->ResetBattleState();
        guide->HideInfoPage();
        if (!clean) {
            guide->SetCameraPos(1, 2, 90);
            EXPECT_EQ(camera->LookAt, lookAt);
            kit.Step(2);
        }
    }
    EXPECT_EQ(GuideManager::BattleView(), nullptr) << "none after the kit's client went";
}
