#pragma once
// The daily instance zones. So far it holds its place in the application root's creation order
// (GameApp) and its messages of the network manager's tag table, as empty operations;
// its feature fills them in here.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class DailyInstanceZoneSystem : public BoundManager<DailyInstanceZoneSystem> {
public:
    static constexpr std::string_view kName = "DailyInstanceZoneSystem";
    static std::span<const NetManager::OperationOf<DailyInstanceZoneSystem>> Operations() {
        static const NetManager::OperationOf<DailyInstanceZoneSystem> kOperations[] = {
            {"OnDailyInstanceZoneNotify", &DailyInstanceZoneSystem::OnDailyInstanceZoneNotify},
            {"OnSelectDailyInstanceZoneResponse", &DailyInstanceZoneSystem::OnSelectDailyInstanceZoneResponse},
            {"SCInstanceZoneBattleStart", &DailyInstanceZoneSystem::SCInstanceZoneBattleStart},
            {"OnInstanceZoneBattleEnd", &DailyInstanceZoneSystem::OnInstanceZoneBattleEnd},
            {"SCInstanceZoneSweep", &DailyInstanceZoneSystem::SCInstanceZoneSweep},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void OnDailyInstanceZoneNotify(const netconn::Incoming&) {}  // 170
    void OnSelectDailyInstanceZoneResponse(const netconn::Incoming&) {}  // 171
    void SCInstanceZoneBattleStart(const netconn::Incoming&) {}  // 172
    void OnInstanceZoneBattleEnd(const netconn::Incoming&) {}  // 174
    void SCInstanceZoneSweep(const netconn::Incoming&) {}  // 223
};
