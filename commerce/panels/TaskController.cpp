/*
 * Runs the task screen: a list of main tasks, a list of daily tasks and the daily reward stages.
 * Build lays out one inactive model per kind, and the Update methods clone it for the entries
 * found in the player's task groups and in TaskSystem. Rows hold ids rather than the data itself
 * and look it up again when they redraw. A claimed main task loses its row and the list is brought
 * up to date, while daily rows and stages stay and are refreshed in place. Clicks go to
 * TaskSystem, those on a main reward by way of the panel.
 */
#include "commerce/panels/TaskController.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "services/AppsFlyerHandle.h"

namespace {

using accessors::LoadedPlayer;

using accessors::Tables;

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Tests the registration first, so GetUI is asked only for a panel that is there. Callers get null
// otherwise.
TaskController* TaskPanel() {
    if (!UIManager::Instance || !UIManager::Instance->IsRegistered(UIPanel::Task)) return nullptr;
    return UIManager::Instance->GetUI<TaskController>(UIPanel::Task);
}

std::vector<base::FormatArg> Args(const std::vector<std::string>& texts) {
    return std::vector<base::FormatArg>(texts.begin(), texts.end());
}

// A list laid out in a column or a row, its cells keeping their own sizes.
engine::UINode Lined(engine::UINode node, bool column) {
    if (column) {
        auto* line = node.Add<engine::VerticalLayoutGroup>();
        // Sizes are neither controlled nor expanded by the group, so the rows keep the height
        // their own Build gave them.
        line->childControlHeight = false;
        line->childControlWidth = false;
        line->childForceExpandHeight = false;
        line->childForceExpandWidth = false;
    } else {
        auto* line = node.Add<engine::HorizontalLayoutGroup>();
        line->spacing = 8;
        line->childForceExpandWidth = false;
        line->childForceExpandHeight = false;
    }
    return node;
}

void ItemCell(engine::UINode parent) {
    // An inactive model: the reward lists clone it for each item and never fill the model itself.
    engine::UINode icon = parent.Image("ItemIcon").Size(60, 60).Active(false);
    icon.Text("Count").Size(60, 20).Pos(0, -24).Raycast(false);
    icon.Add<ItemIcon>();
}

}  // namespace

// ---- a main-task row --------------------------------------------------------------------------

void TaskIcon::Build(engine::UINode& row) {
    row.Size(860, 130);
    row.Text("Name").Size(400, 30).Pos(-200, 40).Raycast(false);
    row.Text("Info").Size(400, 30).Pos(-200, 5).Raycast(false);
    row.Text("Value").Size(200, 30).Pos(100, 40).Raycast(false);
    ItemCell(Lined(row.Child("Items").Size(400, 60).Pos(-200, -35), false));
    row.Image("Finished").Size(80, 80).Pos(250, 0).Raycast(false);
    // The button gets a box of its own because Refresh switches the button's parent. Placed
    // straight in the row, it would take the whole row with it.
    row.Child("GetBox").Size(180, 64).Pos(340, 0).Button("ButtonGet", "btn_yellow", "Task_Get").Size(170, 60);
    row.Image("Tips", "tips_red").Size(24, 24).Pos(420, 30).Raycast(false);
    row.Button("ButtonJump", "btn_blue", "Task_Go").Size(170, 60).Pos(340, -40);
    row.Add<TaskIcon>();
}

void TaskIcon::Awake() {
    if (m_button_get) m_button_get->onClick.AddListener([this] { OnclickGet(); }, Life());
    if (Button_Jump) Button_Jump->onClick.AddListener([this] { OnClickJump(); }, Life());
}

// Looks the task up at each use instead of keeping a pointer, since a claimed task can leave its
// group while the row still exists. Null tells callers there is nothing to show, and tells
// UpdateTask to remove the row.
TaskModel* TaskIcon::m_task() const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return nullptr;
    auto it = player->m_task_groups.find(m_group_id);
    return it == player->m_task_groups.end() || !it->second ? nullptr : it->second->Task(m_task_id);
}

// Meant to run once for each row: a second call would add the reward icons and the listener again.
// The ids are stored first because Refresh finds the task through them.
void TaskIcon::Init(TaskModel& task) {
    m_task_id = task.m_task_id;
    m_group_id = task.m_group ? task.m_group->m_group_id : 0;
    gameObject()->SetName("TaskIcon" + std::to_string(m_task_id));
    engine::Debug::Log("taskId:" + std::to_string(m_task_id));
    const table::TaskDefine* row = task.Row();
    // Copied from the table so that UpdateTask can sort the rows without looking up their tasks; 0
    // without a row.
    m_sort = row ? row->SortOder : 0;
    if (m_text_name) m_text_name->SetText(row ? Corvane::UILocalize::Get(row->Name) : std::string());
    if (m_text_info) m_text_info->SetText(row ? Corvane::UILocalize::Get(row->Desc, Args(row->DescParam)) : "");
    m_rewards = row ? ItemSystem::ToItems(row->Rewards) : ItemSystem::ItemMap{};
    if (m_item_icon) {
        // Hidden before cloning, so the model does not stand in the list beside the real icons.
        m_item_icon->gameObject()->SetActive(false);
        for (const auto& [id, item] : m_rewards) {
            ItemIcon* icon = UIManager::CloneChildren(m_item_icon.get());
            if (!icon) continue;
            icon->UpdateIcon(item);
            m_icons.push_back(icon);
        }
    }
    // The event reports later changes only, so the present state is drawn by hand.
    Refresh();
    task.on_value_changed.Add([this] { Refresh(); }, Life());
}

// Draws what can change during a task's life, such as "3/10" for the value. The box with the claim
// button and the dot appear only once the task is finished.
void TaskIcon::Refresh() {
    const TaskModel* task = m_task();
    if (!task) return;
    const table::TaskDefine* row = task->Row();
    if (m_text_value)
        m_text_value->SetText(std::to_string(task->m_value) + "/" + std::to_string(row ? row->Number : 0));
    SetActive(m_obj_finished.get(), task->m_finished);
    if (m_button_get) SetActive(m_button_get->transform()->parent()->gameObject(), task->m_finished);
    SetActive(m_obj_tips.get(), task->m_finished);
}

// Has to run after the list was sorted, as it lifts a finished row above that order. If several
// are finished, the one handled last ends on top.
void TaskIcon::SetFirst() {
    TaskModel* task = m_task();
    if (!task) return;
    if (task->m_finished) transform()->SetAsFirstSibling();
    // Once per row: a later call would only move it to the top again.
    if (m_firstWired) return;
    m_firstWired = true;
    task->on_finished.Add([this] { transform()->SetAsFirstSibling(); }, Life());
}

void TaskIcon::OnclickGet() {
    // Hidden before the claim so it cannot be clicked twice. The panel removes this row during the
    // call below, so no code here may use the row after it.
    if (m_button_get) m_button_get->gameObject()->SetActive(false);
    if (TaskController* panel = TaskPanel()) panel->OnclickGet(this);
}

void TaskIcon::OnClickJump() {
    // true goes with a main task's id; the daily row passes false with its own.
    if (TaskSystem::Instance) TaskSystem::Instance->JumpView(m_task_id, true);
}

// ---- a daily-task row -------------------------------------------------------------------------

void DailyTaskIcon::Build(engine::UINode& row) {
    row.Size(860, 90);
    row.Text("Des").Size(500, 30).Pos(-150, 0).Raycast(false);
    row.Text("Progress").Size(160, 30).Pos(180, 0).Raycast(false);
    row.Text("Num").Size(80, 30).Pos(260, 0).Raycast(false);
    row.Image("Done").Size(60, 60).Pos(360, 0).Raycast(false);
    row.Button("ButtonJump", "btn_blue", "Task_Go").Size(150, 56).Pos(360, 0);
    row.Add<DailyTaskIcon>();
}

void DailyTaskIcon::Awake() {
    if (Button_Jump) Button_Jump->onClick.AddListener([this] { OnClickJump(); }, Life());
}

// Used for the first fill and for later refreshes, so it sets each text and mark again from the id
// alone.
void DailyTaskIcon::UpdataDailyTask(int32_t dailyTaskId) {
    DailyTaskID = dailyTaskId;
    const table::Config* config = Tables();
    const table::DailyTaskDefine* row = config ? config->GetDailyTaskByid(dailyTaskId) : nullptr;
    JumpId = row ? row->JumpId : 0;
    const int32_t number = row ? row->Number : 0;
    if (Text_Des) Text_Des->SetText(row ? Corvane::UILocalize::Get(row->Desc, number) : std::string());
    int64_t count = 0;
    if (TaskSystem::Instance) {
        // Looked up with find, so a task without progress counts as 0 and no entry is added to the
        // shared dictionary.
        auto it = TaskSystem::Instance->DailyTaskProcessDic.find(dailyTaskId);
        if (it != TaskSystem::Instance->DailyTaskProcessDic.end()) count = it->second;
    }
    const bool done = count >= number;
    // Progress is capped at the goal: a count of 7 for a goal of 5 shows "5/5".
    if (Text_Progress) Text_Progress->SetText(std::to_string(done ? number : count) + "/" + std::to_string(number));
    SetActive(Obj_TaskDone.get(), done);
    // A task with nowhere to go (JumpId 0) shows no button even while it is open.
    if (Button_Jump) SetActive(Button_Jump->gameObject(), !done && JumpId != 0);
}

void DailyTaskIcon::OnClickJump() {
    if (TaskSystem::Instance) TaskSystem::Instance->JumpView(DailyTaskID, false);
}

// ---- a daily reward stage ---------------------------------------------------------------------

void DailyTaskRewardItem::Build(engine::UINode& item) {
    item.Size(280, 200);
    ItemCell(Lined(item.Child("Items").Size(260, 70).Pos(0, 40), false));
    item.Image("TipsRed", "tips_red").Size(24, 24).Pos(120, 80).Raycast(false);
    item.Button("ButtonGet", "btn_yellow", "Task_Get").Size(160, 56).Pos(0, -50);
    item.Child("Progress").Size(200, 40).Pos(0, -50).Text("Text").Size(200, 40).Raycast(false);
    item.Add<DailyTaskRewardItem>();
}

void DailyTaskRewardItem::Awake() {
    if (Button_Get) Button_Get->onClick.AddListener([this] { OnClickRewardGet(); }, Life());
}

// The box around the text, so that anything else placed in it is hidden along with the text.
engine::GameObject* DailyTaskRewardItem::ProgressArea() const {
    return Text_Progress ? Text_Progress->transform()->parent()->gameObject() : nullptr;
}

// Clones the reward icons, so it runs once for each item; UpdataStatus does the later refreshes.
void DailyTaskRewardItem::Init(int32_t stage) {
    Stage = stage;
    const PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    const table::DailyTaskRewardDefine* row =
        player && config ? config->GetDailyTaskRewardByid(player->DailyTaskRewardId) : nullptr;
    if (RewardModel) {
        RewardModel->gameObject()->SetActive(false);
        // The player's DailyTaskRewardId picks the table row and the stage picks one of its three
        // lists. A stage other than 1 or 2 takes the third.
        const std::vector<int32_t>* list = !row         ? nullptr
                                           : stage == 1 ? &row->Rewards1
                                           : stage == 2 ? &row->Rewards2
                                                        : &row->Rewards3;
        // The list is flat and read in pairs. Testing i + 1 drops an odd last entry: of five
        // numbers, the pairs at 0 and 2 are used and the fifth is skipped.
        for (size_t i = 0; list && i + 1 < list->size(); i += 2)
            if (ItemIcon* icon = UIManager::CloneChildren(RewardModel.get()))
                icon->UpdateIcon((*list)[i], (*list)[i + 1]);
    }
    UpdataStatus();
}

// Shows one of three states: Reach offers the button and the dot, Get hides the progress box,
// UnReach writes the progress. A stage missing from the dictionary counts as UnReach.
void DailyTaskRewardItem::UpdataStatus() {
    const TaskSystem* tasks = TaskSystem::Instance;
    if (!tasks) return;
    auto it = tasks->DailyTaskStatusDic.find(Stage);
    const auto status = it == tasks->DailyTaskStatusDic.end() ? TaskSystem::DailyTaskStatus::UnReach : it->second;
    const bool reach = status == TaskSystem::DailyTaskStatus::Reach;
    SetActive(Obj_TipsRed.get(), reach);
    if (Button_Get) SetActive(Button_Get->gameObject(), reach);
    if (status == TaskSystem::DailyTaskStatus::Get) SetActive(ProgressArea(), false);
    if (status == TaskSystem::DailyTaskStatus::UnReach && Text_Progress) {
        const PlayerModel* player = LoadedPlayer();
        const table::Config* config = Tables();
        const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
        // Stages count from 1, the targets from 0: stage 2 reads DailyTaskReward[1]. A stage below
        // 1 or past the list gives a target of 0.
        const size_t k = static_cast<size_t>(Stage - 1);
        const int32_t target =
            common && Stage >= 1 && k < common->DailyTaskReward.size() ? common->DailyTaskReward[k] : 0;
        Text_Progress->SetText(std::to_string(player ? player->DailyTaskReachNumber : 0) + "/" +
                               std::to_string(target));
    }
}

// Hides the controls before the request is sent, so a second click cannot repeat it. The stage's
// status is not changed here; the next refresh draws whatever TaskSystem then holds.
void DailyTaskRewardItem::OnClickRewardGet() {
    if (Button_Get) SetActive(Button_Get->gameObject(), false);
    SetActive(ProgressArea(), false);
    SetActive(Obj_TipsRed.get(), false);
    if (TaskSystem::Instance) TaskSystem::Instance->CSGetDailyTaskReward(Stage);
}

// ---- the screen -------------------------------------------------------------------------------

void TaskController::Build(engine::UINode& root) {
    root.Image("Background").Stretch().Tint({0, 0, 0, 0.7f});
    root.Image("Window").Size(1200, 700);
    root.Button("ButtonClose", "btn_close").Size(80, 80).Pos(560, 310);
    engine::UINode main = root.Child("Main").Size(880, 660).Pos(-150, -10);
    main.Image("TipsRed", "tips_red").Size(24, 24).Pos(420, 320).Raycast(false);
    engine::UINode list = Lined(main.Child("List").Size(880, 640), true);
    // The model sits in the list itself, so that its clones are laid out there; being inactive, it
    // takes no space.
    engine::UINode row = list.Child("TaskIcon").Active(false);
    TaskIcon::Build(row);
    engine::UINode daily = root.Child("Daily").Size(880, 660).Pos(-150, -10);
    daily.Image("TipsRed", "tips_red").Size(24, 24).Pos(420, 320).Raycast(false);
    engine::UINode dailyList = Lined(daily.Child("List").Size(880, 420).Pos(0, 100), true);
    engine::UINode dailyRow = dailyList.Child("DailyTaskIcon").Active(false);
    DailyTaskIcon::Build(dailyRow);
    engine::UINode stages = Lined(daily.Child("Stages").Size(880, 220).Pos(0, -220), false);
    engine::UINode stage = stages.Child("DailyTaskRewardItem").Active(false);
    DailyTaskRewardItem::Build(stage);
}

void TaskController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { OnclickClose(); }, Life());
    if (m_icon_model) m_icon_model->gameObject()->SetActive(false);
}

void TaskController::Open() {
    UIController::Open();
    // Both lists are filled on each opening, also when the star count below keeps the daily view
    // hidden. Without a config that view stays hidden.
    UpdateTask();
    UpdataDailyTask();
    const table::Config* config = Tables();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    const int32_t stars = PveSystem::Instance ? PveSystem::Instance->Star() : 0;
    SetActive(Obj_DailyTaskView.get(), common && stars >= common->DailyTaskViewOpenStar);
}

void TaskController::Close() { UIController::Close(); }

void TaskController::OnclickClose() { UIManager::Close(this); }

// Can be called at any time: it drops rows without a task, adds the missing ones, then restores
// the order. Without a loaded player just the dot is updated and the rows stay.
void TaskController::UpdateTask() {
    TaskSystem* tasks = TaskSystem::Instance;
    const PlayerModel* player = LoadedPlayer();
    SetActive(Obj_TipsRed.get(), tasks && tasks->m_has_unreceived);
    if (!player) return;
    // A row whose task left the groups some other way goes too: it would point at nothing.
    for (auto it = m_tasks.begin(); it != m_tasks.end();) {
        if (it->second->m_task()) {
            ++it;
            continue;
        }
        // Copied out because RemoveRow erases the map entry they are read from.
        const int32_t group = it->second->m_group_id, id = it->first;
        ++it;
        RemoveRow(group, id);
        // RemoveRow has changed the map being walked, so the walk starts again from the front.
        // Each restart has one row fewer, so it ends.
        it = m_tasks.begin();
    }
    for (const auto& [groupId, group] : player->m_task_groups) {
        if (!group) continue;
        for (const auto& [taskId, task] : group->m_tasks) {
            std::vector<int32_t>& shown = m_groups[groupId];
            // A task already shown keeps its row, so Init does not run twice on it.
            if (std::find(shown.begin(), shown.end(), taskId) != shown.end()) continue;
            TaskIcon* row = UIManager::CloneChildren(m_icon_model.get());
            if (!row) continue;
            row->Init(*task);
            shown.push_back(taskId);
            // Keyed by the task id alone, so ids must differ across groups; a repeated one would
            // replace the other row here.
            m_tasks[taskId] = row;
        }
        // The lookups with [] above create an entry even if no row was added; empty ones are not
        // kept.
        if (m_groups[groupId].empty()) m_groups.erase(groupId);
    }
    base::OrderedMap<int32_t, int32_t> sort;
    for (const auto& [id, row] : m_tasks) sort[id] = row->SortOder();
    // Moving each row to the end in turn leaves the list in sorted order: for 3, 1, 2 the last
    // three places end up as 3, 1, 2.
    for (int32_t id : Common::Sort(sort, false)) m_tasks.at(id)->transform()->SetAsLastSibling();
    // After the sort, which would otherwise push the finished rows back down.
    for (const auto& [id, row] : m_tasks) row->SetFirst();
}

// Keeps m_groups and m_tasks in step. An id left in m_groups would make UpdateTask take the task
// as shown and never draw it again.
void TaskController::RemoveRow(int32_t groupId, int32_t taskId) {
    if (auto group = m_groups.find(groupId); group != m_groups.end()) {
        std::vector<int32_t>& ids = group.value();
        ids.erase(std::remove(ids.begin(), ids.end(), taskId), ids.end());
        if (ids.empty()) m_groups.erase(group);
    }
    auto row = m_tasks.find(taskId);
    if (row == m_tasks.end()) return;
    TaskIcon* icon = row->second;
    m_tasks.erase(row);
    // Detached first, so the row leaves the list's layout at once, whenever the object itself is
    // destroyed.
    icon->transform()->SetParent(nullptr, true);
    engine::Object::Destroy(icon->gameObject());
}

void TaskController::OnclickGet(TaskIcon* icon) {
    if (!icon) return;
    // Copied first: the row is gone after RemoveRow, and the claim itself may take the task out of
    // its group.
    const int32_t taskId = icon->m_task_id, groupId = icon->m_group_id;
    if (TaskModel* task = icon->m_task(); task && TaskSystem::Instance) TaskSystem::Instance->GetReward(*task);
    if (taskId == 101) {
        engine::Debug::Log("m_task.m_task_id 101");
        // Sent at the click for this one task, whether or not a task was found to claim above.
        if (AppsFlyerHandle::Instance)
            AppsFlyerHandle::Instance->AddAppsflyEvent("af_tutorial_newquest", {{"excute_id", "6"}});
    }
    RemoveRow(groupId, taskId);
    // Draws the tasks the claim may have opened and updates the dot. A task still in its group at
    // this point gets a new row, as RemoveRow has forgotten its id.
    UpdateTask();
}

// Makes the rows and stages while their dictionaries are empty and refreshes them in place after
// that. The order matters at the end: recount, then stages, then the dot.
void TaskController::UpdataDailyTask() {
    TaskSystem* tasks = TaskSystem::Instance;
    if (!tasks) return;
    if (DailyTaskDic.empty()) {
        if (DailyTaskModel) DailyTaskModel->gameObject()->SetActive(false);
        int32_t position = 0;
        for (const auto& [id, count] : tasks->DailyTaskProcessDic) {
            DailyTaskIcon* row = UIManager::CloneChildren(DailyTaskModel.get());
            if (!row) continue;
            // Counted up only when a clone exists, so positions run 1, 2, 3 without gaps.
            DailyTaskDic[++position] = row;
            row->UpdataDailyTask(static_cast<int32_t>(id));
        }
    } else {
        // Each row redraws the task it was first given; ids added to the process dictionary later
        // get no row while rows exist.
        for (const auto& [position, row] : DailyTaskDic) row->UpdataDailyTask(row->DailyTaskID);
    }
    if (DailyTaskRewardDic.empty()) {
        if (DailyTaskRewardModel) DailyTaskRewardModel->gameObject()->SetActive(false);
        for (const auto& [stage, status] : tasks->DailyTaskStatusDic) {
            DailyTaskRewardItem* item = UIManager::CloneChildren(DailyTaskRewardModel.get());
            if (!item) continue;
            item->transform()->SetAsLastSibling();
            DailyTaskRewardDic[stage] = item;
            item->Init(stage);
        }
    } else {
        for (const auto& [stage, item] : DailyTaskRewardDic) item->UpdataStatus();
    }
    if (!tasks->DailyTaskProcessDic.empty()) {
        const PlayerModel* player = LoadedPlayer();
        // Taken before the recount, which can raise the player's number. From 2 to 3 the stages
        // are redrawn; an unchanged number leaves them alone.
        const int32_t before = player ? player->DailyTaskReachNumber : 0;
        tasks->RecountDailyTasks();
        if (player && player->DailyTaskReachNumber > before) UpdataRewardStatus();
    }
    // Asked last, because the recount above can turn a stage to Reach and so change the answer.
    SetActive(Obj_DailyTipsRed.get(), tasks->CheckUnGetReward());
}

// Touches just the claim button and the progress box. Unlike UpdataStatus it also shows the box
// again for a stage that is not Get.
void TaskController::UpdataRewardStatus() {
    // The stages' Reach turn is the task manager's recount; here the stages are shown.
    const TaskSystem* tasks = TaskSystem::Instance;
    if (!tasks) return;
    for (const auto& [stage, item] : DailyTaskRewardDic) {
        auto it = tasks->DailyTaskStatusDic.find(stage);
        // A stage the manager no longer lists keeps its present look.
        if (it == tasks->DailyTaskStatusDic.end()) continue;
        const bool get = it->second == TaskSystem::DailyTaskStatus::Get;
        const bool reach = it->second == TaskSystem::DailyTaskStatus::Reach;
        if (item->Button_Get) SetActive(item->Button_Get->gameObject(), reach);
        SetActive(item->ProgressArea(), !get);
    }
}
