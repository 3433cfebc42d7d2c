#include "pvp/PvpSystem.h"

#include "battle/session/StatSystem.h"
#include "battle/sim/battle/Battle.h"
#include "net/NetManager.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/battle/stat.h"

namespace {

std::vector<std::shared_ptr<SprotoType::stat::Tower>> TowersOf(const Battle& side) {
    if (!side.StatBattleEnd) return {};
    return StatSystem::TowerRecords(*side.StatBattleEnd);
}

}  // namespace

void PvpSystem::CSPvpBattleResult(const Battle& battle, int64_t winner, const std::string& result) {
    if (!NetManager::Instance) return;
    SprotoType::PvpBattleResult::request request;
    request.winner(winner);
    request.result(result);
    request.wave(battle.SpawnManager ? battle.SpawnManager->CurWave() : 0);
    request.towers(TowersOf(battle));
    const Battle* opponent = battle.Opponent();
    if (opponent && opponent->BattleInfo->IsRobot) request.rtowers(TowersOf(*opponent));
    NetManager::Instance->Send(request);
}

void PvpSystem::CSGetBattleLog(const std::string& logId, int32_t battleType) {
    if (!NetManager::Instance) return;
    SprotoType::GetBattleLog::request request;
    request.log_id(logId);
    request.battle_type(battleType);
    NetManager::Instance->Send(request);
}

void PvpSystem::SCEmojiNotify(const SprotoType::EmojiNotify::request& record) {
    if (OnEmojiNotify) OnEmojiNotify(static_cast<int32_t>(record.emoji()));
}
