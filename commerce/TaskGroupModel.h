#pragma once
// The player's main tasks: one task (TaskModel) and the group that holds it (TaskGroupModel). A
// task keeps its table row, looked up once in the tables the player model keeps; a task whose id
// has no row neither moves nor finishes.
#include <cstdint>
#include <memory>

#include "base/OrderedMap.h"
#include "engine/Event.h"
#include "protocol/player/tasks.h"

namespace table {
class Config;
struct TaskDefine;
struct TaskGroupDefine;
}  // namespace table

struct TaskGroupModel;

class TaskModel {
public:
    int32_t m_task_id = 0;
    int32_t m_value = 0;
    bool m_finished = false;
    TaskGroupModel* m_group = nullptr;
    engine::Event<> on_value_changed;
    engine::Event<> on_finished;

    // From a record of the player (checked at once), or a task id alone (value 0, unchecked).
    TaskModel(TaskGroupModel& group, const SprotoType::player::Task& record, const table::Config& config);
    TaskModel(TaskGroupModel& group, int32_t taskId, const table::Config& config);
    TaskModel(const TaskModel&) = delete;
    TaskModel& operator=(const TaskModel&) = delete;

    // nullptr when the id has no row (the lookup logged it).
    const table::TaskDefine* Row() const { return m_row; }
    // Below Number: not finished; else finished, cut to Number, on_finished.
    void CheckFinished();
    // Progress never goes down: nothing for a finished task or a number not above the value.
    void UpdateValue(int64_t number);
    // Adds even 0 (the unchanged value is sent again). The sum is taken in 64 bits and held at the
    // 32-bit maximum: collected silver adds up past it.
    void AddValue(int64_t number);
    // The value as progress of the row's game-services achievement, when it names one.
    void SetServicePoint() const;

private:
    const table::TaskDefine* m_row = nullptr;
    // A change of the value: checked, told, sent.
    void Changed();
};

struct TaskGroupModel {
    int32_t m_group_id = 0;
    // Task id -> task; each task stays where it is while the group lives.
    base::OrderedMap<int32_t, std::unique_ptr<TaskModel>> m_tasks;

    // From a record of the player (its tasks in the record's order, each checked), or from a row
    // (a new task per id of Tasks, in list order, all at 0). Ids are cut to 32 bits, like every
    // 32-bit field of the player model.
    TaskGroupModel(const SprotoType::player::TaskGroup& record, const table::Config& config);
    TaskGroupModel(const table::TaskGroupDefine& row, const table::Config& config);
    TaskGroupModel(const TaskGroupModel&) = delete;
    TaskGroupModel& operator=(const TaskGroupModel&) = delete;

    // Every task finished (also for an empty group).
    bool m_finished() const;
    // Removes the task when present; true when the group is then empty.
    bool RemoveTask(int32_t taskId);
    TaskModel* Task(int32_t taskId) const;
};
