#pragma once
// The task manager gives a point of a kind to every unfinished task of that kind in the player's
// task groups: a fixture adds one task row per kind in one group row and gives the player that
// group, and its tests read the points from the tasks' values (or from the TaskUpdate requests
// each moved task sends).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commerce/TaskGroupModel.h"
#include "config/Config.h"
#include "player/PlayerModel.h"

namespace testsupport {

inline constexpr int32_t kTaskKinds = 40;
// The group's id; its task of kind k has the id kTaskGroup + k.
inline constexpr int32_t kTaskGroup = 9000;

// One Task row per kind, far from finished, and the TaskGroup row that holds them (no trigger adds
// it: the fixture gives it with GiveTaskGroup).
inline void AddTaskRows(table::ConfigTables& t) {
    auto& group = t.TaskGroup.emplace_back();
    group.id = kTaskGroup;
    group.TriggerType = 0;
    for (int32_t kind = 1; kind <= kTaskKinds; ++kind) {
        auto& row = t.Task.emplace_back();
        row.id = kTaskGroup + kind;
        row.Type = kind;
        row.Number = 1'000'000;
        group.Tasks.push_back(row.id);
    }
}

// Gives the player the group AddTaskRows adds, every task at 0.
inline void GiveTaskGroup(PlayerModel& player, const table::Config& config) {
    const table::TaskGroupDefine* row = config.GetTaskGroupByid(kTaskGroup);
    if (row != nullptr) player.m_task_groups[kTaskGroup] = std::make_shared<TaskGroupModel>(*row, config);
}

// The group's tasks that moved, by kind: "task 32: 5".
inline std::vector<std::string> TaskPoints(const PlayerModel& player) {
    std::vector<std::string> out;
    auto it = player.m_task_groups.find(kTaskGroup);
    if (it == player.m_task_groups.end() || !it->second) return out;
    for (const auto& [id, task] : it->second->m_tasks)
        if (task && task->m_value != 0)
            out.push_back("task " + std::to_string(id - kTaskGroup) + ": " + std::to_string(task->m_value));
    return out;
}

}  // namespace testsupport
