// The climbing tower's prepare screen on a 30-floor tower built in code: the cells an opening
// makes for new, middle, finished and past-the-top records, the templates by list index, the
// fight checks and what the level window is opened with, a placeholder tap, the reset countdown
// and the big rewards.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelTemplates.h"
#include "engine/Transform.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PvePanelArgs.h"
#include "modes/windows/PrepareClimbController.h"
#include "support/ui/RecordingPanel.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;

// The last real floor. The cell list runs from two ids below floor 1 to at most two above this
// one, so a finished tower has ids -1 to 32.
constexpr int32_t kFloors = 30;

// Floors 1 to 30 each giving item 5 (floor count) and item 8 (10); floors 10 and 20 are big
// rewards. A fight costs 6 energy, 3 attempts a day.
std::unique_ptr<table::Config> ClimbTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        table::CommonDefine& common = t.Common.emplace_back();
        common.ClimbingTowerUsePower = 6;
        common.ClimbingTowerMaxCount = 3;
        for (int32_t id = 1; id <= kFloors; ++id) {
            table::ClimbingTowerDefine& row = t.ClimbingTower.emplace_back();
            row.id = id;
            // A flat list of item id and count pairs. Floor 7 gives 7 of item 5 and 10 of item 8,
            // which is why an unfinished tower shows two reward cells.
            row.Reward = {5, id, 8, 10};
            // The condition groups as (id % 10 == 0 && id < kFloors) ? 1 : 0. Floor 30 divides by
            // ten but is left out, so the rewards list has two rows, 20 and 10.
            row.BigReward = id % 10 == 0 && id < kFloors ? 1 : 0;
        }
        t.Item.emplace_back().id = 5;
        t.Item.emplace_back().id = 8;
        // Item 9 is the energy the fights are checked against: the tests set its count to 0 for
        // the "No energy" tip and to 6 for a fight that goes through.
        t.Item.emplace_back().id = 9;
    });
}

using ClimbLevelWindow = testsupport::RecordingPanel;

class PrepareClimb : public pvetest::PveFixture {
protected:
    // The level window is swapped for a recording panel, so a fight that gets through leaves its
    // arguments in opens and no real window is built.
    PrepareClimb()
        : PveFixture([](testsupport::PanelKit& k) {
              PanelTemplates::Register<PrepareClimbController>();
              k.Register(UIPanel::Pve, PanelRootKind::AutoSorted,
                         [](engine::UINode& root) { root.Add<ClimbLevelWindow>(); });
          }) {
        ResManager::Config = ClimbTables();
        // Each refusal has its own text, so the recorded tips tell which check stopped a fight and
        // in what order.
        kit.SetTexts({{"UI_Dungeons_Tips1", "Passed"},
                      {"UI_Dungeons_Tips2", "Too high"},
                      {"UI_Dungeons_Tips3", "No attempts"},
                      {"UI_LiverNotEnough", "No energy"},
                      {"UI_Climb_Checkpoint", "Floor {0}"}});
        zones = kit.root()->AddComponent<DailyInstanceZoneSystem>();
        // Well above the cost of 6, so a test that doesn't lower it can't be refused for lack of
        // energy.
        items->SetItemCount(9, 100);
    }

    // Opens the panel on a fresh record: passed is the highest floor beaten, count the attempts
    // left. The record is in place before the panel opens because the cells are made from it.
    // Tests that call this again close the earlier panel first and run a frame.
    PrepareClimbController* Open(int64_t passed, int64_t count) {
        pve->ClimbingTower = std::make_shared<S::player::ClimbingTower>();
        pve->ClimbingTower->id(passed);
        pve->ClimbingTower->count(count);
        UIManager::Open(UIPanel::PrepareClimb);
        kit.Step();
        return UIManager::Instance->GetUI<PrepareClimbController>(UIPanel::PrepareClimb);
    }
    ClimbLevelWindow* Window() { return UIManager::Instance->GetUI<ClimbLevelWindow>(UIPanel::Pve); }
    // The level window may not exist before a first fight; that counts as no openings.
    size_t Opens() {
        ClimbLevelWindow* w = Window();
        return w ? w->opens.size() : 0;
    }
    static std::vector<int32_t> Ids(const PrepareClimbController& panel) {
        std::vector<int32_t> ids;
        for (const auto& cell : panel.levelList) ids.push_back(cell->id);
        return ids;
    }
    // Both ends are included: Range(-1, 8) has ten ids.
    static std::vector<int32_t> Range(int32_t from, int32_t to) {
        std::vector<int32_t> ids;
        for (int32_t i = from; i <= to; ++i) ids.push_back(i);
        return ids;
    }
    // Reads the object's own flag and not its parents'. Null counts as hidden, so a true result
    // also proves that the object is there.
    static bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    // The item cells active under the panel's reward template's parent.
    static int32_t RewardCells(ItemIcon* model) {
        engine::Transform* parent = model->transform()->parent();
        int32_t shown = 0;
        for (int32_t i = 0; i < parent->childCount(); ++i) shown += parent->GetChild(i)->gameObject()->activeSelf();
        return shown;
    }

    DailyInstanceZoneSystem* zones = nullptr;
};

TEST_F(PrepareClimb, AnOpeningMakesTheCellsSelectionAndFightableRangeOfTheRecord) {
    struct Case {
        int64_t passed;
        int32_t lastId, selected;
        int32_t fightableTo;
        int32_t rewardCells;
    };
    // A record past the top shows as the finished tower.
    for (const Case& c :
         {Case{0, 8, 1, 1, 2}, Case{12, 20, 13, 13, 2}, Case{kFloors, 32, 30, 30, 0}, Case{35, 32, 30, 30, 0}}) {
        PrepareClimbController* panel = Open(c.passed, 2);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Ids(*panel), Range(-1, c.lastId)) << c.passed;
        ASSERT_NE(panel->curData, nullptr) << c.passed;
        EXPECT_EQ(panel->curData->id, c.selected) << c.passed;
        EXPECT_EQ(panel->climbingTowerId, c.selected) << c.passed;
        for (const auto& cell : panel->levelList) {
            EXPECT_EQ(cell->selected, cell->id == c.selected) << c.passed << " " << cell->id;
            // The placeholder ids -1 and 0 count as fightable here too, since the flag is a plain
            // upper bound. What stops a fight on them is tested separately.
            EXPECT_EQ(cell->canFight, cell->id <= c.fightableTo) << c.passed << " " << cell->id;
            // Ids start at -1, so floor 13 sits at index 14. The tests below pick cells by this
            // offset.
            EXPECT_EQ(cell->idx, cell->id + 1);
            EXPECT_EQ(cell->last, cell->id == kFloors);
        }
        EXPECT_EQ(RewardCells(panel->ItemTemplate.get()), c.rewardCells) << c.passed;
        EXPECT_EQ(Shown(panel->PassedGo.get()), c.rewardCells == 0) << c.passed;
        EXPECT_EQ(Shown(panel->UnPassGo.get()), c.rewardCells != 0) << c.passed;
        // The selected floor is among the shown rows.
        EXPECT_NE(panel->loopListView->GetShownItemByItemIndex(panel->curData->idx), nullptr) << c.passed;
        UIManager::Close(panel);
        kit.Step();
    }
}

TEST_F(PrepareClimb, CellsTakeTheirTemplateByIndexAndTheTopFloorItsDecoration) {
    PrepareClimbController* panel = Open(0, 2);
    ASSERT_NE(panel, nullptr);
    // The first two and last two positions are placeholders. Between them four templates repeat
    // from index 2: index 6 is (6 - 2) % 4 = 0, CloneA again.
    const std::vector<std::string> expected = {"Placeholder", "Placeholder",  "CloneA", "CloneB_left",
                                               "CloneC",      "CloneB_right", "CloneA", "CloneB_left",
                                               "Placeholder", "Placeholder"};
    ASSERT_EQ(panel->levelList.size(), expected.size());
    for (int32_t i = 0; i < static_cast<int32_t>(expected.size()); ++i) {
        engine::ListItem* item = panel->OnGetItemByIndex(panel->loopListView.get(), i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->ItemPrefabName, expected[static_cast<size_t>(i)]) << i;
        auto* cell = item->gameObject()->GetComponent<ClimbingTowerLevel>();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->LevelNameText->text(), std::to_string(i - 1));
    }
    // One below the first index and one past the last of the ten cells; both give null.
    EXPECT_EQ(panel->OnGetItemByIndex(panel->loopListView.get(), -1), nullptr);
    EXPECT_EQ(panel->OnGetItemByIndex(panel->loopListView.get(), 10), nullptr);

    UIManager::Close(panel);
    kit.Step();
    panel = Open(kFloors, 2);
    // Floor 30 is at index 31. With the whole tower passed it is at once the top, the selected and
    // a passed floor, so one cell shows all three marks.
    engine::ListItem* top = panel->OnGetItemByIndex(panel->loopListView.get(), kFloors + 1);
    auto* cell = top->gameObject()->GetComponent<ClimbingTowerLevel>();
    EXPECT_TRUE(Shown(cell->FinalGo.get()));
    EXPECT_FALSE(Shown(cell->LineGo.get()));
    EXPECT_TRUE(Shown(cell->SelectedGo.get()));
    EXPECT_TRUE(Shown(cell->PassGo.get()));

    // A tap moves the selection; the old cell drops its mark on the next frame.
    engine::ListItem* below = panel->OnGetItemByIndex(panel->loopListView.get(), kFloors);
    auto* lower = below->gameObject()->GetComponent<ClimbingTowerLevel>();
    lower->CellButton->onClick.Invoke();
    kit.Step();
    EXPECT_EQ(panel->climbingTowerId, kFloors - 1);
    EXPECT_TRUE(Shown(lower->SelectedGo.get()));
    EXPECT_FALSE(Shown(cell->SelectedGo.get()));
}

TEST_F(PrepareClimb, TheFightChecksAttemptsThenReachThenEnergyAndOpensTheLevelWindow) {
    // Attempts first, even on an unreachable floor.
    PrepareClimbController* panel = Open(12, 0);
    ASSERT_NE(panel, nullptr);
    panel->OnSelect(panel->levelList[16]);  // floor 15
    panel->OnClickFight();
    EXPECT_EQ(RedTips(), std::vector<std::string>{"No attempts"});
    EXPECT_EQ(Opens(), 0u);

    // A passed floor opens with no attempts and no energy.
    items->SetItemCount(9, 0);
    panel->OnSelect(panel->levelList[6]);  // floor 5
    // This click adds the "Passed" tip seen in the full list at the end; the fight click after it
    // opens the window without a tip.
    panel->OnClickPassed();
    panel->OnClickFight();
    ASSERT_EQ(Opens(), 1u);
    const auto args = testsupport::OpenedArgs<PveArgs>(Window()->opens[0]);
    EXPECT_EQ(args.type, table::BattleType::ClimbingTower);
    EXPECT_EQ(args.climbLevel, 5);
    UIManager::Close(Window());
    UIManager::Close(panel);
    kit.Step();

    panel = Open(12, 1);
    // The earlier window was closed, and the count is read again here so the later check holds
    // whether or not its record is still there.
    const size_t before = Opens();
    // Energy is still 0 from above, so "Too high" here shows that reach is checked before energy.
    panel->OnSelect(panel->levelList[16]);
    panel->OnClickFight();
    panel->OnSelect(panel->levelList[14]);  // floor 13, no energy
    panel->OnClickFight();
    // Exactly the cost of one fight, so having just enough must pass.
    items->SetItemCount(9, 6);
    panel->OnClickFight();
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"No attempts", "Passed", "Too high", "No energy"}));
    ASSERT_EQ(Opens(), before + 1);
    EXPECT_EQ(testsupport::OpenedArgs<PveArgs>(Window()->opens.back()).climbLevel, 13);
}

TEST_F(PrepareClimb, APlaceholderTapThenAFightOpensNothing) {
    // Two attempts and 100 energy are on hand, so neither shortage can be what stops the fight.
    PrepareClimbController* panel = Open(0, 2);
    ASSERT_NE(panel, nullptr);
    // Ids -1 and 0; the last two cells take the placeholder template but hold floors 7 and 8.
    for (size_t placeholder : {size_t{0}, size_t{1}}) {
        panel->OnSelect(panel->levelList[placeholder]);
        EXPECT_EQ(panel->curData->id, 1) << "the details stay on the last real floor";
        panel->OnClickFight();
    }
    EXPECT_EQ(Opens(), 0u);
}

TEST_F(PrepareClimb, TheCountsTheResetTimeAndTheBigRewards) {
    PrepareClimbController* panel = Open(10, 2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PlayCntText->text(), "2/3");
    EXPECT_FLOAT_EQ(panel->PlayCntSlider->value(), 2.f / 3.f);
    EXPECT_TRUE(Shown(panel->EnergyGo.get()));

    const int32_t now = GameTime::GameSystemTime();
    // A reset five seconds past counts toward the next day: 86400 - 5 = 86395. A reset due right
    // now stays at 0. The first element names std::pair so that the others can be bare braces.
    for (auto [offset, shown] : {std::pair{0, 0}, {-5, 86395}, {3725, 3725}}) {
        zones->DailyResetTs = now + offset;
        kit.Step();
        EXPECT_EQ(panel->ResetTimeText->text(), Common::TimeShow(shown)) << offset;
    }

    // The highest floor comes first. A record of 10 marks floor 10 as received, so the comparison
    // includes the record itself, while floor 20 is still open.
    panel->OnclickRewards();
    ASSERT_EQ(panel->Rewards->rewardsList.size(), 2u);
    EXPECT_EQ(panel->Rewards->rewardsList[0]->LevelText->text(), "Floor 20");
    EXPECT_FALSE(Shown(panel->Rewards->rewardsList[0]->Geted.get()));
    EXPECT_EQ(panel->Rewards->rewardsList[1]->LevelText->text(), "Floor 10");
    EXPECT_TRUE(Shown(panel->Rewards->rewardsList[1]->Geted.get()));
    EXPECT_EQ(RewardCells(panel->Rewards->rewardsList[1]->ItemTemplate.get()), 2);
    // A second opening replaces the rows.
    panel->OnclickRewards();
    EXPECT_EQ(panel->Rewards->rewardsList.size(), 2u);
}

}  // namespace
