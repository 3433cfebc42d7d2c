#pragma once
// A task group of the player: its id and its tasks' values by task id.
#include <cstdint>

#include "base/OrderedMap.h"
#include "protocol/player/tasks.h"

struct TaskGroupModel {
    int32_t m_group_id = 0;
    base::OrderedMap<int32_t, int32_t> tasks;  // task id -> value, in the record's order

    TaskGroupModel() = default;
    // Ids and values are cut to 32 bits, like every 32-bit field of the player model.
    explicit TaskGroupModel(const SprotoType::player::TaskGroup& group)
        : m_group_id(static_cast<int32_t>(group.group_id())) {
        for (const auto& [id, task] : group.tasks()) {
            if (task) tasks[static_cast<int32_t>(task->task_id())] = static_cast<int32_t>(task->value());
        }
    }
};
