#include "modes/PveSystem.h"

#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "modes/ModeRules.h"
#include "player/PlayerSystem.h"
#include "services/ChannelSdks.h"

void PveSystem::Awake() {
    BoundManager::Awake();
    if (UIManager::Instance) UIManager::Instance->SetMapTouchSource(this);
}

void PveSystem::OnDestroy() {
    if (UIManager::Instance) UIManager::Instance->SetMapTouchSource(nullptr);
    BoundManager::OnDestroy();
}

void PveSystem::ResetClimbingTowerByDay() {
    SdkTrace::Add("PveSystem.ResetClimbingTowerByDay()");
    const PlayerSystem* players = PlayerSystem::Instance;
    if (!ClimbingTower || !players || !players->m_player || !players->m_player->playerData) return;
    const std::shared_ptr<SprotoType::player::Personal>& personal = players->m_player->playerData->personal();
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    if (!personal || !common) return;
    modes::ClimbDailyReset(*ClimbingTower, *personal, *common);
}
