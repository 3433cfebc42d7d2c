#pragma once
// The developer console's commands. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class GMSystem : public BoundManager<GMSystem> {
public:
    static constexpr std::string_view kName = "GMSystem";
    static std::span<const NetManager::OperationOf<GMSystem>> Operations() {
        static const NetManager::OperationOf<GMSystem> kOperations[] = {
            {"SCGetPveabnormalLog", &GMSystem::SCGetPveabnormalLog},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCGetPveabnormalLog(const netconn::Incoming&) {}  // 1022
};
