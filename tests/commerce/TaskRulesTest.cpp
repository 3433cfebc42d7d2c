// Achievements, tasks, task counters, daily tasks and their reward boxes, the battle pass.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "commerce/TaskRules.h"
#include "tests/commerce/CommerceTestNames.h"
#include "tests/config/ConfigFixture.h"
#include "tests/protocol/PlayerFixture.h"

namespace {

using namespace commerce;
using commercetest::sp;

TEST(TaskRules, AchievementPoints) {
    sp::Ach pass;
    pass.ach_id(kAchPassPve);
    // The rule depends on the achievement id: this one sums its points, 5 + 3 = 8, while the
    // crystal one keeps the highest amount seen, so 20 after 50 changes nothing and returns false.
    AddAchievementPoints(pass, 5);
    AddAchievementPoints(pass, 3);
    EXPECT_EQ(pass.point(), 8);
    sp::Ach crystal;
    crystal.ach_id(kAchCollectCrystal);
    EXPECT_TRUE(AddAchievementPoints(crystal, 50));
    EXPECT_FALSE(AddAchievementPoints(crystal, 20));
    EXPECT_FALSE(AddAchievementPoints(crystal, 50)) << "not above: unchanged";
    EXPECT_EQ(crystal.point(), 50);
    sp::Ach other;
    other.ach_id(3);
    EXPECT_FALSE(AddAchievementPoints(other, 7));
    EXPECT_EQ(other.point(), 0) << "a type without a rule takes nothing";
    // With level 1 of 3 taken, 50 points meet a condition of 50 but not 51. At level 3 nothing is
    // left to claim, even with a condition of 0.
    crystal.get_level(1);
    EXPECT_TRUE(AchievementClaimable(crystal, 3, 50));
    EXPECT_FALSE(AchievementClaimable(crystal, 3, 51));
    crystal.get_level(3);
    EXPECT_FALSE(AchievementClaimable(crystal, 3, 0));
}

TEST(TaskRules, GroupTaskHoldsAtMostItsTarget) {
    sp::Task task;
    AddTaskValue(task, 4, 10);
    EXPECT_FALSE(TaskFinished(task.value(), 10));
    // 4 + 9 would be 13; the value stops at the target of 10, which already counts as finished.
    AddTaskValue(task, 9, 10);
    EXPECT_EQ(task.value(), 10);
    EXPECT_TRUE(TaskFinished(task.value(), 10));
}

TEST(TaskRules, ClaimingTheLastTaskOpensTheFollowingGroups) {
    sp::Personal p;
    auto group = std::make_shared<sp::TaskGroup>();
    group->group_id(1);
    for (int64_t id : {11, 12}) {
        auto t = std::make_shared<sp::Task>();
        t->task_id(id);
        t->value(5);
        group->mutable_tasks()[id] = t;
    }
    p.mutable_task_groups()[1] = group;
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        struct Group {
            int32_t id;
            std::vector<int32_t> after, tasks;
        };
        // Group 1 leads to 2 and 3, which have no followers of their own, so the chain ends after
        // one step.
        for (const Group& g : {Group{1, {2, 3}, {11, 12}}, Group{2, {}, {21, 22}}, Group{3, {}, {31}}}) {
            table::TaskGroupDefine& row = t.TaskGroup.emplace_back();
            row.id = g.id;
            row.AfterGroup = g.after;
            row.Tasks = g.tasks;
        }
    });
    ASSERT_NE(config, nullptr);
    // Claiming removes the task from its group. Task 12 is still there, so no group opens and the
    // result is empty.
    EXPECT_TRUE(ClaimGroupTask(p, 1, 11, *config).empty());
    EXPECT_EQ(p.task_groups().at(1)->tasks().size(), 1u);
    // The last claim empties group 1, which is then removed, and its followers are added in
    // AfterGroup order with their tasks at value 0. The returned ids name the groups just opened.
    EXPECT_EQ(ClaimGroupTask(p, 1, 12, *config), (std::vector<int64_t>{2, 3}));
    EXPECT_FALSE(p.task_groups().contains(1));
    EXPECT_EQ(p.task_groups().at(2)->ToString(), "{group_id:2;21,{task_id:21;value:0;};22,{task_id:22;value:0;};}");
    EXPECT_EQ(p.task_groups().at(3)->tasks().size(), 1u);
    EXPECT_TRUE(ClaimGroupTask(p, 9, 1, *config).empty());  // no such group
}

TEST(TaskRules, TaskCountersAndDailyTasks) {
    sp::Personal p;
    // Type 5 is there as a bystander: the two reads below must pick their own type out of several.
    for (auto [type, value] : {std::pair{13, 40}, {26, 7}, {5, 99}}) {
        auto c = std::make_shared<sp::TaskCache>();
        c->type(type);
        c->value(value);
        p.mutable_task_cache()[type] = c;
    }
    EXPECT_EQ(TaskCacheValue(p, kTaskTypeWinPvp), 40);
    EXPECT_EQ(TaskCacheValue(p, kTaskTypeFortifiedTime), 7);
    // A player with no counter map reads as 0.
    EXPECT_EQ(TaskCacheValue(sp::Personal{}, kTaskTypeWinPvp), 0);

    for (auto [id, value] : {std::pair{1, 3}, {2, 1}, {3, 10}}) {
        auto t = std::make_shared<sp::DailyTaskCache>();
        t->id(id);
        t->value(value);
        p.mutable_daily_task_cache()[id] = t;
    }
    // Must exist before LoadDailyTasks runs, or the message about the repeated task would not be
    // captured.
    base::LogCapture log;
    base::OrderedMap<int64_t, int64_t> held;
    // Task 2 is held at 0 while the record says 1, so the two sources can be told apart; the held
    // value wins.
    held[2] = 0;
    auto tasks = LoadDailyTasks(p, held);
    EXPECT_TRUE(log.Contains("服务器下发每日任务重复"));
    EXPECT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks.at(2), 0);  // the held one is not loaded again
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        for (auto [id, number] : {std::pair{1, 3}, {2, 1}, {3, 20}}) {
            table::DailyTaskDefine& row = t.DailyTask.emplace_back();
            row.id = id;
            row.Number = number;
        }
    });
    ASSERT_NE(config, nullptr);
    // Task 1 counts with 3 of 3, task 3 has 10 of 20, and task 2 stays at the held 0 of 1. Had the
    // record's value replaced it, the result would be 2.
    EXPECT_EQ(FinishedDailyTasks(tasks, *config), 1);
}

TEST(TaskRules, DailyRewardBoxes) {
    using S = DailyBoxStatus;
    table::CommonDefine common;
    // Finished tasks needed for each box: a count of 4 reaches the first two boxes but not the
    // third.
    common.DailyTaskReward = {2, 4, 6};
    struct Case {
        // Progress is a bit mask of the boxes taken, with bits 1, 2 and 4 in order. A set bit
        // means Get whatever the finished count; for a clear bit the count decides. So 5 = 1 + 4
        // takes boxes one and three, and 9 = 8 + 1 takes the first.
        int64_t progress, finished;
        std::array<S, 3> boxes;
    } cases[] = {
        {0, 0, {S::UnReach, S::UnReach, S::UnReach}}, {0, 4, {S::Reach, S::Reach, S::UnReach}},
        {5, 4, {S::Get, S::Reach, S::Get}},  // bits 1 and 4; the second box by the finished count
        {5, 0, {S::Get, S::UnReach, S::Get}},         {7, 6, {S::Get, S::Get, S::Get}},
        {9, 6, {S::Get, S::Reach, S::Reach}},  // 8 or more: logged, read by the same bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyBoxes(c.progress, c.finished, common), c.boxes) << c.progress << "/" << c.finished;
    }
}

TEST(TaskRules, BattlePassClaims) {
    sp::BattlePass pass;
    pass.token_expire_time(1000);
    struct Claim {
        bool free;
        // The claim value combines two bits, 1 for the free reward and 2 for the paid one, so 3
        // means both. Claiming what is already claimed leaves 3 as it is.
        int64_t before, after;
    } claims[] = {{true, 0, 1}, {true, 2, 3}, {false, 0, 2}, {false, 1, 3}, {true, 3, 3}, {false, 3, 3}};
    for (const auto& c : claims) {
        auto pos = std::make_shared<sp::BattlePass::Position>();
        pos->id(4);
        pos->type(c.before);
        pass.mutable_reward_position()[4] = pos;
        if (c.before == 0) {
            pass.mutable_reward_position().erase(4);  // no entry: nothing claimed
        }
        c.free ? ClaimFree(pass, 4) : ClaimPaid(pass, 4);
        EXPECT_EQ(PositionClaims(pass, 4), c.after) << c.free << " from " << c.before;
    }

    pass.mutable_reward_position().clear();
    // The score comes before the score needed, and reaching it exactly is enough. The paid check
    // also takes the clock, which must be below token_expire_time.
    EXPECT_TRUE(FreeClaimable(pass, 1, 100, 100));
    EXPECT_FALSE(FreeClaimable(pass, 1, 99, 100));
    EXPECT_TRUE(PaidClaimable(pass, 1, 100, 100, 999));
    EXPECT_FALSE(PaidClaimable(pass, 1, 100, 100, 1000));  // at the expiry: no paid claims
    // Position 1 now holds the free claim, which leaves its paid reward open. That one follows the
    // expiry alone: closed at clock 800 with expiry 500, open again with 2000.
    ClaimFree(pass, 1);
    pass.token_expire_time(500);
    EXPECT_FALSE(PaidClaimable(pass, 1, 100, 100, 800));
    pass.token_expire_time(2000);  // a purchase moves it past the clock
    EXPECT_TRUE(PaidClaimable(pass, 1, 100, 100, 800));
    EXPECT_FALSE(FreeClaimable(pass, 1, 100, 100));

    // The score is paid when progress crosses the target of 5: from 4 to 5 gives 30, from 5 to 6
    // was already past it, and from 1 to 3 has not reached it.
    EXPECT_EQ(PassTaskScore(4, 5, 5, 30), 30);
    EXPECT_EQ(PassTaskScore(5, 6, 5, 30), 0);  // only the first time
    EXPECT_EQ(PassTaskScore(1, 3, 5, 30), 0);
}

TEST(TaskRules, ActivityDataIsCarriedUnchanged) {
    auto data = player_fixture::MakeFull<sp::ActivityData>(3);
    ASSERT_EQ(data.act_type().size(), 2u);
    // Text is compared after an encode and decode, so a field lost on the way would show. An
    // emptied act_type map is then read back as absent, not as present and empty.
    sp::ActivityData decoded(data.encode());
    EXPECT_EQ(decoded.ToString(), data.ToString());
    data.mutable_act_type().clear();
    EXPECT_FALSE(sp::ActivityData(data.encode()).HasAct_type());
}

}  // namespace
