#pragma once
// The task screen (UIPanel::Task): a row per main task of the player's groups with its reward
// icons, claim and jump buttons, finished tasks on top; from DailyTaskViewOpenStar campaign stars
// on, today's daily tasks and the three daily reward stages. The screen only shows and forwards:
// every rule is the task manager's (commerce/TaskSystem.h).
#include <cstdint>
#include <vector>

#include "base/OrderedMap.h"
#include "commerce/TaskSystem.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "core/ui/WidgetSupport.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "player/ItemSystem.h"

namespace engine {
class GameObject;
class UINode;
}  // namespace engine

// One main-task row. It names its task by group and id and finds the model each time, so a task
// claimed elsewhere leaves the row nothing to point at.
class TaskIcon : public engine::MonoBehaviour {
public:
    TaskIcon() = default;
    TaskIcon(const TaskIcon&) = default;

    engine::Slot<engine::Text> m_text_name{this, "Name"};
    engine::Slot<engine::Text> m_text_info{this, "Info"};
    engine::Slot<engine::Text> m_text_value{this, "Value"};
    engine::Slot<engine::GameObject> m_obj_finished{this, "Finished"};
    engine::Slot<engine::Button> m_button_get{this, "GetBox/ButtonGet"};
    engine::Slot<ItemIcon> m_item_icon{this, "Items/ItemIcon"};
    engine::Slot<engine::GameObject> m_obj_tips{this, "Tips"};
    engine::Slot<engine::Button> Button_Jump{this, "ButtonJump"};
    std::vector<ItemIcon*> m_icons;
    int32_t m_group_id = 0;
    int32_t m_task_id = 0;

    // The task model, nullptr once it left the player's groups.
    TaskModel* m_task() const;
    void Init(TaskModel& task);
    void SetFirst();
    void OnclickGet();
    void OnClickJump();
    int32_t SortOder() const { return m_sort; }

    static void Build(engine::UINode& row);

protected:
    void Awake() override;

private:
    void Refresh();
    // The row's rewards, read once from its task row.
    ItemSystem::ItemMap m_rewards;
    int32_t m_sort = 0;
    bool m_firstWired = false;
};

// One daily-task row.
class DailyTaskIcon : public engine::MonoBehaviour {
public:
    DailyTaskIcon() = default;
    DailyTaskIcon(const DailyTaskIcon&) = default;

    int32_t DailyTaskID = 0;
    engine::Slot<engine::Text> Text_Des{this, "Des"};
    engine::Slot<engine::Text> Text_Progress{this, "Progress"};
    engine::Slot<engine::Text> Text_Num{this, "Num"};
    engine::Slot<engine::GameObject> Obj_TaskDone{this, "Done"};
    engine::Slot<engine::Button> Button_Jump{this, "ButtonJump"};
    int32_t JumpId = 0;

    void UpdataDailyTask(int32_t dailyTaskId);
    void OnClickJump();

    static void Build(engine::UINode& row);

protected:
    void Awake() override;
};

// One daily reward stage (1 to 3).
class DailyTaskRewardItem : public engine::MonoBehaviour {
public:
    DailyTaskRewardItem() = default;
    DailyTaskRewardItem(const DailyTaskRewardItem&) = default;

    int32_t Stage = 0;
    engine::Slot<ItemIcon> RewardModel{this, "Items/ItemIcon"};
    engine::Slot<engine::GameObject> Obj_TipsRed{this, "TipsRed"};
    engine::Slot<engine::Button> Button_Get{this, "ButtonGet"};
    engine::Slot<engine::Text> Text_Progress{this, "Progress/Text"};

    void Init(int32_t stage);
    void UpdataStatus();
    void OnClickRewardGet();
    // The progress area (the progress text's holder).
    engine::GameObject* ProgressArea() const;

    static void Build(engine::UINode& item);

protected:
    void Awake() override;
};

class TaskController : public UIController {
public:
    TaskController() = default;
    TaskController(const TaskController&) = default;

    engine::Slot<engine::Button> m_button_close{this, "ButtonClose"};
    engine::Slot<TaskIcon> m_icon_model{this, "Main/List/TaskIcon"};
    engine::Slot<engine::GameObject> Obj_TipsRed{this, "Main/TipsRed"};
    engine::Slot<engine::GameObject> Obj_DailyTipsRed{this, "Daily/TipsRed"};
    engine::Slot<DailyTaskIcon> DailyTaskModel{this, "Daily/List/DailyTaskIcon"};
    engine::Slot<DailyTaskRewardItem> DailyTaskRewardModel{this, "Daily/Stages/DailyTaskRewardItem"};
    engine::Slot<engine::GameObject> Obj_DailyTaskView{this, "Daily"};
    // Group id -> the task ids shown for it; task id -> its row.
    base::OrderedMap<int32_t, std::vector<int32_t>> m_groups;
    base::OrderedMap<int32_t, TaskIcon*> m_tasks;
    base::OrderedMap<int32_t, DailyTaskIcon*> DailyTaskDic;
    base::OrderedMap<int32_t, DailyTaskRewardItem*> DailyTaskRewardDic;

    void Open() override;
    void Close() override;
    void UpdateTask();
    void UpdataDailyTask();
    void UpdataRewardStatus();
    void OnclickGet(TaskIcon* icon);
    void OnclickClose();

    // "ButtonClose"; "Main" with "TipsRed" and "List" (the hidden row "TaskIcon"); "Daily" with
    // "TipsRed", "List" (the hidden row "DailyTaskIcon") and "Stages" (the hidden stage
    // "DailyTaskRewardItem").
    static void Build(engine::UINode& root);

protected:
    void Awake() override;

private:
    void RemoveRow(int32_t groupId, int32_t taskId);
    Follows<&TaskSystem::DailyTaskChanged> m_followsDailyTasks{this, &TaskController::UpdataDailyTask};
};
