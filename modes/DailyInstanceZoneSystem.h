#pragma once
// The daily instance zones. So far it holds its place in the application root's creation order
// (GameApp), its incoming messages, as the empty defaults of its generated handler set, and what
// the player load hands it; its feature fills them in here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/BoundManager.h"
#include "net/dispatch/DailyInstanceZoneSystemHandlers.h"
#include "protocol/SprotoMap.h"
#include "protocol/player/zones.h"
#include "services/ChannelSdks.h"

class DailyInstanceZoneSystem
    : public BoundManager<DailyInstanceZoneSystem, netdispatch::DailyInstanceZoneSystemHandlers> {
public:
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
