#include "pvp/PvpSystem.h"

#include "net/NetManager.h"
#include "protocol/battle/battle_log.h"

void PvpSystem::CSGetBattleLog(const std::string& logId, int32_t battleType) {
    if (!NetManager::Instance) return;
    SprotoType::GetBattleLog::request request;
    request.log_id(logId);
    request.battle_type(battleType);
    NetManager::Instance->Send(request);
}
