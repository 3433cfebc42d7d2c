// The task manager on a loaded player: progress by type (set types never go down, counting types
// resend, values cut at Number), trigger groups, the client-first claim, daily points and stages,
// the jump to a task's screen, and what it does with ids the tables lack. Requests are read as
// the network manager's recording sink received them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/TaskFixture.h"
#include "modes/PveSystem.h"
#include "player/PlayerSystem.h"
#include "services/ChannelSdks.h"
#include "tests/commerce/CommerceTestNames.h"

namespace tasktest {
namespace {

using commercetest::Strings;

// Player records with task groups or daily counters are loaded and then moved by game events or
// direct points, and the checks compare the task models' values with the exact text and order of
// the requests sent. Loading sends progress requests of its own, so a test calls Clear before the
// step whose requests it wants to see. The rune and star tests change the player's data first and
// raise the event after, because the manager recounts from that data. Expected values rest on the
// Type and Number of the fixture's task rows, so a changed row can move several tests.
class TaskSystemTest : public TaskFixture {};

TEST_F(TaskSystemTest, AFinishedTaskIgnoresPointsAndASetTypeNeverGoesDown) {
    // The nested lists read as a group id, then pairs of a task id and its recorded value.
    Load(WithGroups({{30, {{kGetRune, 0}, {kShare, 0}}}}));
    Clear();
    // A reference into the live player, so the later erase is seen by the next recount.
    auto& info = Player().m_rune_info;
    info[kRed] = RuneItemInfo(kRed, 2, 0, 0, table::RuneType::Red);
    info[kGreen] = RuneItemInfo(kGreen, 1, 0, 0, table::RuneType::Green);
    runes->EventRuneChange.Raise();
    // Two runes at levels 2 and 1 give 2: entries are counted, levels are not summed.
    EXPECT_EQ(Texts(122), Strings{Update(30, kGetRune, 2)});

    // A rune given away: the count drops, the progress does not.
    info.erase(kGreen);
    Clear();
    // The recount now finds 1, below the held 2, so neither the value nor the server is touched.
    runes->EventRuneChange.Raise();
    EXPECT_TRUE(Sent(122).empty());
    EXPECT_EQ(TaskOf(30, kGetRune)->m_value, 2);

    // A single point takes the share task from 0 to 1, which finishes it; finished but unclaimed,
    // it turns the flag below on.
    tasks->AddPoint(TaskType::ShareGame, 1);
    ASSERT_TRUE(TaskOf(30, kShare)->m_finished);
    EXPECT_TRUE(tasks->m_has_unreceived);
    Clear();
    tasks->AddPoint(TaskType::ShareGame, 1);
    EXPECT_TRUE(Sent(122).empty()) << "a finished task takes no more points";
    EXPECT_EQ(TaskOf(30, kShare)->m_value, 1);
}

TEST_F(TaskSystemTest, TheLoadResendsOnlyTheCountingTypesAndAValuePastNumberFinishesAtNumber) {
    int finished = 0;
    // Loaded at 3 stars of 10 with no stars held: the set type stays; the counting types resend.
    Load(WithGroups({{30, {{kStars, 3}, {kSilver, 1}, {kRobot, 0}, {kSweep, 2}, {kShare, 0}, {kEnergy, 1}}}}));
    // The group lists the robot task before the sweep task, yet sweep is sent first. Zero values
    // are resent too, and the star task sends nothing although it was loaded with 3.
    EXPECT_EQ(Texts(122), (Strings{Update(30, kSilver, 1), Update(30, kSweep, 2), Update(30, kRobot, 0),
                                   Update(30, kShare, 0), Update(30, kEnergy, 1)}))
        << "33, 36, 35, 37, 38 in the order of the recount";
    EXPECT_EQ(TaskOf(30, kStars)->m_value, 3);

    // Hooked up after the load, so it counts just what the points below finish.
    TaskOf(30, kEnergy)->on_finished.Add([&] { ++finished; });
    Clear();
    // 1 + 5 = 6 is cut to 2 before the request is made, so the server never sees the 6.
    tasks->AddPoint(TaskType::GetFreeEnergy, 5);
    EXPECT_EQ(TaskOf(30, kEnergy)->m_value, 2);
    EXPECT_TRUE(TaskOf(30, kEnergy)->m_finished);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Texts(122), Strings{Update(30, kEnergy, 2)}) << "sent once, already at Number";
    // The row names a game-services achievement: its progress is reported with every change.
    tasks->AddPoint(TaskType::ShareGame, 1);
    EXPECT_EQ(trace.Lines().back(), "PlayGames.ReportProgress(gpg_share, 1.000000)");
}

TEST_F(TaskSystemTest, OnlyAStarTotalEqualToTheTriggerAddsItsGroupAndNewGroupsWaitForTheirTrigger) {
    Load(WithGroups({}));
    int changed = 0;
    tasks->TaskGroupChanged.Add([&] { ++changed; });
    pve->PveStars[1011] = 1;
    // The first dispatch sees a total of 1. The two stars added next share one dispatch, so the
    // total goes from 1 to 3 and is never seen as 2.
    pve->DispatchStarChanged();
    pve->PveStars[1012] = 1;
    pve->PveStars[1013] = 1;
    pve->DispatchStarChanged();
    EXPECT_TRUE(GroupIds().empty()) << "3 stars stepped over the trigger at 2";
    EXPECT_EQ(changed, 0);

    // Dropping one star brings the total back to exactly 2, which is what adds group 20.
    pve->PveStars.erase(1013);
    Clear();
    pve->DispatchStarChanged();
    EXPECT_EQ(GroupIds(), std::vector<int32_t>{20});
    EXPECT_EQ(changed, 1);
    // Two stars are held, but the new task stays at 0 until a later star event.
    EXPECT_EQ(TaskOf(20, kStars)->m_value, 0) << "not evaluated at once";
    EXPECT_TRUE(Sent(122).empty());
    pve->DispatchStarChanged();
    EXPECT_EQ(changed, 1) << "a group the player holds is not added again";

    pve->on_pve_fist_changed.Raise(104);
    pve->on_pve_fist_changed.Raise(105);
    // Two raises add one group: 21 appears once, and the change count goes from 1 to 2.
    EXPECT_EQ(GroupIds(), (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(changed, 2);
}

TEST_F(TaskSystemTest, ClaimingAGroupsLastTaskUnlocksTheFollowingGroupsAndSendsTheirProgressBeforeAnyReply) {
    // Group 10 holds one task, already at its Number, so claiming it empties the group. Group 12
    // is held in advance to show that a following group the player has is not made afresh.
    auto record = WithGroups({{10, {{kShare, 1}}}, {12, {{kSweep, 4}}}});
    // One rune in the record gives group 11's rune task something to count as soon as it is made.
    AddRune(*record, kRed, 1);
    Load(record);
    ASSERT_TRUE(TaskOf(10, kShare)->m_finished) << "finished from the record";
    int changed = 0;
    tasks->TaskGroupChanged.Add([&] { ++changed; });
    base::LogCapture log;
    Clear();
    // No reply is fed in during this test, so the changes checked below come from the claim call
    // itself.
    tasks->GetReward(*TaskOf(10, kShare));

    SprotoType::TaskReceive::request claim;
    claim.group_id(10);
    claim.task_id(kShare);
    ASSERT_GE(sink.sent.size(), 1u);
    // The claim has to be the first request; the progress of the new group comes after it.
    EXPECT_EQ(sink.sent[0].tag, 123);
    EXPECT_EQ(sink.sent[0].text, claim.ToString());
    // Group 11 is made (the held 12 is kept as it was, 98 has no row) and brought up to date; the
    // counting types resend their values.
    EXPECT_EQ(GroupIds(), (std::vector<int32_t>{12, 11}));
    // Group 11's rune task moves from 0 to 1 and is sent first. Then the counting types follow
    // across both groups: sweep at its unchanged 4, energy at 0.
    EXPECT_EQ(Texts(122), (Strings{Update(11, kGetRune, 1), Update(12, kSweep, 4), Update(11, kEnergy, 0)}));
    EXPECT_EQ(TaskOf(12, kSweep)->m_value, 4);
    EXPECT_TRUE(log.Contains("task group 98 follows 10 without its row: not added"));
    EXPECT_EQ(changed, 1);
    // Group 10 is gone and no task left is finished, so the flag drops.
    EXPECT_FALSE(tasks->m_has_unreceived);
}

TEST_F(TaskSystemTest, DailyPointsGoToTheLastTaskOfTheTypeAndAlwaysReachTheServer) {
    auto record = Record();
    auto& personal = record->mutable_personal();
    // Each tuple is id, type and recorded count. Tasks 1 and 2 share type 4 so that the choice
    // between them shows.
    for (auto [id, type, value] : {std::tuple{1, 4, 0}, {2, 4, 0}, {3, 8, 5}}) {
        auto task = std::make_shared<SprotoType::player::DailyTaskCache>();
        task->id(id);
        task->type(type);
        task->value(value);
        personal.mutable_daily_task_cache().insert_or_assign(id, task);
    }
    // Having the progress entry in the record is what creates the stages, even with a progress of
    // 0.
    personal.mutable_daily_task_progress().progress(0);
    personal.mutable_daily_task_progress().task_reward_id(1);
    Load(record);
    EXPECT_EQ(Player().DailyTaskReachNumber, 1) << "a count of 5 above its Number of 1 counts once";
    EXPECT_EQ(tasks->DailyTaskStatusDic.at(1), TaskSystem::DailyTaskStatus::Reach);
    EXPECT_TRUE(tasks->CheckUnGetReward());
    int changed = 0;
    tasks->DailyTaskChanged.Add([&] { ++changed; });

    Clear();
    // No daily task has type 16, so no counter moves, but the request still goes out with the 3
    // points.
    tasks->AddDailyTaskPoint(EnumDailyTaskType::KillEnemy, 3);
    SprotoType::UpdateDailyTask::request missing;
    missing.task_type(16);
    missing.value(3);
    EXPECT_EQ(Texts(144), Strings{missing.ToString()});
    EXPECT_EQ(tasks->DailyTaskProcessDic.at(1) + tasks->DailyTaskProcessDic.at(2), 0);

    // The 2 points go to task 2 alone. It reaches its Number, the reached count goes from 1 to 2,
    // and stage 2 opens.
    tasks->AddDailyTaskPoint(EnumDailyTaskType::JoinPveBattle, 2);
    EXPECT_EQ(tasks->DailyTaskProcessDic.at(1), 0);
    EXPECT_EQ(tasks->DailyTaskProcessDic.at(2), 2) << "only the last of the type";
    EXPECT_EQ(Player().DailyTaskReachNumber, 2);
    EXPECT_EQ(tasks->DailyTaskStatusDic.at(2), TaskSystem::DailyTaskStatus::Reach) << "the recount opened stage 2";
    EXPECT_EQ(tasks->DailyTaskStatusDic.at(3), TaskSystem::DailyTaskStatus::UnReach);
    // One raise per call, including the call that moved no task.
    EXPECT_EQ(changed, 2);

    // A stage's reply: code 1 grants the stage's row; another code changes nothing.
    const int32_t coins = items->GetItemCount(kCoin);
    SprotoType::DrawDailyTaskReward::response reply;
    reply.code(0);
    reply.progress(1);
    tasks->SCDailyTaskRewadBack(reply);
    EXPECT_EQ(tasks->DailyTaskStatusDic.at(1), TaskSystem::DailyTaskStatus::Reach);
    reply.code(1);
    tasks->SCDailyTaskRewadBack(reply);
    EXPECT_EQ(tasks->DailyTaskStatusDic.at(1), TaskSystem::DailyTaskStatus::Get);
    EXPECT_EQ(items->GetItemCount(kCoin), coins + 50);
    base::LogCapture log;
    // The reply still carries code 1, so it is the stage number 4 that is turned down: an error is
    // logged and no coins are added.
    reply.progress(4);
    tasks->SCDailyTaskRewadBack(reply);
    EXPECT_TRUE(log.Contains("服务器下发的进度错误：4"));
    EXPECT_EQ(items->GetItemCount(kCoin), coins + 50);
}

TEST_F(TaskSystemTest, WithoutDailyProgressThereAreNoStagesAndAStageRowThatIsMissingGrantsNothing) {
    Load(Record());
    EXPECT_TRUE(tasks->DailyTaskStatusDic.empty());
    EXPECT_FALSE(tasks->CheckUnGetReward());
    EXPECT_FALSE(tasks->HasDailyRewardGet);

    // Set after the load, so that the reward lookup meets an id the table lacks.
    Player().DailyTaskRewardId = 77;
    const int32_t coins = items->GetItemCount(kCoin);
    base::LogCapture log;
    SprotoType::DrawDailyTaskReward::response reply;
    reply.code(1);
    reply.progress(2);
    tasks->SCDailyTaskRewadBack(reply);
    // The status map was empty before; the reply itself makes the entry, and marks it taken
    // although nothing is granted.
    EXPECT_EQ(tasks->DailyTaskStatusDic.at(2), TaskSystem::DailyTaskStatus::Get);
    EXPECT_TRUE(log.Contains("daily stage 2: no reward row 77, nothing granted"));
    EXPECT_EQ(items->GetItemCount(kCoin), coins);
}

TEST_F(TaskSystemTest, ARuneEventMovesItsTypesInItsOwnOrder) {
    // The group lists them the other way round: the order of the 122s is the trigger's.
    Load(WithGroups({{30, {{kRunesUsed, 0}, {kGoldToLv, 0}, {kGoldRunes, 0}, {kRuneToLv, 0}, {kGetRune, 0}}}}));
    // Two plain and two golden runes. The golden ones give a count of 2 and a highest level of 3,
    // and the green one is the single rune in use.
    auto& info = Player().m_rune_info;
    info[kRed] = RuneItemInfo(kRed, 2, 0, 0, table::RuneType::Red);
    info[kGreen] = RuneItemInfo(kGreen, 1, 1, 0, table::RuneType::Green);
    info[kGoldLow] = RuneItemInfo(kGoldLow, 1, 0, 0, table::RuneType::Golden);
    info[kGold] = RuneItemInfo(kGold, 3, 0, 0, table::RuneType::Golden);
    Clear();
    runes->EventRuneChange.Raise();
    EXPECT_EQ(Texts(122), (Strings{Update(30, kGetRune, 2), Update(30, kRuneToLv, 1), Update(30, kGoldRunes, 2),
                                   Update(30, kGoldToLv, 3), Update(30, kRunesUsed, 1)}));
}

TEST_F(TaskSystemTest, IdsWithoutRowsAndSumsPastTheRangeAreHeld) {
    // No golden rune at level 2: type 40 sets nothing (not even 0).
    auto record = WithGroups({{30, {{kNoRow, 50}, {kGoldToLv, 0}, {kSilver, 3}}}});
    // Level 1 is below the level 2 that the golden level task starts from.
    AddRune(*record, kGoldLow, 1);
    Load(record);
    EXPECT_FALSE(TaskOf(30, kNoRow)->m_finished);
    EXPECT_EQ(TaskOf(30, kGoldToLv)->m_value, 0);
    // The silver sum is held at the 32-bit maximum, then at Number (5), finished.
    Clear();
    // 3 + INT32_MAX does not fit in 32 bits; a wrapped sum would be negative and leave the task
    // unfinished.
    tasks->AddPoint(TaskType::MuseumCollectSilver, INT32_MAX);
    EXPECT_EQ(TaskOf(30, kSilver)->m_value, 5);
    EXPECT_TRUE(TaskOf(30, kSilver)->m_finished);
    // This searches for the id's digits anywhere in the text, so the id must not occur inside
    // another number that is sent.
    for (const auto& s : Sent(122)) EXPECT_EQ(s.text.find(std::to_string(kNoRow)), std::string::npos) << s.text;
    EXPECT_EQ(TaskOf(30, kNoRow)->m_value, 50);

    TaskModel* loose = TaskOf(30, kNoRow);
    // The shift needs a 64-bit operand, as 1 << 40 is undefined for a 32-bit int.
    loose->AddValue(int64_t{1} << 40);
    EXPECT_EQ(loose->m_value, 50) << "a task without a row neither moves nor finishes";
}

TEST(TaskModelTest, AddValueHoldsAtTheThirtyTwoBitMaximum) {
    // One row whose Number is the 32-bit maximum, so the range limit and the finish fall on the
    // same value.
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        auto& row = t.Task.emplace_back();
        row.id = 1;
        row.Type = 33;
        row.Number = INT32_MAX;
    });
    SprotoType::player::TaskGroup record;
    record.group_id(1);
    auto task = std::make_shared<SprotoType::player::Task>();
    task->task_id(1);
    task->value(INT32_MAX - 10);
    record.mutable_tasks().insert_or_assign(1, task);
    TaskGroupModel group(record, *config);
    // The true sum is 2 * INT32_MAX - 10. It is held at INT32_MAX, which equals Number and so
    // finishes the task.
    group.Task(1)->AddValue(INT32_MAX);
    EXPECT_EQ(group.Task(1)->m_value, INT32_MAX);
    EXPECT_TRUE(group.Task(1)->m_finished);
    EXPECT_TRUE(group.m_finished());
    // The result tells whether the group is empty afterwards, not whether a task was removed.
    EXPECT_TRUE(group.RemoveTask(1));
    EXPECT_TRUE(group.RemoveTask(1)) << "absent: the group is still empty";
}

// The main screen's Facebook panel as the social block registers it.
struct FBView : SocialBlockView {
    int shown = 0;
    void UpdateFBShow() override { ++shown; }
};

TEST_F(TaskSystemTest, JumpViewLeavesForTheTasksScreenOrStays) {
    // The tables are replaced before Load, so the player and the manager are set up on these rows.
    ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
        t.Common.emplace_back();
        // The rows differ just in id, JumpId and JumpPara, the fields that decide the jump.
        auto task = [&](int32_t id, int32_t jump, std::string para = "") {
            auto& row = t.Task.emplace_back();
            row.id = id;
            row.Type = 37;
            row.Number = 1;
            row.JumpId = jump;
            row.JumpPara = std::move(para);
        };
        task(1, 0);
        task(2, 15);
        task(3, 13);
        task(4, 1, "105,x");
        task(5, 3);
        task(6, 1, "105,2");
        // Shares id 1 with a task row above; JumpView's second argument decides which table is
        // read.
        auto& daily = t.DailyTask.emplace_back();
        daily.id = 1;
        daily.JumpId = 14;
        // The checkpoint that "105,2" leads to: level 105 at difficulty 2.
        auto& point = t.CheckPoint.emplace_back();
        point.id = 1052;
        point.Level = 105;
        point.Difficult = 2;
    });
    Load(Record());
    FBView view;
    base::LogCapture log;
    EXPECT_EQ(tasks->JumpView(1, true), std::nullopt);
    // Must run before the next jump, since the log keeps its lines and that jump writes this
    // message.
    EXPECT_FALSE(log.Contains("没有注册Controller")) << "JumpId 0 does not close the task screen";
    EXPECT_EQ(tasks->JumpView(2, true), std::nullopt);
    EXPECT_TRUE(log.Contains("没有注册Controller: Task")) << "closed first, then nothing";
    EXPECT_EQ(tasks->JumpView(3, true), std::nullopt) << "no view registered: nothing";
    players->m_socialViews.Set(UIPanel::Main, &view);
    tasks->JumpView(3, true);
    EXPECT_EQ(view.shown, 1);
    // The view is a local object registered by pointer, so it is taken out again once its call has
    // been counted.
    players->m_socialViews.Set(UIPanel::Main, nullptr);
    EXPECT_EQ(tasks->JumpView(4, true), std::nullopt);
    EXPECT_TRUE(log.Contains("task 4: JumpPara \"105,x\" is not a level and a difficulty"));
    EXPECT_EQ(tasks->JumpView(5, true), UIPanel::Tech);
    EXPECT_EQ(tasks->JumpView(6, true), UIPanel::PvePrepare);
    EXPECT_EQ(tasks->JumpView(1, false), UIPanel::WinBuyEnergy) << "a daily task's row";
}

}  // namespace
}  // namespace tasktest
