// The PvE mode manager's progress: the questions the screens ask, campaign and endless results,
// the tutorial's wait, crystal claims, the tap gate and the attempt counts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "modes/PveMapViews.h"
#include "protocol/battle/campaign.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

class PveProgress : public pvetest::PveFixture {};

TEST_F(PveProgress, TheLastPassedAndReachedLevelsFollowTheStarTableAndTheChapterGate) {
    // No star: level 1, and the walk goes on from there into chapter 1.
    EXPECT_EQ(pve->LastPassLevel(), 1);
    EXPECT_EQ(pve->LastReachLevel(), 101);
    EXPECT_TRUE(pve->IsReachPveLevel(101));
    EXPECT_FALSE(pve->IsReachPveLevel(102));

    // The greatest id is the last pass; past it the walk steps over the crystal and endless rows
    // and stops before chapter 2, which needs a third star and museum level 2.
    pve->PveStars = {{1021, 1}, {1014, 1}};
    EXPECT_EQ(pve->LastPassLevel(), 102);
    EXPECT_EQ(pve->LastReachLevel(), 105);
    pve->PveStars[1015] = 1;
    EXPECT_EQ(pve->LastReachLevel(), 105) << "museum level 0";
    SetMuseumLevel(2);
    EXPECT_EQ(pve->LastReachLevel(), 201);

    // A star without its row starts the campaign at level 1; a last pass the level index lacks
    // (a season level) is where the player stays. Both say so.
    base::LogCapture log;
    pve->PveStars = {{99999, 1}};
    EXPECT_EQ(pve->LastPassLevel(), 1);
    EXPECT_TRUE(log.Contains("99999 has no row"));
    pve->PveStars = {{11051, 1}};
    EXPECT_EQ(pve->LastReachLevel(), 10105);
    EXPECT_TRUE(log.Contains("level 10105 has no check point row"));

    pve->PveStars = {{1014, 1}};
    pve->PveCups = {{1016, 1}};
    EXPECT_TRUE(pve->IsPassPve(101, 4));
    EXPECT_TRUE(pve->IsPassPve(101, 2));
    EXPECT_FALSE(pve->IsPassPve(101, 3));
    EXPECT_FALSE(pve->IsPassPve(999, 1));
    EXPECT_EQ(pve->Cup(), 1);

    EXPECT_TRUE(pve->IsOpenedBigLevel(0));
    EXPECT_TRUE(pve->IsOpenedBigLevel(1));
    EXPECT_FALSE(pve->IsOpenedBigLevel(2)) << "no campaign map yet";
    pve->m_cloud_view.Set(&views);
    EXPECT_TRUE(pve->IsOpenedBigLevel(2));
    EXPECT_FALSE(pve->IsOpenedBigLevel(3));
}

TEST_F(PveProgress, CampaignResultsRaiseTheirEventsOnlyWhenTheBestDifficultyRises) {
    std::vector<int32_t> changed;
    int stars = 0;
    const auto c = pve->on_pve_changed.Subscribe([&](int32_t level) { changed.push_back(level); });
    const auto s = pve->on_star_changed.Subscribe([&] { ++stars; });
    struct Step {
        int32_t id;
        bool win;
        bool rose;
        int32_t best;
        std::vector<int32_t> changed;
        int stars;
    } steps[] = {
        {11, true, true, 1, {1}, 0},      // level 1 keeps no star
        {1011, false, false, 0, {}, 0},   // a loss makes the row, nothing more
        {1015, true, true, 3, {101}, 1},  // difficulty 3
        {1011, true, false, 3, {}, 0},    // difficulty 1 after 3: no star of its own
        {1015, true, false, 3, {}, 0},    // the same again
        {1016, true, true, 4, {101}, 0},  // the cup, without a star event
    };
    // The map stands with the endless mode's entrance placed; the entrances' view sees each refresh.
    ResManager::Config = pvetest::Campaign([](table::ConfigTables& t) {
        table::GamePlayEnterDefine& enter = t.GamePlayEnter.emplace_back();
        enter.BattleType = table::BattleType::Endless;
        enter.PveCondition = 101;
        enter.MapLocation = "Endless";
    });
    struct Entrances : PveMapEnterView {
        int refreshes = 0;
        void SetupFlow(int32_t, engine::GameObject*, bool) override { ++refreshes; }
    } entrances;
    engine::GameObject* map = engine::GameObject::Create("PveMap");
    pve->m_icon_root = map;
    pve->m_loaded_map = true;
    pve->OpenedGamePlayEnter[static_cast<int32_t>(table::BattleType::Endless)] = map;
    pve->m_enter_view.Set(&entrances);
    int enterIcons = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        changed.clear();
        stars = 0;
        const table::CheckPointDefine& row = Row(step.id);
        EXPECT_EQ(pve->UpdatePveProgress(row, step.win, 100, "r", 3, true), step.rose);
        ASSERT_NE(Progress(row.Level), nullptr);
        EXPECT_EQ(Progress(row.Level)->m_star, step.best);
        EXPECT_EQ(changed, step.changed);
        EXPECT_EQ(stars, step.stars);
        EXPECT_EQ(entrances.refreshes, ++enterIcons) << "the entrances refresh after every result";
    }
    pve->m_enter_view.Drop(&entrances);
    EXPECT_EQ(pve->PveStars, (base::OrderedMap<int64_t, int64_t>{{1015, 1}}));
    EXPECT_EQ(pve->PveCups, (base::OrderedMap<int64_t, int64_t>{{1016, 1}}));

    // A repeated win still checks the tutorial's wait.
    int ran = 0;
    pve->m_wait_level = 101;
    pve->m_wait_difficult = 1;
    pve->m_wait_action = [&] { ++ran; };
    EXPECT_FALSE(pve->UpdatePveProgress(Row(1015), true, 100, "r", 3, true));
    EXPECT_EQ(ran, 1);
}

TEST_F(PveProgress, ATutorialWaitRunsOnceWhenItsLevelIsPassed) {
    int forTwo = 0;
    pve->WaitPassPve(101, 2, [&] { ++forTwo; });
    for (int32_t id : {1014, 1015}) pve->UpdatePveProgress(Row(id), true, 0, "", 0, true);
    EXPECT_EQ(forTwo, 0) << "difficulty 2 waits for the cup difficulty";
    pve->UpdatePveProgress(Row(1016), true, 0, "", 0, true);
    EXPECT_EQ(forTwo, 1);
    pve->UpdatePveProgress(Row(1016), true, 0, "", 0, true);
    EXPECT_EQ(forTwo, 1);

    // Checked when stored; a newer wait replaces the pending one.
    int already = 0, replaced = 0, newer = 0;
    pve->WaitPassPve(101, 1, [&] { ++already; });
    EXPECT_EQ(already, 1);
    pve->WaitPassPve(102, 1, [&] { ++replaced; });
    pve->WaitPassPve(201, 1, [&] { ++newer; });
    pve->UpdatePveProgress(Row(1021), true, 0, "", 0, true);
    EXPECT_EQ(replaced, 0);
    pve->UpdatePveProgress(Row(2011), true, 0, "", 0, true);
    EXPECT_EQ(newer, 1);
}

TEST_F(PveProgress, EndlessResultsReturnTheNewlyReachedWaveRewardsAndKeepTheBestScore) {
    players->m_player->m_check_points[104] = CheckPointModel(104, 4, 300);
    std::vector<int32_t> changed;
    const auto c = pve->on_pve_changed.Subscribe([&](int32_t level) { changed.push_back(level); });

    using Sum = base::OrderedMap<int32_t, ItemModel>;
    EXPECT_EQ(pve->UpdatePveBranchProgress(Row(1041), 7, 200, "r"),
              (Sum{{5, ItemModel(5, 50)}, {1, ItemModel(1, 5)}, {201, ItemModel(201, 1)}}));
    EXPECT_EQ(Progress(104)->m_star, 7);
    EXPECT_EQ(Progress(104)->m_score, 300);
    EXPECT_EQ(changed, std::vector<int32_t>{104});
    EXPECT_EQ(items->GetItemCount(5), 0) << "shown by the caller, not credited";

    changed.clear();
    EXPECT_TRUE(pve->UpdatePveBranchProgress(Row(1041), 5, 900, "r").empty());
    EXPECT_EQ(Progress(104)->m_star, 7);
    EXPECT_EQ(Progress(104)->m_score, 900);
    EXPECT_TRUE(changed.empty());

    // Whether a wave reward is still ahead: 7 is the last rewarded wave.
    Progress(104)->m_star = 6;
    EXPECT_TRUE(pve->CanGetBranchReward(104));
    Progress(104)->m_star = 7;
    EXPECT_FALSE(pve->CanGetBranchReward(104));
    EXPECT_TRUE(pve->CanGetBranchReward(105)) << "no progress row";
    players->m_player->m_check_points[105] = CheckPointModel(105, 1, 0);
    EXPECT_FALSE(pve->CanGetBranchReward(105)) << "a level without wave rewards";
}

TEST_F(PveProgress, CrystalGradesAreClaimedOneBitEachWithTheirItems) {
    pve->PveStars = {{1011, 1}, {1014, 1}, {1015, 1}, {1021, 1}};  // 4 stars, last pass 102, reach 105
    EXPECT_TRUE(pve->CanReceiveCrystal(103)) << "grade 1 needs 3 stars";

    // Grade 2 needs 5 stars: with 4 it is refused, nothing sent or credited.
    pve->ReceiveCrystal(1031, 2);
    EXPECT_FALSE(pve->HasReceivedCrystal(1031, 2));
    EXPECT_TRUE(SentOf(175).empty());
    EXPECT_EQ(items->GetItemCount(1), 0);
    pve->PveStars[1012] = 1;  // 5 stars
    pve->ReceiveCrystal(1031, 2);
    EXPECT_EQ(pve->PveCrystal.at(1031).value, 2u);
    EXPECT_FALSE(pve->HasReceivedCrystal(1031, 1));
    EXPECT_TRUE(pve->HasReceivedCrystal(1031, 2));
    EXPECT_FALSE(pve->HasReceivedAllCrystal(1031));
    EXPECT_EQ(items->GetItemCount(1), 40) << "grade 2 is the second threshold, 5 stars";
    EXPECT_EQ(views.refreshes, 1);
    ASSERT_EQ(SentOf(175).size(), 1u);
    const SprotoType::CrystalPointObtain::request sent(std::span<const uint8_t>(SentOf(175)[0].bytes));
    EXPECT_EQ(sent.pve_id(), 1031);
    EXPECT_EQ(sent.progress(), 2);

    EXPECT_TRUE(pve->CanReceiveCrystal(103));
    pve->ReceiveCrystal(1031, 1);
    EXPECT_FALSE(pve->CanReceiveCrystal(103)) << "grade 3 needs 8 stars";
    pve->ReceiveCrystal(1031, 3);
    EXPECT_FALSE(pve->HasReceivedCrystal(1031, 3)) << "5 stars of 8";
    pve->ReceiveCrystal(1031, 1);
    EXPECT_EQ(SentOf(175).size(), 2u) << "a grade is claimed once";
    for (int32_t id : {1013, 1016, 1017}) pve->PveStars[id] = 1;  // 8 stars
    pve->ReceiveCrystal(1031, 3);
    EXPECT_TRUE(pve->HasReceivedAllCrystal(1031));
    EXPECT_EQ(items->GetItemCount(1), 120);
    EXPECT_EQ(items->GetItemCount(5), 500);

    // A grade without its reward is refused: no request, no bit.
    for (int32_t grade : {0, 4, -1, 40}) pve->ReceiveCrystal(1031, grade);
    EXPECT_EQ(SentOf(175).size(), 3u);
    EXPECT_EQ(pve->PveCrystal.at(1031).value, 7u);
    EXPECT_FALSE(pve->HasReceivedCrystal(1031, 40));
}

TEST_F(PveProgress, TheTapGateAndTheAttemptsOfEveryEndScreen) {
    bool canClick = true;
    pve->DispatchClickPve(101, canClick);
    EXPECT_TRUE(canClick) << "without handlers";
    const engine::EventToken token = pve->OnClickPve.Add([](int32_t level, bool& flag) {
        if (level == 102) flag = false;
    });
    pve->DispatchClickPve(101, canClick);
    EXPECT_TRUE(canClick);
    pve->DispatchClickPve(102, canClick);
    EXPECT_FALSE(canClick);
    EXPECT_TRUE(pve->OnClickPve.Remove(token));
    canClick = true;
    pve->DispatchClickPve(102, canClick);
    EXPECT_TRUE(canClick);

    std::vector<std::pair<int32_t, bool>> ends;
    const auto e = pve->on_pve_end.Subscribe([&](int32_t id, bool win) { ends.emplace_back(id, win); });
    pve->PveChallengeDict[1011] = 4;
    pve->DispatchPveEnd(1011, true);
    pve->DispatchPveEnd(1021, false);
    EXPECT_EQ(pve->PveChallengeDict, (base::OrderedMap<int64_t, int64_t>{{1011, 5}, {1021, 1}}));
    EXPECT_EQ(ends, (std::vector<std::pair<int32_t, bool>>{{1011, true}, {1021, false}}));
}

}  // namespace
