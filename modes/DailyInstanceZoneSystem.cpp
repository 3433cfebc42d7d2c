#include "modes/DailyInstanceZoneSystem.h"

#include "battle/session/BattleSystem.h"
#include "core/Setting.h"
#include "engine/Debug.h"
#include "net/NetManager.h"

// ---- stand-ins until the daily zones' feature ----

void DailyInstanceZoneSystem::SendDailyStart(int32_t seed, const table::BattleConfig* config,
                                             const CardSetModel* team) {
    (void)team;
    const BattleSystem* battles = BattleSystem::Instance;
    const OneDailyData* zone = CurDailyData();
    if (!NetManager::Instance || !battles || !battles->BattleInfo || !zone) return;
    BattleRequests::Team payload = BattleRequests::TeamOf(*battles->BattleInfo);
    if (config) payload.runes.clear();
    NetManager::Instance->Send(
        BattleRequests::InstanceZoneBattleStart(zone->DailyZoneId, seed, payload, Setting::RepVersion()));
}

// ---- the zone battle's input updates ----

void DailyInstanceZoneSystem::SendDailyBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs) {
    const OneDailyData* zone = CurDailyData();
    if (!zone) {
        engine::Debug::LogError("DailyInstanceZoneSystem: an update without a current zone");
        return;
    }
    if (!NetManager::Instance) return;
    SprotoType::InstanceZoneBattleUpdate::request request;
    request.instance_zone_id(zone->DailyZoneId);
    request.frame_id(frame);
    request.inputs(inputs);
    NetManager::Instance->Send(request);
}
