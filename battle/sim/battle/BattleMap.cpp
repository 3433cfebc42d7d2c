#include "battle/sim/battle/BattleMap.h"

#include "battle/sim/battle/Battle.h"

BattleMap::BattleMap(Battle& battle, std::shared_ptr<MapInfo> mapInfo, IMapHost* host)
    : m_battle(battle), m_info(mapInfo ? std::move(mapInfo) : std::make_shared<MapInfo>()), m_host(host) {}

::Map& BattleMap::Get() const {
    if (!m_map) {
        m_map = std::make_unique<::Map>(*m_battle.BattleInfo, *m_battle.BattleProperty, m_battle.Config(),
                                        m_battle.BattleLog.get(), m_host);
        m_map->mapInfo = m_info;
    }
    return *m_map;
}

MapBounds BattleMap::Bounds() const {
    MapBounds b;
    b.MapX = m_info->MapX;
    b.MapY = m_info->MapY;
    b.MapLeft = m_info->MapLeft;
    b.MapDown = m_info->MapDown;
    return b;
}

int32_t BattleMap::DifficultValue() const {
    // Unset difficulty reads as 10000, as the units expect.
    const int32_t v = m_info->MapEnemyInfos ? m_info->MapEnemyInfos->DifficultValue : 0;
    return v == 0 ? 10000 : v;
}
