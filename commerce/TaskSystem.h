#pragma once
// Tasks. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class TaskSystem : public BoundManager<TaskSystem> {
public:
    static constexpr std::string_view kName = "TaskSystem";
    static std::span<const NetManager::OperationOf<TaskSystem>> Operations() {
        static const NetManager::OperationOf<TaskSystem> kOperations[] = {
            {"SCTaskReceive", &TaskSystem::SCTaskReceive},
            {"SCDailyTask", &TaskSystem::SCDailyTask},
            {"SCDailyTaskRewadBack", &TaskSystem::SCDailyTaskRewadBack},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCTaskReceive(const netconn::Incoming&) {}  // 123
    void SCDailyTask(const netconn::Incoming&) {}  // 144
    void SCDailyTaskRewadBack(const netconn::Incoming&) {}  // 143
};
