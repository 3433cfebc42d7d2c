// The daily zones window on a whole client booted against the local test server with the sample
// player (zone 1 open, played once, grade 1 won three times): the window fills from the loaded
// list, a finger opens the zone and plays its first grade (171, then the level window with the
// zone's battle), sweeps it (223, the result window spending the play's energy, the play counted in
// the stored record) and sweeps a grade never won (refused: nothing shown).
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <tuple>

#include "config/XTable.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/windows/DailyEventController.h"
#include "modes/windows/DailyModeA.h"
#include "modes/windows/SweepWindow.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "support/screens/ScreenKit.h"

namespace {

namespace S = SprotoType;
using testsupport::ScreenKit;

constexpr const char* kTab = "UIRoot/UIpanel/DailyEvent/Window/Tabs/Tab";
const std::string kGrades = std::string(kTab) + "/Detail/DailyModeA/Section4/Rows";

DailyEventController* DailyEventWindow() {
    return UIManager::Instance->GetUI<DailyEventController>(UIPanel::DailyEvent);
}

S::player::DailyInstanceZone Stored(ScreenKit& kit) {
    const auto player = kit.game().PlayerOf(AccountSystem::Instance->m_user_id);
    EXPECT_TRUE(player && player->personal());
    return S::player::DailyInstanceZone(player->personal()->daily_instance_zones().at(1)->encode());
}

TEST(DailyEventServer, TheWindowFillsFromTheLoadedListAndPlaysAndSweepsAZone) {
    ScreenKit kit;
    // The window's own tutorial would cover it.
    Setting::CloseGuide = true;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance;
    ASSERT_NE(zones, nullptr);
    const int32_t total = zones->GetDailyTotalTimes(1);

    kit.Open(UIPanel::DailyEvent);
    DailyEventController* window = DailyEventWindow();
    ASSERT_NE(window, nullptr);
    DailyEventToggle* tab = window->Tab(0);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->dailyData.id, 1);
    EXPECT_FALSE(tab->close) << "check point 1013 is passed";
    EXPECT_EQ(tab->PlayTimesText1->text(), "1/" + std::to_string(total));
    EXPECT_TRUE(zones->IsUnlockSweep) << "no zone gates sweeping";

    ASSERT_TRUE(kit.Click(std::string(kTab) + "/Button"));
    ASSERT_TRUE(tab->DetailGo->activeSelf());
    ASSERT_NE(kit.Find(kGrades + "/Grade"), nullptr);
    auto* first = kit.Find(kGrades + "/Grade")->GetComponent<DailyModeAGrade>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dailyDef->Grade, 1);
    EXPECT_EQ(first->PlayEnergyText->text(), "5");
    EXPECT_TRUE(first->SweepButton->gameObject()->activeSelf()) << "won three times";

    // Play: the selection, then the level window with the zone's battle.
    ASSERT_TRUE(kit.Click(kGrades + "/Grade/ButtonPlay"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton)) << "no unfinished battle to offer";
    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Pve); }));
    const auto selects = kit.RequestsOf(S::SelectDailyInstanceZone::Tag);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_NE(selects[0].text.find("instance_zone_id:1;"), std::string::npos) << selects[0].text;
    ASSERT_NE(zones->CurDailyData(), nullptr);
    EXPECT_EQ(zones->CurDailyData()->DailyZoneId, 1);
    EXPECT_EQ(zones->CurDailyData()->Grade, 1);
    UIManager::Close(UIPanel::Pve);
    kit.Step();

    // Sweep: the result window spends the energy of the play it stands for.
    ItemSystem& items = *ItemSystem::Instance;
    const int32_t energy = items.GetItemCount(ItemId::Energy);
    ASSERT_GE(energy, 5);
    ASSERT_TRUE(kit.Click(kGrades + "/Grade/ButtonSweep"));
    ASSERT_TRUE(kit.StepUntil([&] { return window->SweepWindow->gameObject()->activeSelf(); }));
    EXPECT_EQ(kit.RequestsOf(S::InstanceZoneSweep::Tag).size(), 1u);
    EXPECT_EQ(items.GetItemCount(ItemId::Energy), energy - 5);
    const S::player::DailyInstanceZone stored = Stored(kit);
    EXPECT_EQ(std::tuple(stored.achieve_count(), stored.win_count()), std::tuple(2, 4));
    ASSERT_TRUE(kit.StepUntil([&] { return !window->SweepWindow->Revealing(); }));
    window->SweepWindow->OnClickClose();

    // A grade never won: the server refuses and nothing is shown.
    DailyModeAGrade* second =
        kit.Find(kGrades)->transform()->GetChild(1)->gameObject()->GetComponent<DailyModeAGrade>();
    ASSERT_EQ(second->dailyDef->Grade, 2);
    second->OnclickSweep();
    ASSERT_TRUE(kit.StepUntilAnswered(S::InstanceZoneSweep::Tag, 2));
    kit.Step(5, 0.05);
    EXPECT_FALSE(window->SweepWindow->gameObject()->activeSelf());
    EXPECT_EQ(Stored(kit).achieve_count(), 2);
}

// The main screen's daily button opens the window.
TEST(DailyEventServer, TheMainScreensDailyButtonOpensTheWindow) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    engine::GameObject* grid = engine::GameObject::Create("Grid");
    engine::UINode node(grid);
    DailyEventButton::Build(node);
    ASSERT_NE(grid->transform()->Find(DailyEventButton::kName), nullptr);
    grid->transform()->Find(DailyEventButton::kName)->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::DailyEvent));
    engine::Object::DestroyImmediate(grid);
}

}  // namespace
