#pragma once
// The towers of the player. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "base/OrderedMap.h"
#include "core/ManagerComponent.h"
#include "player/PlayerSystem.h"
#include "player/TowerModel.h"

class TowerSystem : public ManagerComponent<TowerSystem> {
public:
    // ---- stand-in for the line-ups until the towers' feature lands ----
    // The loaded player's tower map (an empty one before a load).
    const base::OrderedMap<int32_t, TowerModel>& m_towers() const {
        static const base::OrderedMap<int32_t, TowerModel> kNone;
        const PlayerSystem* players = PlayerSystem::Instance;
        return players && players->m_player ? players->m_player->m_tower.m_towers : kNone;
    }
};
