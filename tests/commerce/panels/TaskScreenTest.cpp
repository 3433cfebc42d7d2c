// The task screen and the rotating task tip among the task manager and the player managers on the
// panel test kit: rows made once and ordered with finished tasks on top (also when a task finishes
// while the screen is open), a claim pressed as a finger would that shows the unlocked groups at
// once, the daily part behind its star gate, and the tip's rotation and group changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commerce/TaskFixture.h"
#include "commerce/panels/TaskController.h"
#include "commerce/panels/TaskTips.h"
#include "core/ChannelType.h"
#include "core/Setting.h"
#include "core/ui/PanelTemplates.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/meta/sdk.h"
#include "protocol/meta/tasks.h"

namespace tasktest {
namespace {

class TaskScreenTest : public TaskFixture {
protected:
    TaskScreenTest() {
        PanelTemplates::Register<TaskController>();
        kit.LoadPanels();
    }
    TaskController* Screen() { return kit.ui().GetUI<TaskController>(UIPanel::Task); }
    static std::string Row(int32_t task) { return "Task/Main/List/TaskIcon" + std::to_string(task); }
    // The daily counts of today's tasks 1 to 3 and the stage record.
    static std::shared_ptr<SprotoType::player::Player> WithDaily(int64_t first) {
        auto player = WithGroups({{12, {{kSweep, 0}}}});
        auto& personal = player->mutable_personal();
        for (auto [id, type, value] : {std::tuple{1, 4, first}, {2, 4, int64_t{0}}, {3, 8, int64_t{0}}}) {
            auto task = std::make_shared<SprotoType::player::DailyTaskCache>();
            task->id(id);
            task->type(type);
            task->value(value);
            personal.mutable_daily_task_cache().insert_or_assign(id, task);
        }
        personal.mutable_daily_task_progress().progress(0);
        personal.mutable_daily_task_progress().task_reward_id(1);
        return player;
    }
    void SetOpenStar(int32_t stars) {
        const_cast<table::CommonDefine*>(ResManager::Config->GetCommon())->DailyTaskViewOpenStar = stars;
    }
};

TEST_F(TaskScreenTest, FinishedTasksLeadAndATaskFinishingWhileOpenMovesToTheTop) {
    Load(WithGroups({{12, {{kSweep, 2}}}, {10, {{kShare, 0}}}}));
    kit.Open(UIPanel::Task);
    kit.Step();
    ASSERT_TRUE(kit.IsActive(Row(kSweep)));
    ASSERT_TRUE(kit.IsActive(Row(kShare)));
    EXPECT_EQ(kit.TextOf(Row(kSweep) + "/Value"), "2/5");
    EXPECT_LT(kit.SiblingIndex(Row(kSweep)), kit.SiblingIndex(Row(kShare))) << "equal sort values: made first";
    EXPECT_FALSE(kit.IsActive(Row(kShare) + "/GetBox"));

    tasks->AddPoint(TaskType::ShareGame, 1);
    EXPECT_EQ(kit.SiblingIndex(Row(kShare)), 0) << "on top at once";
    EXPECT_TRUE(kit.IsActive(Row(kShare) + "/GetBox"));
    EXPECT_TRUE(kit.IsActive(Row(kShare) + "/Finished"));
    EXPECT_EQ(kit.TextOf(Row(kShare) + "/Value"), "1/1");

    // Reopened: the rows are the same ones, the finished one still on top.
    kit.Close(UIPanel::Task);
    kit.Open(UIPanel::Task);
    kit.Step();
    EXPECT_EQ(Screen()->m_tasks.size(), 2u);
    EXPECT_EQ(kit.SiblingIndex(Row(kShare)), 0);
}

TEST_F(TaskScreenTest, ClaimingAGroupsLastTaskShowsTheUnlockedGroupsInTheSameRefresh) {
    Load(WithGroups({{10, {{kShare, 1}}}}));
    kit.Open(UIPanel::Task);
    kit.Step();
    Setting::ChannelType = ChannelType::Lan;
    ASSERT_TRUE(kit.Click(Row(kShare) + "/GetBox/ButtonGet"));
    EXPECT_EQ(Sent(SprotoType::TaskReceive::Tag).size(), 1u);
    // Task 101's claim reaches the device's attribution record on the server on every channel.
    const std::vector<std::string> recorded = Texts(SprotoType::SetAppsFlyerEvent::Tag);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_NE(recorded[0].find("key:af_tutorial_newquest;val:1;"), std::string::npos) << recorded[0];
    TaskController* screen = Screen();
    EXPECT_FALSE(screen->m_tasks.contains(kShare));
    EXPECT_TRUE(screen->m_tasks.contains(kGetRune));
    EXPECT_TRUE(screen->m_tasks.contains(kEnergy));
    EXPECT_TRUE(screen->m_tasks.contains(kSweep));
    EXPECT_FALSE(screen->m_groups.contains(10));
    kit.Step();
    EXPECT_EQ(kit.Find(Row(kShare)), nullptr) << "the claimed row is gone";
    EXPECT_TRUE(kit.IsActive(Row(kEnergy)));
}

TEST_F(TaskScreenTest, BelowTheOpeningStarsTheDailyPartAndItsMarkStayHidden) {
    SetOpenStar(5);
    Load(WithDaily(5));
    ASSERT_EQ(tasks->DailyTaskStatusDic.at(1), TaskSystem::DailyTaskStatus::Reach);
    kit.Open(UIPanel::Task);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("Task/Daily"));
    EXPECT_FALSE(Screen()->Obj_DailyTipsRed->activeSelf()) << "a stage at Reach all the same";

    SetOpenStar(0);
    kit.Close(UIPanel::Task);
    kit.Open(UIPanel::Task);
    kit.Step();
    ASSERT_TRUE(kit.IsActive("Task/Daily"));
    EXPECT_TRUE(Screen()->Obj_DailyTipsRed->activeSelf());
    ASSERT_EQ(Screen()->DailyTaskDic.size(), 3u);
    DailyTaskIcon* first = Screen()->DailyTaskDic.at(1);
    EXPECT_EQ(first->Text_Progress->text(), "2/2") << "a count above Number shows Number";
    EXPECT_TRUE(first->Obj_TaskDone->activeSelf());
    EXPECT_EQ(Screen()->DailyTaskDic.at(2)->Text_Progress->text(), "0/2");
    DailyTaskRewardItem* stage = Screen()->DailyTaskRewardDic.at(1);
    EXPECT_TRUE(stage->Button_Get->gameObject()->activeSelf());
    // The claim hides the button until the reply refreshes the part.
    stage->OnClickRewardGet();
    EXPECT_FALSE(stage->Button_Get->gameObject()->activeSelf());
    EXPECT_EQ(Sent(SprotoType::DrawDailyTaskReward::Tag).size(), 1u);
}

TEST_F(TaskScreenTest, TheTipHidesWithoutTasksReturnsAtAGroupChangeAndRotatesEvery10Seconds) {
    Load(WithGroups({}));
    engine::UINode node = engine::UINode(kit.Find("UIRoot/UIpanel")).Child("Tip");
    TaskTips::Build(node);
    kit.Step();
    auto* tip = node.Get<TaskTips>();
    EXPECT_FALSE(tip->TipsGo->activeSelf());

    const table::Config& config = *ResManager::Config;
    Player().m_task_groups[11] = std::make_shared<TaskGroupModel>(*config.GetTaskGroupByid(11), config);
    tasks->DisptachTaskGroupChanged();
    ASSERT_TRUE(tip->TipsGo->activeSelf());
    ASSERT_EQ(tip->taskModelList.size(), 2u);
    const std::string first = tip->ProgressText->text();
    EXPECT_EQ(first, "0/5");
    kit.StepSeconds(9);
    EXPECT_EQ(tip->ProgressText->text(), first);
    kit.StepSeconds(1.5);
    EXPECT_EQ(tip->ProgressText->text(), "0/2") << "the next task";
}

}  // namespace
}  // namespace tasktest
