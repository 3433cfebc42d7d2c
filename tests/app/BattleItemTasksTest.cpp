// The main tasks that count battle items, on a client booted against the local test server with
// the sample player: a battle item's upgrade moves the tasks of types LevelUpItem (items at a level)
// and CountItem (items found) to the number of unlocked items they count, and the progress
// reaches the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/session/PropSystem.h"
#include "commerce/TaskGroupModel.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

constexpr int kTaskUpdate = 122;

TEST(BattleItemTasks, ABattleItemsUpgradeMovesTheTasksThatCountBattleItems) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const table::Config& config = *ResManager::Config;
    PlayerModel& player = *PlayerSystem::Instance->m_player;
    PropSystem& props = *PropSystem::Instance;
    // Group 2 holds task 5 (LevelUpItem, level 0 and up, one item) and task 8 (CountItem, 20 items).
    const table::TaskGroupDefine* groupRow = config.GetTaskGroupByid(2);
    ASSERT_NE(groupRow, nullptr);
    ASSERT_FALSE(player.m_task_groups.contains(2));
    player.m_task_groups[2] = std::make_shared<TaskGroupModel>(*groupRow, config);
    TaskModel* task = player.m_task_groups[2]->Task(5);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->Row()->Type, static_cast<int32_t>(TaskType::LevelUpItem));
    ASSERT_EQ(task->m_value, 0);
    TaskModel* counting = player.m_task_groups[2]->Task(8);
    ASSERT_NE(counting, nullptr);
    ASSERT_EQ(counting->Row()->Type, static_cast<int32_t>(TaskType::CountItem));

    // The pieces of a battle item, received, list the unlocked items; its upgrade is the change.
    const table::PropDefine& row = config.Prop.front();
    ItemSystem::Instance->AddItem(row.ItemId, row.GetCostPiece(1), false);
    ASSERT_FALSE(props.PropUnLockList.empty());
    EXPECT_EQ(task->m_value, 0) << "a received piece is no change of the items";
    props.UpgradeProp(row.Id);
    EXPECT_EQ(task->m_value, 1);
    EXPECT_TRUE(task->m_finished);
    EXPECT_EQ(counting->m_value, static_cast<int32_t>(props.PropUnLockList.size()));
    EXPECT_FALSE(counting->m_finished);
    for (const char* sent : {"task_id:5;", "task_id:8;"})
        EXPECT_TRUE(kit.StepUntil([&] {
            for (const auto& r : kit.RequestsOf(kTaskUpdate))
                if (r.text.find(sent) != std::string::npos) return true;
            return false;
        })) << sent;
}

}  // namespace
