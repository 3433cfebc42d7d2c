#pragma once
// The museum. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class MuseumSystem : public BoundManager<MuseumSystem> {
public:
    static constexpr std::string_view kName = "MuseumSystem";
    static std::span<const NetManager::OperationOf<MuseumSystem>> Operations() {
        static const NetManager::OperationOf<MuseumSystem> kOperations[] = {
            {"HandleMuseumOpenRandomChest", &MuseumSystem::HandleMuseumOpenRandomChest},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void HandleMuseumOpenRandomChest(const netconn::Incoming&) {}  // 1409
};
