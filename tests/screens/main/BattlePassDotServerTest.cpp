// The battle pass on a whole client booted against the local test server: the record the main
// screen's red dot and the task points read is the reply to the pass request (1420) after the
// player load, the red dot lights from it, and a task point moves the record's task with its line
// in the client log.
#include <gtest/gtest.h>

#include <string>

#include "commerce/BattlePassSystem.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "protocol/meta/tasks.h"
#include "services/log/AliyunOssController.h"
#include "support/screens/ScreenKit.h"

namespace {

TEST(BattlePassServer, TheServersPassLightsTheMainScreensDotAndItsTasksMoveWithTheirLogLine) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::GetBattlePass::Tag, 1));
    BattlePassSystem& pass = *BattlePassSystem::Instance;
    ASSERT_NE(pass.Record(), nullptr) << "set by the reply";
    // The sample account's pass: round 1, its first position's free reward claimed, running.
    EXPECT_EQ(pass.Record()->reward_round(), 1);
    EXPECT_EQ(pass.BattlePassRewardDic().size(), 3u);
    EXPECT_TRUE(pass.IsActive());
    kit.Step();
    EXPECT_TRUE(kit.IsActive("Main/TopRight/ButtonBattlePass/New"));

    // Daily task 1 of the sample tables counts PvP wins.
    pass.AddDailyTaskPoint(EnumBattlePassDailyTask::PvpBattleWon, 2);
    ASSERT_NE(pass.Record()->daily_task_pool().find(1), pass.Record()->daily_task_pool().end());
    EXPECT_EQ(pass.Record()->daily_task_pool().find(1)->second->value(), 2);
    kit.Step(2);
    const auto log =
        engine::Files::ReadText(engine::Paths::PersistentDataPath() + "/" + AliyunOssController::LogFileName());
    ASSERT_TRUE(log);
    EXPECT_NE(log->find(" taskID;1;TaskValue;2\n"), std::string::npos);
}

}  // namespace
