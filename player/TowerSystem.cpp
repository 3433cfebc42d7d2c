/*
 * Derives the player's towers from the owned techs and gives read access to them. Both methods use
 * the one map inside the player model, so a rebuild shows at once through the reference.
 */
#include "player/TowerSystem.h"

#include <string>

#include "base/Log.h"
#include "core/ResManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"

const TowerSystem::TowerMap& TowerSystem::m_towers() const {
    // Static, so that the returned reference outlives the call.
    static const TowerMap kNone;
    const PlayerModel* player = accessors::LoadedPlayer();
    return player ? player->m_tower.m_towers : kNone;
}

void TowerSystem::UpdateTowers() {
    PlayerModel* player = accessors::LoadedPlayer();
    if (!player) return;
    TowerMap& towers = player->m_tower.m_towers;
    towers.clear();
    const table::Config* config = ResManager::Config.get();
    if (!config) return;
    for (const auto& [type, tech] : player->m_techs) {
        auto row = config->_tech_types.find(tech.m_tech_type);
        if (row == config->_tech_types.end()) {
            base::LogWarning("UpdateTowers: no tech row of type " + std::to_string(tech.m_tech_type));
            continue;
        }
        const table::TechDefine& def = *row->second;
        // The first tech wins: with techs of level 3 and then 5 for tower type 2, the tower keeps
        // level 3.
        if (def.TechActionType != table::TechActionType::UpgradeTowerLevel || towers.contains(def.TowerType)) continue;
        towers.insert({def.TowerType, TowerModel(def.TowerType, tech.m_tech_level)});
    }
}
