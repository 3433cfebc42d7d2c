#pragma once
// The daily instance zones. So far it holds its place in the application root's creation order
// (GameApp), its incoming messages, as the empty defaults of its generated handler set, and what
// the player load hands it; its feature fills them in here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/convert/BattleRequests.h"
#include "config/gen/TableRecords.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/DailyInstanceZoneSystemHandlers.h"
#include "player/CardSetModel.h"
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

    // ---- stand-ins until the daily zones' feature ----
    // The zone chosen for the next battle.
    struct OneDailyData {
        int32_t DailyZoneId = 0;
        std::string MapName;
        int32_t Grade = 0;
        int32_t PlayTimes = 0;
    };
    std::shared_ptr<OneDailyData> m_cur_daily_data;
    // The current zone, or nullptr before one is chosen.
    const OneDailyData* CurDailyData() const { return m_cur_daily_data.get(); }
    // Sends InstanceZoneBattleStart (172) for the current zone with the line-up of the battle
    // starter's record (no runes with a fixed configuration).
    void SendDailyStart(int32_t seed, const table::BattleConfig* config, const CardSetModel* team);

    // ---- the zone battle's input updates ----
    // InstanceZoneBattleUpdate (173) for the current zone; nothing before a zone is chosen.
    void SendDailyBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs);

    // ---- stand-in until the daily zones' feature raises it ----
    // A daily zone was swept.
    engine::Event<> OnSweep;
};
