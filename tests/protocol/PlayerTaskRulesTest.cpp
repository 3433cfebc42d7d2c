// Achievements, tasks and the battle pass.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "protocol/player/TaskRules.h"

namespace {

using namespace protocol::player;
using sp = SprotoType::player;

// The first achievement adds its points up, 5 + 3 = 8, while the crystal one stays at 50 when a
// smaller 20 arrives.
TEST(PlayerTaskRules, AchievementPoints) {
    sp::Ach pass;
    pass.ach_id(kAchPassPve);
    AddAchievementPoints(pass, 5);
    AddAchievementPoints(pass, 3);
    EXPECT_EQ(pass.point(), 8);
    sp::Ach crystal;
    crystal.ach_id(kAchCollectCrystal);
    AddAchievementPoints(crystal, 50);
    AddAchievementPoints(crystal, 20);
    EXPECT_EQ(crystal.point(), 50);
    // A claim needs a level above get_level and enough points: with get_level 1, level 3 passes at
    // 50 of 50 and fails at 50 of 51.
    crystal.get_level(1);
    EXPECT_TRUE(AchievementClaimable(crystal, 3, 50));
    EXPECT_FALSE(AchievementClaimable(crystal, 3, 51));
    // Once level 3 is taken, even a need of 0 points does not open it again.
    crystal.get_level(3);
    EXPECT_FALSE(AchievementClaimable(crystal, 3, 0));
}

TEST(PlayerTaskRules, GroupTaskHoldsAtMostItsTarget) {
    sp::Task task;
    AddTaskValue(task, 4, 10);
    EXPECT_FALSE(TaskFinished(task.value(), 10));
    // 4 + 9 would be 13, but the value is cut to the target 10, and reaching the target already
    // counts as finished.
    AddTaskValue(task, 9, 10);
    EXPECT_EQ(task.value(), 10);
    EXPECT_TRUE(TaskFinished(task.value(), 10));
}

TEST(PlayerTaskRules, ClaimingTheLastTaskOpensTheFollowingGroups) {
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
    // Gives the groups that follow a finished one, as pairs of a group id and its task ids; any
    // group but 1 has none.
    AfterGroups after = [](int64_t id) -> std::vector<std::pair<int64_t, std::vector<int64_t>>> {
        if (id == 1) {
            return {{2, {21, 22}}, {3, {31}}};
        }
        return {};
    };
    // A claimed task leaves its group, and while task 12 remains nothing opens.
    EXPECT_TRUE(ClaimGroupTask(p, 1, 11, after).empty());
    EXPECT_EQ(p.task_groups().at(1)->tasks().size(), 1u);
    // This claim empties group 1, so the group goes, groups 2 and 3 are entered with their tasks
    // at value 0, and their ids come back.
    EXPECT_EQ(ClaimGroupTask(p, 1, 12, after), (std::vector<int64_t>{2, 3}));
    EXPECT_FALSE(p.task_groups().contains(1));
    EXPECT_EQ(p.task_groups().at(2)->ToString(), "{group_id:2;21,{task_id:21;value:0;};22,{task_id:22;value:0;};}");
    EXPECT_TRUE(ClaimGroupTask(p, 9, 1, after).empty());  // no such group
}

TEST(PlayerTaskRules, BattlePassClaims) {
    sp::BattlePass pass;
    pass.token_expire_time(1000);
    // Claims are two bits, 1 for free and 2 for paid. A claim adds its bit: a free one turns 2
    // into 3, and repeating it at 3 changes nothing.
    struct Claim {
        bool free;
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
    EXPECT_TRUE(FreeClaimable(pass, 1, 100, 100));
    EXPECT_FALSE(FreeClaimable(pass, 1, 99, 100));
    EXPECT_TRUE(PaidClaimable(pass, 1, 100, 100, 999));
    EXPECT_FALSE(PaidClaimable(pass, 1, 100, 100, 1000));  // at the expiry: no paid claims
    // Takes only the free reward, so the checks below show that the paid one stays open on its
    // own.
    ClaimFree(pass, 1);
    pass.token_expire_time(500);
    EXPECT_FALSE(PaidClaimable(pass, 1, 100, 100, 800));
    pass.token_expire_time(2000);  // a purchase moves it past the clock
    EXPECT_TRUE(PaidClaimable(pass, 1, 100, 100, 800));
    EXPECT_FALSE(FreeClaimable(pass, 1, 100, 100));

    // The score is paid when the value crosses the target: 4 to 5 reaches 5, 5 to 6 started there,
    // and 1 to 3 falls short.
    EXPECT_EQ(PassTaskScore(4, 5, 5, 30), 30);
    EXPECT_EQ(PassTaskScore(5, 6, 5, 30), 0);  // only the first time
    EXPECT_EQ(PassTaskScore(1, 3, 5, 30), 0);
}

TEST(PlayerTaskRules, ActivityDataIsCarriedUnchanged) {
    auto data = player_fixture::MakeFull<sp::ActivityData>(3);
    ASSERT_EQ(data.act_type().size(), 2u);
    sp::ActivityData decoded(data.encode());
    EXPECT_EQ(decoded.ToString(), data.ToString());
    // An emptied map is not written, so the reader finds the field absent.
    data.mutable_act_type().clear();
    EXPECT_FALSE(sp::ActivityData(data.encode()).HasAct_type());
}

}  // namespace
