#pragma once
// The runes of the player. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class RuneSystem : public BoundManager<RuneSystem> {
public:
    static constexpr std::string_view kName = "RuneSystem";
    static std::span<const NetManager::OperationOf<RuneSystem>> Operations() {
        static const NetManager::OperationOf<RuneSystem> kOperations[] = {
            {"SCRuneUpgrade", &RuneSystem::SCRuneUpgrade},
            {"SCEmbedRune", &RuneSystem::SCEmbedRune},
            {"SC_GetRuneWeaponInfo", &RuneSystem::SC_GetRuneWeaponInfo},
            {"SC_RemoveRune", &RuneSystem::SC_RemoveRune},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCRuneUpgrade(const netconn::Incoming&) {}  // 137
    void SCEmbedRune(const netconn::Incoming&) {}  // 138
    void SC_GetRuneWeaponInfo(const netconn::Incoming&) {}  // 1502
    void SC_RemoveRune(const netconn::Incoming&) {}  // 1503
};
