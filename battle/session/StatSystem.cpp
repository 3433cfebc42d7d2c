#include "battle/session/StatSystem.h"

#include "net/NetManager.h"

// ---- stand-in until the statistics' feature ----

void StatSystem::StatBattleEnd(const SprotoType::StatBattleEnd::request& record) {
    if (NetManager::Instance) NetManager::Instance->Send(record);
}
