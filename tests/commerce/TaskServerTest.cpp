// The task manager against the local test server's answers, on a whole client booted to Finished
// with the sample player: a task finished by an event is reported and claimed, the reply's items
// are credited and its chest opens on the chest screen, a reload shows what the server kept, and
// a daily stage is claimed once.
#include <gtest/gtest.h>

#include <string>

#include "commerce/AchievementSystem.h"
#include "commerce/TaskSystem.h"
#include "core/ui/UIManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/tasks.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

constexpr int32_t kSampleGroup = 3;  // the sample player's group of tasks 6 and 7
constexpr int32_t kShareTask = 6;    // ShareGame, Number 1; its claim answers 100 coins and chest 501
constexpr int32_t kEnergyTask = 7;   // GetFreeEnergy, Number 2
constexpr int32_t kCoinItem = 5;

TaskModel* SampleTask(int32_t group, int32_t task) {
    const auto& groups = PlayerSystem::Instance->m_player->m_task_groups;
    auto it = groups.find(group);
    return it == groups.end() ? nullptr : it->second->Task(task);
}

TEST(TaskServerTest, AnEventFinishesATaskTheClaimGrantsTheReplyAndTheServerKeepsWhatTheClientSent) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    TaskSystem& tasks = *TaskSystem::Instance;
    ItemSystem& items = *ItemSystem::Instance;
    ASSERT_NE(SampleTask(kSampleGroup, kShareTask), nullptr);

    tasks.AddPoint(TaskType::ShareGame, 1);
    tasks.AddPoint(TaskType::GetFreeEnergy, 1);
    ASSERT_TRUE(SampleTask(kSampleGroup, kShareTask)->m_finished);
    EXPECT_TRUE(tasks.m_has_unreceived);
    const int32_t coins = items.GetItemCount(kCoinItem);
    tasks.GetReward(*SampleTask(kSampleGroup, kShareTask));
    EXPECT_EQ(SampleTask(kSampleGroup, kShareTask), nullptr) << "client first";

    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::Chest); }));
    bool shareSent = false;
    for (const auto& r : kit.RequestsOf(SprotoType::TaskUpdate::Tag))
        shareSent |= r.text.find("task_id:6;") != std::string::npos && r.text.find("point:1;") != std::string::npos;
    EXPECT_TRUE(shareSent);
    ASSERT_EQ(kit.RequestsOf(SprotoType::TaskReceive::Tag).size(), 1u);
    EXPECT_EQ(items.GetItemCount(kCoinItem), coins + 100) << "the plain items at once";

    ASSERT_TRUE(kit.Click("Chest/Model/Tap"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.IsActive("Chest/Window/ButtonOK"); }));
    kit.StepSeconds(1);
    EXPECT_EQ(items.GetItemCount(kCoinItem), coins + 100) << "the chest's contents wait for OK";
    ASSERT_TRUE(kit.Click("Chest/Window/ButtonOK"));
    EXPECT_EQ(items.GetItemCount(kCoinItem), coins + 300);

    // The reload: the group without the claimed task, the other at the value sent.
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    PlayerSystem::Instance->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; }));
    EXPECT_EQ(SampleTask(kSampleGroup, kShareTask), nullptr);
    ASSERT_NE(SampleTask(kSampleGroup, kEnergyTask), nullptr);
    EXPECT_EQ(SampleTask(kSampleGroup, kEnergyTask)->m_value, 1);
}

TEST(TaskServerTest, ADailyStageIsClaimedOnceThroughTheServer) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    TaskSystem& tasks = *TaskSystem::Instance;
    ItemSystem& items = *ItemSystem::Instance;
    const int32_t coins = items.GetItemCount(kCoinItem);
    tasks.CSGetDailyTaskReward(1);
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::DrawDailyTaskReward::Tag, 1));
    kit.Step(2);
    EXPECT_EQ(tasks.DailyTaskStatusDic.at(1), TaskSystem::DailyTaskStatus::Get);
    EXPECT_EQ(items.GetItemCount(kCoinItem), coins + 500) << "Rewards1 of the day's row";

    tasks.CSGetDailyTaskReward(1);
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::DrawDailyTaskReward::Tag, 2));
    kit.Step(2);
    EXPECT_NE(kit.AnswersOf(SprotoType::DrawDailyTaskReward::Tag)[1].text.find("code:0;"), std::string::npos);
    EXPECT_EQ(items.GetItemCount(kCoinItem), coins + 500);

    // A daily point reaches the stored entry of its type.
    tasks.AddDailyTaskPoint(2, 4);
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::UpdateDailyTask::Tag, 1));
    EXPECT_EQ(tasks.DailyTaskProcessDic.at(2), 4);
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    tasks.DailyTaskProcessDic.clear();  // the next load fills it afresh
    PlayerSystem::Instance->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; }));
    EXPECT_EQ(tasks.DailyTaskProcessDic.at(2), 4);
    EXPECT_EQ(tasks.DailyTaskStatusDic.at(1), TaskSystem::DailyTaskStatus::Get) << "its bit was stored";
}

TEST(TaskServerTest, TheServerKeepsTheAchievementsPointsAndLevels) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    AchievementSystem& achievements = *AchievementSystem::Instance;
    ASSERT_EQ(achievements.Get(AchType::PassPve)->point(), 3) << "the sample player's";
    achievements.AddPoint(AchType::PassPve, 7);
    achievements.Receive(AchType::PassPve);
    achievements.CSAchUpdate(AchType::PassPve);
    achievements.CSAchReceive(AchType::PassPve);
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(SprotoType::AchReceive::Tag).empty(); }));
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    PlayerSystem::Instance->LoadPlayer();
    ASSERT_TRUE(kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; }));
    EXPECT_EQ(achievements.Get(AchType::PassPve)->point(), 10);
    EXPECT_EQ(achievements.Get(AchType::PassPve)->get_level(), 1);
}

}  // namespace
