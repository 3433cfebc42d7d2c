/*
 * Connects a side's input log to the server by filling the three callbacks in its record. Live
 * play of the single-player modes goes through SendUpdate, which picks the mode's manager by
 * battle type; the two PvP callbacks build a message and give it to the network manager. A
 * callback whose manager is absent drops its input silently.
 */
#include "battle/session/BattleSenders.h"

#include <limits>

#include "battle/convert/BattleRequests.h"
#include "battle/sim/core/BattleFunc.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"

namespace {

// The lowest int32_t as the last known frame makes the cut-off filter nothing more out of the
// frames given.
void SendUpdate(const BattleInfo& info, const BattleRecord::InputLog& frames, int32_t frame) {
    // The log hands over only the frames the server lacks.
    const BattleRequests::InputMap inputs = BattleRequests::UpdateInputs(frames, std::numeric_limits<int32_t>::min());
    PveSystem* pve = PveSystem::Instance;
    switch (info.BattleType) {
        case table::BattleType::Pve:
        case table::BattleType::Endless:
        case table::BattleType::EndlessLadder:
            if (pve) pve->CSPveBattleUpdate(frame, inputs);
            break;
        case table::BattleType::Invade:
            if (pve) pve->CSInvadeBattleUpdate(frame, inputs);
            break;
        case table::BattleType::DailyZone:
            if (DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance)
                zones->SendDailyBattleUpdate(frame, inputs);
            break;
        case table::BattleType::Dungen:
            if (pve) pve->CSDungenBattleUpdate(frame, inputs);
            break;
        case table::BattleType::ClimbingTower:
            if (pve) pve->CSClimbingTowerBattleUpdate(BattleFunc::GetModeArg(info.Mode), frame, inputs);
            break;
        default: break;
    }
}

}  // namespace

void BattleSenders::Install(BattleInfo& info) {
    BattleRecord::Senders& send = info.BattleRecord->Send;
    // The callback keeps a bare pointer and reads type and mode at each sending. Changes made
    // after Install therefore count, and the BattleInfo must outlive its record's callbacks.
    BattleInfo* owner = &info;
    send.BattleUpdate = [owner](const BattleRecord::InputLog& frames, int32_t frame) {
        SendUpdate(*owner, frames, frame);
    };
    send.PvpBattleUpdate = [](const BattleRecord::PvpInput& input) {
        if (NetManager::Instance) NetManager::Instance->Send(BattleRequests::PvpBattleUpdate(input.uid, input.input));
    };
    send.PvpBattleSaveInput = [](int32_t netFrame, const std::vector<BattleRecord::PvpInput>& inputs) {
        if (NetManager::Instance) NetManager::Instance->Send(BattleRequests::PvpBattleSaveInput(netFrame, inputs));
    };
}
