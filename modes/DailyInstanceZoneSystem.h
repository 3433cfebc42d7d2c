#pragma once
// The daily instance zones. So far it holds its place in the application root's creation order
// (GameApp), its messages of the network manager's tag table, as empty operations, and what the
// player load hands it; its feature fills them in here.
#include <cstdint>
#include <memory>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "net/BoundManager.h"
#include "protocol/SprotoMap.h"
#include "protocol/player/zones.h"
#include "services/ChannelSdks.h"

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

    // The daily reset time stamp (whole seconds), from the player record at the load.
    int32_t DailyResetTs = 0;
    // The player's zone records, in the record's order (the zone list is built from them by the
    // zones' feature).
    std::vector<std::shared_ptr<SprotoType::player::DailyInstanceZone>> m_zones;
    // The unfinished zone battle to restore; nullptr when none.
    std::shared_ptr<SprotoType::player::DailyInstanceZone> m_unfinish;

    // One line of the stand-ins' trace (SdkTrace), "DailyInstanceZoneSystem.Init(<zones>)".
    void Init(const sproto::RecordMap<int64_t, SprotoType::player::DailyInstanceZone>& zones) {
        m_zones.clear();
        for (const auto& [id, zone] : zones)
            if (zone) m_zones.push_back(zone);
        SdkTrace::Add("DailyInstanceZoneSystem.Init(" + std::to_string(m_zones.size()) + ")");
    }
    // One line of the stand-ins' trace, "DailyInstanceZoneSystem.InitUnfinishDailyInfo(<zone id>)".
    void InitUnfinishDailyInfo(const std::shared_ptr<SprotoType::player::DailyInstanceZone>& info) {
        m_unfinish = info;
        SdkTrace::Add("DailyInstanceZoneSystem.InitUnfinishDailyInfo(" + std::to_string(info ? info->id() : 0) + ")");
    }
};
