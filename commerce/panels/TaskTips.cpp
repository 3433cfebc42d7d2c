/*
 * Shows one unfinished task at a time, with its name and progress. A rebuild turns the loaded
 * player's task groups into a list of keys, shows or hides the body and draws the entry at the
 * index. Drawing also moves the index on, so each rebuild advances the tip, whether it came from
 * the timer, a group change or the tip becoming visible.
 */
#include "commerce/panels/TaskTips.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/UILocalize.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"

namespace {

// The list holds keys, not models, so the task is looked up again at each draw; no loaded player
// or no such group gives nullptr.
const TaskModel* TaskOf(const std::pair<int32_t, int32_t>& key) {
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return nullptr;
    auto it = player->m_task_groups.find(key.first);
    return it == player->m_task_groups.end() || !it->second ? nullptr : it->second->Task(key.second);
}

}  // namespace

void TaskTips::Build(engine::UINode& tip) {
    tip.Size(400, 80);
    engine::UINode body = tip.Child("Body").Size(400, 80);
    body.Text("Name").Size(300, 30).Pos(0, 15).Raycast(false);
    body.Text("Progress").Size(300, 30).Pos(0, -20).Raycast(false);
    tip.Add<TaskTips>();
}

void TaskTips::OnEnable() { UpdateTaskModelList(); }

void TaskTips::Update() {
    // With nothing listed the countdown stands still; a group change or OnEnable fills the list
    // again.
    if (taskModelList.empty()) return;
    time -= engine::Time::deltaTime();
    if (time >= 0) return;
    time = kRefresh;
    UpdateTaskModelList();
}

void TaskTips::UpdateTaskModelList() {
    taskModelList.clear();
    const PlayerModel* player = accessors::LoadedPlayer();
    if (player)
        for (const auto& [groupId, group] : player->m_task_groups)
            if (group)
                for (const auto& [taskId, task] : group->m_tasks)
                    if (task && !task->m_finished) taskModelList.emplace_back(groupId, taskId);
    const int32_t count = static_cast<int32_t>(taskModelList.size());
    // A shorter list pulls the index back: index 4 with three tasks left becomes 2.
    index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    if (TipsGo) TipsGo->SetActive(count > 0);
    SetContent();
}

void TaskTips::SetContent() {
    if (taskModelList.empty()) return;
    const TaskModel* task = TaskOf(taskModelList[static_cast<size_t>(index)]);
    const table::TaskDefine* row = task ? task->Row() : nullptr;
    if (task) {
        std::vector<base::FormatArg> args;
        if (row) args.assign(row->DescParam.begin(), row->DescParam.end());
        if (NameText) NameText->SetText(row ? Corvane::UILocalize::Get(row->Desc, args) : std::string());
        if (ProgressText) ProgressText->SetText(base::Format("{0}/{1}", task->m_value, row ? row->Number : 0));
    }
    // Wraps at the end: with three tasks the order is 0, 1, 2, 0.
    index = index + 1 >= static_cast<int32_t>(taskModelList.size()) ? 0 : index + 1;
}
