#pragma once
// Two set-up steps that run before a battle object exists: the invasion and daily-zone map merge,
// and the tower-card pool of a card-dungeon battle.
//
// MergeMap changes the MapInfo it is given: callers pass a Clone of a cached map, never the cached
// map itself. The waves it takes from the invasion map are copied, so the boss wave it makes never
// reaches the invasion map's own cache either.
#include <cstdint>
#include <vector>

#include "battle/sim/map/MapInfo.h"

namespace table {
class Config;
}

class MapMerge {
public:
    static void MergeMap(MapInfo& mapInfo, const MapInfo* invadeMapInfo, int32_t difficultValue,
                         const std::vector<int32_t>& limitIds, int32_t bossId, int32_t pathIdx,
                         const table::Config& config);
    static std::vector<int32_t> GetTowerCardPool(uint32_t seed, const table::Config& config);
};
