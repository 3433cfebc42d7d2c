// Widgets that the screens of a client booted against the local test server with the sample player
// place: the side modes' entrances on the main screen, each over its marker on the campaign map,
// whose red dot lights by the mode's own rule while a closed mode's stays dark; the monthly cards'
// badge; the leaders of the rank panel's ladder and dungeon lists.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>

#include "commerce/panels/MonthlyCard.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ImageEffects.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "modes/map/PveMapEnter.h"
#include "player/PlayerSystem.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/RankController.h"
#include "pvp/panels/RankTop.h"
#include "screens/main/MainController.h"
#include "screens/widgets/ModeWidgets.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

engine::GameObject* Dot(MainController& main, const std::string& button) {
    engine::Transform* dot = main.transform()->Find(button + "/TipsRed/New");
    return dot ? dot->gameObject() : nullptr;
}

TEST(PlacedWidgets, AnOpenModesEntranceLightsItsDotByItsRuleAndAClosedModesStaysDark) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    auto* enter = main->GetComponent<PveMapEnter>();
    ASSERT_NE(enter, nullptr) << "the main screen carries the entrances";
    // The sample player has passed level 103 (PvP and the daily zones open), not 104 (the dungeon).
    ASSERT_TRUE(DailyInstanceZoneSystem::Instance->CanFight()) << "the sample's zone has plays left";
    ASSERT_GT(PveSystem::Instance->DungenAttackRemain, 0) << "the sample's dungeon has fights left";
    ASSERT_TRUE(kit.StepUntil([&] {
        const engine::GameObject* zone = Dot(*main, "Center1");
        return zone && zone->activeSelf();
    })) << "the open daily zone with plays left lights its dot";
    engine::GameObject* pvp = Dot(*main, "Center0");
    ASSERT_NE(pvp, nullptr);
    EXPECT_TRUE(pvp->activeSelf()) << "an empty PvP chest groove lights the arena's dot";
    engine::GameObject* dungeon = Dot(*main, "Center3");
    ASSERT_NE(dungeon, nullptr);
    EXPECT_FALSE(dungeon->activeSelf()) << "a closed mode shows no dot, whatever it has left";
    EXPECT_FALSE(main->transform()->Find("Center3/TipsRed")->gameObject()->GetComponent<TipsRed>()->enabled());

    // No empty groove left: the arena's dot goes dark within the widget's 20 frames.
    for (auto& [number, groove] : *PvpSystem::Instance->TreasureBoxDic)
        if (groove && groove->status() == 0) groove->status(1);
    EXPECT_TRUE(kit.StepUntil([&] { return !pvp->activeSelf(); }));

    // The PvP centre button opens the arena.
    const int32_t pvpIndex = enter->BattleType2Index(PveMapEnter::kPvp);
    ASSERT_EQ(pvpIndex, 0);
    enter->OnClickButton(PveMapEnter::kPvp);
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Pvp); }));
}

TEST(PlacedWidgets, TheMainScreenShowsTheMonthlyCardsBadgeAndTheTaskTip) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* main = UIManager::Panel<MainController>();
    ASSERT_NE(main, nullptr);
    engine::Transform* badge = main->transform()->Find("TopRight/MonthlyCardStatus");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->gameObject()->activeInHierarchy());
    ASSERT_NE(badge->gameObject()->GetComponent<MonthlyCardStatus>(), nullptr);
    // The task tip beside the task buttons shows an unfinished main task of the sample player.
    engine::Transform* taskTip = main->transform()->Find("TopLeft/TaskTips/Body");
    ASSERT_NE(taskTip, nullptr);
    EXPECT_TRUE(taskTip->gameObject()->activeInHierarchy());
    const std::string progress = taskTip->Find("Progress")->gameObject()->GetComponent<engine::Text>()->text();
    EXPECT_NE(progress.find('/'), std::string::npos) << progress;
    engine::GameObject* dot = badge->Find("TipsRed/New")->gameObject();
    const bool collectable = PlayerSystem::Instance->CanMonthlyCardReceive();
    EXPECT_TRUE(kit.StepUntil([&] { return dot->activeSelf() == collectable; })) << "collectable: " << collectable;
}

TEST(PlacedWidgets, TheRankPanelsLadderAndDungeonPagesShowTheirListsLeaders) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    for (const auto& [tab, page] :
         {std::pair{RankToggle::EndlessLader, "Pages/EndlessLadder"}, std::pair{RankToggle::Dungen, "Pages/Dungen"}}) {
        SCOPED_TRACE(page);
        UIController* panel = kit.Open(UIPanel::Rank, UIObjects{std::any(tab)});
        ASSERT_NE(panel, nullptr);
        engine::Transform* top = panel->transform()->Find(std::string(page) + "/RankTop");
        ASSERT_NE(top, nullptr);
        auto* name = top->Find("View/Name")->gameObject()->GetComponent<engine::Text>();
        // The sample server's first row of both boards.
        EXPECT_TRUE(kit.StepUntil([&] { return top->Find("View")->gameObject()->activeInHierarchy(); }));
        EXPECT_EQ(name->text(), "Amber Fox");
        UIManager::Close(UIPanel::Rank);
        kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::Rank); });
    }
}

TEST(PlacedWidgets, TheInvasionWindowBlursTheMapAndShowsItsMapInThePreview) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    ASSERT_TRUE(kit.StepUntil([&] { return pve.m_invade_map != nullptr; })) << "the sample player's invasion";
    const PveMapTouchView* touch = pve.MapTouchView();
    ASSERT_NE(touch, nullptr);
    auto* blur = touch->MapCamera()->gameObject()->GetComponent<engine::BlurEffect>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->enabled());
    engine::GameObject* lookAt = engine::GameObject::Find("MapPVEUIRoot/LookAt");
    ASSERT_NE(lookAt, nullptr) << "the client places the screens' map preview";
    ASSERT_NE(kit.Open(UIPanel::PveInvade), nullptr);
    EXPECT_TRUE(blur->enabled()) << "a window over the map blurs it";
    ASSERT_EQ(lookAt->transform()->childCount(), 1);
    EXPECT_EQ(lookAt->transform()->GetChild(0)->gameObject()->name(), "RoateRoot");
    EXPECT_TRUE(engine::GameObject::Find("MapPVEUIRoot/Camera")->GetComponent<engine::Camera>()->enabled());
    UIManager::Close(UIPanel::PveInvade);
    kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::PveInvade); });
    EXPECT_FALSE(blur->enabled()) << "the window that blurred the map clears it";
}

}  // namespace
