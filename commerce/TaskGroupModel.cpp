/*
 * Moves a main task's progress: a new number is held to 32 bits, cut to the row's Number once that
 * is reached, then told to listeners, the server and the platform's achievements. Tasks are built
 * from a server record or from a bare table row, and the group owns them by id. Each task points
 * back at its group, which therefore has to outlive it.
 */
#include "commerce/TaskGroupModel.h"

#include <algorithm>
#include <limits>

#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "services/PlatformServiceManager.h"

namespace {

int32_t Cut(int64_t v) { return static_cast<int32_t>(v); }

}  // namespace

TaskModel::TaskModel(TaskGroupModel& group, const SprotoType::player::Task& record, const table::Config& config)
    : m_task_id(Cut(record.task_id())), m_value(Cut(record.value())), m_group(&group) {
    m_row = config.GetTaskByid(m_task_id);
    // A loaded value may already be at Number, so the finished state is worked out here. No
    // listener can be attached yet, so on_finished reaches nobody.
    CheckFinished();
}

TaskModel::TaskModel(TaskGroupModel& group, int32_t taskId, const table::Config& config)
    : m_task_id(taskId), m_group(&group) {
    m_row = config.GetTaskByid(m_task_id);
}

void TaskModel::CheckFinished() {
    if (m_row == nullptr) return;
    if (m_value < m_row->Number) {
        m_finished = false;
        return;
    }
    m_finished = true;
    m_value = m_row->Number;
    on_finished.Raise();
}

void TaskModel::UpdateValue(int64_t number) {
    if (m_row == nullptr || m_finished || number <= m_value) return;
    m_value = static_cast<int32_t>(std::min<int64_t>(number, std::numeric_limits<int32_t>::max()));
    Changed();
}

void TaskModel::AddValue(int64_t number) {
    if (m_row == nullptr || m_finished) return;
    const int64_t sum = static_cast<int64_t>(m_value) + number;
    m_value = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    Changed();
}

void TaskModel::Changed() {
    // The check runs first so that listeners and the server get the cut value: with Number 10, a
    // value of 8 and 5 added, 13 becomes 10 before it is sent.
    CheckFinished();
    on_value_changed.Raise();
    if (TaskSystem::Instance) TaskSystem::Instance->CSTaskUpdate(*this);
    SetServicePoint();
}

void TaskModel::SetServicePoint() const {
    if (m_row == nullptr || m_row->AchiIdGpg.empty()) return;
    if (PlatformServiceManager::Instance) PlatformServiceManager::Instance->SetAchi(m_row->AchiIdGpg, m_value);
}

TaskGroupModel::TaskGroupModel(const SprotoType::player::TaskGroup& record, const table::Config& config)
    : m_group_id(Cut(record.group_id())) {
    for (const auto& [id, task] : record.tasks()) {
        if (task) m_tasks[Cut(task->task_id())] = std::make_unique<TaskModel>(*this, *task, config);
    }
}

TaskGroupModel::TaskGroupModel(const table::TaskGroupDefine& row, const table::Config& config) : m_group_id(row.id) {
    for (int32_t id : row.Tasks) m_tasks[id] = std::make_unique<TaskModel>(*this, id, config);
}

bool TaskGroupModel::m_finished() const {
    return std::all_of(m_tasks.begin(), m_tasks.end(), [](const auto& entry) { return entry.second->m_finished; });
}

bool TaskGroupModel::RemoveTask(int32_t taskId) {
    m_tasks.erase(taskId);
    // Also true when the id was not there and the group was already empty.
    return m_tasks.empty();
}

TaskModel* TaskGroupModel::Task(int32_t taskId) const {
    auto it = m_tasks.find(taskId);
    return it == m_tasks.end() ? nullptr : it->second.get();
}
