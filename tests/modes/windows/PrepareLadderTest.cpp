// The endless ladder's prepare screen on the panel kit among the managers it reaches: its place and
// bracket, its bracket and wave views, the top player from the ladder reply, the energy, the
// season's last minutes before a fight and the rank list made at the first tap.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "modes/CheckPointModel.h"
#include "modes/PvePanelArgs.h"
#include "modes/windows/PrepareLadderController.h"
#include "modes/windows/RankRows.h"
#include "pvp/panels/RankFixture.h"
#include "pvp/panels/RankSources.h"
#include "support/ui/RecordingPanel.h"
#include "tests/config/ConfigFixture.h"
#include "tests/modes/windows/WindowTestNames.h"

namespace {

using namespace ranktest;
using windowtest::LevelWindow;

// The ladder row 10000 (level -1) with wave rewards at 5, 10 and 20 and two texts that are not
// "wave,item,count"; ladder brackets with ids 2, 3 and 7 (a gap) and a dungeon bracket between.
std::unique_ptr<table::Config> LadderTables(int32_t usePower = 3) {
    // Every call builds a fresh set of tables, so a test may replace the fixture's set with one of
    // another cost before it opens the panel.
    return tabletest::Prepared([usePower](table::ConfigTables& t) {
        table::CheckPointDefine& ladder = t.CheckPoint.emplace_back();
        ladder.id = 10000;
        // Level -1 is the key that ties the ladder together: the page request carries it as
        // pve_level, and the player's best wave is kept under it in m_check_points.
        ladder.Level = -1;
        ladder.Difficult = 7;
        ladder.Brach_reward = {"5,1,10", "10,5,200", "7,1", "x,1,2", "20,1,50"};
        t.Common.emplace_back().EndLessUsePower = usePower;
        for (int32_t id : {1, 5, 14001, 15001}) {
            table::ItemDefine& item = t.Item.emplace_back();
            item.id = id;
            item.Icon = "icon_" + std::to_string(id);
        }
        // Four rows go in, but the one with id 5 has type 7 and belongs to a dungeon, so the
        // ladder shows three brackets: rank 1, ranks 2 to 3 and ranks 4 to 10.
        for (auto [id, type, best, worst] : {std::tuple{2, 6, 1, 1}, {3, 6, 2, 3}, {5, 7, 1, 10}, {7, 6, 4, 10}}) {
            table::EndLessRewardDefine& row = t.EndLessReward.emplace_back();
            row.id = id;
            row.Type = type;
            row.Level = -1;
            row.RankMax = best;
            row.RankMin = worst;
            // The list is read as item and count pairs, so each bracket has two items. The
            // division is in whole numbers: best rank 1 gives 100 of item 1, best rank 2 gives 50
            // and best rank 4 gives 25.
            row.Reward = {1, 100 / best, 5, 7};
        }
    });
}

// Opens the real prepare and confirmation panels on the kit, while the level window only records
// how it was opened. A test can so follow a tap on the fight button to its end and read the
// arguments without starting a battle.
class PrepareLadder : public RankKit {
protected:
    PrepareLadder()
        : RankKit([](testsupport::PanelKit& k) {
              k.Register(UIPanel::PrepareLadder, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<PrepareLadderController>();
                  PrepareLadderController::Build(root);
              });
              k.Register(UIPanel::WinTwoButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<WinTwoButtonController>();
                  WinTwoButtonController::Build(root);
              });
              k.Register(UIPanel::Pve, PanelRootKind::AutoSorted,
                         [](engine::UINode& root) { root.Add<LevelWindow>(); });
          }) {
        ResManager::Config = LadderTables();
        // Item 9 is the energy; 10 covers the cost of 3, so a fight is refused only where a test
        // lowers the count.
        items->SetItemCount(9, 10);
        // The season ends a day ahead, far outside the last two minutes, so no confirmation
        // appears unless a test moves the end closer.
        SetSeasonEnd(6, GameTime::GameSystemTime() + 86'400);
    }
    PrepareLadderController* Open() {
        kit.Open(UIPanel::PrepareLadder);
        kit.Step();
        return Panel();
    }
    PrepareLadderController* Panel() const {
        return UIManager::Instance->GetUI<PrepareLadderController>(UIPanel::PrepareLadder);
    }
    LevelWindow* Level() const { return UIManager::Instance->GetUI<LevelWindow>(UIPanel::Pve); }
    // Counts direct children by their own active flag. A closed parent does not change the result,
    // so the count also holds after the panel was closed.
    int ShownChildren(const std::string& path) {
        engine::Transform* parent = kit.Find(path)->transform();
        int n = 0;
        for (int32_t i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    // The second argument is the wave. It must be set before the panel opens, because the wave
    // list is placed at the opening.
    void SetBestWave(int32_t wave) { players->m_player->m_check_points[-1] = CheckPointModel(-1, wave, 0); }
};

TEST_F(PrepareLadder, OpeningAsksForTheLaddersFirstPageAndShowsAnUnrankedPlayer) {
    base::LogCapture log;
    // Rank 0 stands for a player without a place. The best bracket starts at rank 1, so no bracket
    // can match it.
    pve->EndLessOwnRank = 0;
    Open();
    ASSERT_EQ(Sent(156).size(), 1u);
    EXPECT_NE(Sent(156)[0].find("pve_level:-1;page:1;page_count:20;"), std::string::npos) << Sent(156)[0];
    EXPECT_EQ(kit.TextOf("PrepareLadder/Window/SelfRank"), "Not played");
    EXPECT_TRUE(kit.IsActive("PrepareLadder/Window/TextNone"));
    EXPECT_EQ(ShownChildren("PrepareLadder/Window/SelfReward"), 0) << "no bracket for rank 0";
    EXPECT_TRUE(kit.IsActive("PrepareLadder/Window/Energy"));
    EXPECT_EQ(kit.TextOf("PrepareLadder/Window/Energy/Cost"), "Costs 3");
    // The log numbers the texts from 1 and lists them before they are parsed, so the unreadable
    // fourth one appears here too.
    EXPECT_TRUE(log.Contains("reward 1 5,1,10"));
    EXPECT_TRUE(log.Contains("reward 4 x,1,2"));
}

// The brackets are walked in table order (ids 2, 3, 7); the two texts that are not three integers
// are skipped; a second opening builds nothing again.
TEST_F(PrepareLadder, TheBracketAndWaveViewsAreBuiltOnceFromTheRowsThereAre) {
    base::LogCapture log;
    Open();
    EXPECT_EQ(ShownChildren("PrepareLadder/Window/Brackets"), 3);
    EXPECT_EQ(ShownChildren("PrepareLadder/Window/Waves/Viewport/Content"), 3);
    EXPECT_TRUE(log.Contains("\"7,1\" is not wave,item,count"));
    EXPECT_TRUE(log.Contains("\"x,1,2\" is not wave,item,count"));
    std::vector<int32_t> waves;
    for (const auto& [wave, icon] : Panel()->EndLessRewardDic) waves.push_back(wave);
    EXPECT_EQ(waves, (std::vector<int32_t>{5, 10, 20}));
    // Opening again must find the views of the first time; built twice, the counts below would be
    // 6 instead of 3.
    kit.Close(UIPanel::PrepareLadder);
    Open();
    EXPECT_EQ(ShownChildren("PrepareLadder/Window/Brackets"), 3);
    EXPECT_EQ(ShownChildren("PrepareLadder/Window/Waves/Viewport/Content"), 3);
    EXPECT_EQ(Sent(156).size(), 2u) << "every opening asks for page 1";
}

TEST_F(PrepareLadder, TheWaveListSnapsToTheGreatestWaveReachedOrTheFirst) {
    struct Case {
        int32_t best;
        int32_t shown;
        std::vector<bool> reached;  // waves 5, 10, 20
    };
    // Best 12 passes 5 and 10 but not 20, so the list stands at 10. Best 3 passes none and falls
    // back to the first view with nothing marked as reached. Best 20 equals the last wave, and an
    // equal wave counts as reached.
    for (Case c : {Case{12, 10, {true, true, false}}, {3, 5, {false, false, false}}, {20, 20, {true, true, true}}}) {
        SetBestWave(c.best);
        PrepareLadderController* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->SelfWaveNum(), c.best);
        // Snapped: the content moved back by the wave view's place in it (the views stand apart).
        EndLessRankRewardIcon* target = panel->EndLessRewardDic.at(c.shown);
        EXPECT_NEAR(panel->contentPanel->anchoredPosition().x, -target->transform()->localPosition().x, 0.5f)
            << "best " << c.best;
        size_t k = 0;
        for (const auto& [wave, icon] : panel->EndLessRewardDic)
            EXPECT_EQ(icon->Obj_Reach->gameObject()->activeSelf(), c.reached[k++]) << "wave " << wave;
        kit.Close(UIPanel::PrepareLadder);
    }
}

TEST_F(PrepareLadder, ALadderReplyRefreshesThePlaceTheBracketAndTheTopPlayerEvenWhileClosed) {
    Open();
    kit.Close(UIPanel::PrepareLadder);
    auto rows = BranchRows(1, 3);
    // The last argument is the player's own rank. Rank 2 lies in the bracket of ranks 2 to 3,
    // whose reward list has two items.
    BranchReply(-1, rows, 3, 1, 2);
    EXPECT_EQ(kit.TextOf("PrepareLadder/Window/SelfRank"), "2");
    EXPECT_FALSE(kit.IsActive("PrepareLadder/Window/TextNone"));
    EXPECT_EQ(kit.TextOf("PrepareLadder/Window/Top/Name"), "P1");
    EXPECT_EQ(ShownChildren("PrepareLadder/Window/SelfReward"), 2) << "the 2-3 bracket's two items";
    // A new season empties the ladder; its next reply has nobody on top.
    S::NoticeBranchSeasonUpdate::request push;
    push.type(6);
    push.update_season(4);
    push.end_time(GameTime::GameSystemTime() + 3'600);
    pve->SCNoticeBranchSeasonUpdate(push);
    // An empty page with own rank 0 has to wipe what the earlier reply drew: the name, the rank
    // and the bracket's items.
    BranchReply(-1, {}, 0, 1, 0);
    EXPECT_EQ(kit.TextOf("PrepareLadder/Window/Top/Name"), "");
    EXPECT_EQ(kit.TextOf("PrepareLadder/Window/SelfRank"), "Not played");
    EXPECT_EQ(ShownChildren("PrepareLadder/Window/SelfReward"), 0);
}

TEST_F(PrepareLadder, TheFightAsksForConfirmationInTheSeasonsLastTwoMinutes) {
    struct Case {
        int64_t left;
        const char* info;  // "" opens the level window at once
    };
    // The minutes are rounded down, not towards zero: 119 and 60 seconds give 1, 59 gives 0 and 30
    // seconds past the end give -1. At exactly 120 seconds the confirmation is no longer asked
    // for.
    for (Case c : {Case{119, "1 min left"}, {60, "1 min left"}, {59, "0 min left"}, {-30, "-1 min left"}, {120, ""}}) {
        SetSeasonEnd(6, GameTime::GameSystemTime() + c.left);
        Open();
        // The recorder keeps its openings across the cases, so each case compares with the count
        // before its own tap.
        const size_t before = Level()->opens.size();
        ASSERT_TRUE(kit.Click("PrepareLadder/Window/ButtonFight"));
        kit.Step();
        if (*c.info) {
            ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton)) << c.left;
            EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), c.info);
            EXPECT_EQ(Level()->opens.size(), before);
            ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
            kit.Step();
        }
        ASSERT_EQ(Level()->opens.size(), before + 1) << c.left;
        const auto level = testsupport::OpenedArgs<PveArgs>(Level()->opens.back());
        EXPECT_EQ(level.type, table::BattleType::EndlessLadder);
        // The level window gets the id of the ladder's check point row, not its level -1.
        EXPECT_EQ(level.checkPoint, 10000);
        kit.Close(UIPanel::Pve);
        kit.Close(UIPanel::PrepareLadder);
    }
}

TEST_F(PrepareLadder, TooLittleEnergyTipsAndOpensNothing) {
    // One short of the cost of 3. The season end is a day away, so the tip is the only answer to
    // the tap.
    items->SetItemCount(9, 2);
    Open();
    ASSERT_TRUE(kit.Click("PrepareLadder/Window/ButtonFight"));
    kit.Step();
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"No energy"}));
    EXPECT_TRUE(Level()->opens.empty());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
}

TEST_F(PrepareLadder, AFreeFightHidesTheEnergyCost) {
    ResManager::Config = LadderTables(0);
    // With a cost of 0, even an empty energy count must not block the fight.
    items->SetItemCount(9, 0);
    Open();
    EXPECT_FALSE(kit.IsActive("PrepareLadder/Window/Energy"));
    ASSERT_TRUE(kit.Click("PrepareLadder/Window/ButtonFight"));
    kit.Step();
    EXPECT_EQ(Level()->opens.size(), 1u);
}

TEST_F(PrepareLadder, TheRankListIsMadeAtTheFirstTapAndAsksForPageOneAtEach) {
    Open();
    EXPECT_FALSE(kit.IsActive("PrepareLadder/RankGo"));
    // The list's source does not exist before the first tap on a rank button.
    EXPECT_EQ(Panel()->rankEndlessSourceMrg, nullptr);
    ASSERT_TRUE(kit.Click("PrepareLadder/Window/RankButton1"));
    EXPECT_TRUE(kit.IsActive("PrepareLadder/RankGo"));
    ASSERT_NE(Panel()->rankEndlessSourceMrg, nullptr);
    RankEndlessSourceMrg* source = Panel()->rankEndlessSourceMrg.get();
    // One request came from the opening and one from this tap.
    EXPECT_EQ(Sent(156).size(), 2u);
    BranchReply(-1, {}, 0);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("PrepareLadder/RankGo/NoRecords"));
    BranchReply(-1, BranchRows(1, 4), 4);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("PrepareLadder/RankGo/NoRecords"));
    ASSERT_TRUE(kit.Click("PrepareLadder/RankGo/ButtonClose"));
    // The second button leads to the same list. The source must be the same object as before,
    // while page 1 is asked for a third time.
    ASSERT_TRUE(kit.Click("PrepareLadder/Window/RankButton2"));
    EXPECT_EQ(Panel()->rankEndlessSourceMrg.get(), source) << "kept for the panel's life";
    EXPECT_EQ(Sent(156).size(), 3u);
}

}  // namespace
