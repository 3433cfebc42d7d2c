// The achievement records (points by type, claims by level, their requests) and the battle pass's
// task points, on a loaded player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskFixture.h"

namespace tasktest {
namespace {

// Starts each test from a loaded player whose record already holds achievement 2 with 4 points and
// none for achievement 1, so both the existing and the missing record are covered. The on_changed
// listener notes each announced type in call order, duplicates included.
class AchievementTest : public TaskFixture {
protected:
    AchievementTest() {
        auto record = Record();
        auto ach = std::make_shared<SprotoType::player::Ach>();
        ach->ach_id(2);
        ach->point(4);
        record->mutable_personal().mutable_achs().insert_or_assign(2, ach);
        Load(record);
        // Added after Load, so the list holds only what the test itself causes.
        achievements->on_changed.Add([this](AchType type) { changes.push_back(type); });
    }
    std::vector<AchType> changes;
};

TEST_F(AchievementTest, GetKeepsANewEmptyRecordAndPointsFollowTheirTypesRule) {
    ASSERT_FALSE(Player().m_achs.contains(1));
    // Get on a missing type creates the record and stores it in the player. The test keeps the
    // same shared object, so the 12 points checked later through this pointer show that AddPoint
    // changed it in place.
    auto pass = achievements->Get(AchType::PassPve);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->point(), 0);
    EXPECT_EQ(pass->get_level(), 0);
    EXPECT_EQ(Player().m_achs.at(1), pass) << "kept";

    // The two types count differently. CollectCrystal takes the value as a total and keeps the
    // highest: 4 and 3 leave the loaded 4, 9 replaces it. PassPve adds up: 6 + 6 = 12.
    achievements->AddPoint(AchType::CollectCrystal, 4);
    achievements->AddPoint(AchType::CollectCrystal, 3);
    EXPECT_TRUE(changes.empty()) << "not above 4: nothing";
    achievements->AddPoint(AchType::CollectCrystal, 9);
    achievements->AddPoint(AchType::PassPve, 6);
    achievements->AddPoint(AchType::PassPve, 6);
    // A type with the value 3 announces no change, so the list below ends with the two PassPve
    // entries.
    achievements->AddPoint(static_cast<AchType>(3), 6);
    EXPECT_EQ(changes, (std::vector<AchType>{AchType::CollectCrystal, AchType::PassPve, AchType::PassPve}));
    EXPECT_EQ(achievements->Get(AchType::CollectCrystal)->point(), 9);
    EXPECT_EQ(pass->point(), 12);

    // The texts below must match exactly one request each, so messages from the steps above must
    // not be counted.
    Clear();
    // The update carries the whole total, 12, and not the last step of 6. The claim carries level
    // 0, the one reached so far, and not the level asked for.
    achievements->CSAchUpdate(AchType::PassPve);
    achievements->CSAchReceive(AchType::CollectCrystal);
    SprotoType::AchUpdate::request update;
    update.ach_id(1);
    update.point(12);
    SprotoType::AchReceive::request receive;
    receive.ach_id(2);
    receive.get_level(0);
    EXPECT_EQ(Texts(118), std::vector<std::string>{update.ToString()});
    EXPECT_EQ(Texts(119), std::vector<std::string>{receive.ToString()});
}

TEST_F(AchievementTest, ALevelIsClaimedWithItsPointsOnceAndNeverPastTheLast) {
    base::LogCapture log;
    achievements->AddPoint(AchType::PassPve, 9);
    achievements->Receive(AchType::PassPve);
    EXPECT_TRUE(log.Contains("点数不足")) << "level 1 needs 10";
    EXPECT_EQ(achievements->Get(AchType::PassPve)->get_level(), 0);

    const int32_t coins = items->GetItemCount(kCoin);
    // 9 + 1 gives exactly 10, so reaching the threshold is enough to claim.
    achievements->AddPoint(AchType::PassPve, 1);
    achievements->Receive(AchType::PassPve);
    EXPECT_EQ(achievements->Get(AchType::PassPve)->get_level(), 1);
    EXPECT_EQ(items->GetItemCount(kCoin), coins + 100);

    // The crystal record (4 points) reaches its single level at 5.
    achievements->AddPoint(AchType::CollectCrystal, 5);
    const int32_t crystals = items->GetItemCount(1);
    achievements->Receive(AchType::CollectCrystal);
    EXPECT_EQ(items->GetItemCount(1), crystals + 9);
    log.Clear();
    changes.clear();
    // Points far beyond the last level still do not open another one. AddPoint may announce its
    // own change, so the list is emptied again before the claim that must stay silent.
    achievements->AddPoint(AchType::CollectCrystal, 500);
    changes.clear();
    achievements->Receive(AchType::CollectCrystal);
    EXPECT_TRUE(log.Contains("已经领取"));
    EXPECT_EQ(items->GetItemCount(1), crystals + 9);
    EXPECT_TRUE(changes.empty());
}

class BattlePassTest : public TaskFixture {
protected:
    BattlePassTest() {
        Load(Record());
        pass = BattlePassSystem::Instance;
    }
    // Puts a task with only its id set into the pool and returns the pool's own object, so a test
    // can watch its value change.
    static std::shared_ptr<SprotoType::player::Task> Entry(sproto::RecordMap<int64_t, SprotoType::player::Task>& pool,
                                                           int64_t id) {
        auto task = std::make_shared<SprotoType::player::Task>();
        task->task_id(id);
        pool.insert_or_assign(id, task);
        return task;
    }
    BattlePassSystem* pass = nullptr;
};

TEST_F(BattlePassTest, PointsMoveTheLastDailyEntryOfTheTypeAndTheCurrentRoundsChallenges) {
    pass->AddDailyTaskPoint(EnumBattlePassDailyTask::UpgradeTower, 1);  // no record: nothing
    auto record = std::make_shared<SprotoType::player::BattlePass>();
    // Round 2 makes challenge entry 2 the one that counts; entry 1 has the same kind of task in
    // another round.
    record->challenge_task_round(2);
    auto first = Entry(record->mutable_daily_task_pool(), 1);
    auto second = Entry(record->mutable_daily_task_pool(), 2);
    auto weapon = Entry(record->mutable_daily_task_pool(), 3);
    auto lastRound = Entry(record->mutable_challenge_task_pool(), 1);
    auto thisRound = Entry(record->mutable_challenge_task_pool(), 2);
    auto pvp = Entry(record->mutable_challenge_task_pool(), 3);
    pass->m_battle_pass = record;
    Clear();

    // Daily entries 1 and 2 are both of this type, and only the later one takes the 2 points.
    pass->AddDailyTaskPoint(EnumBattlePassDailyTask::UpgradeTower, 2);
    pass->AddDailyTaskPoint(EnumBattlePassDailyTask::UpgradeRune, 5);  // no entry of the type
    pass->AddChallengeTaskPoint(EnumChallengeTask::WeaponUp, 3);
    EXPECT_EQ(first->value(), 0);
    EXPECT_EQ(second->value(), 2);
    EXPECT_EQ(weapon->value(), 0);
    EXPECT_EQ(lastRound->value(), 0) << "another round";
    EXPECT_EQ(thisRound->value(), 3);
    EXPECT_EQ(pvp->value(), 0);
    EXPECT_TRUE(Sent().empty()) << "client first, no message";
}

}  // namespace
}  // namespace tasktest
