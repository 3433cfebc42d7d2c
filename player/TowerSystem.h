#pragma once
// The tower manager: the player's buildable towers (PlayerModel::m_tower), derived from the owned
// tower techs. The tech manager rebuilds them whenever its techs change.
#include <cstdint>

#include "base/OrderedMap.h"
#include "core/ManagerComponent.h"
#include "player/TowerModel.h"

class TowerSystem : public ManagerComponent<TowerSystem> {
public:
    using TowerMap = base::OrderedMap<int32_t, TowerModel>;
    // The loaded player's towers by tower type (empty before a load).
    const TowerMap& m_towers() const;
    // One tower per tower type, at the level of the first owned tower tech of that type (the
    // techs' map order); weapons never.
    void UpdateTowers();
};
