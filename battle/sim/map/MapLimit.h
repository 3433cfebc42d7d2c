#pragma once
// The special rules a map file names for its battles (rows of the map limit table): a buff on
// every hero and monster, a tower count, no kill gold, a hero with one life, a gift tower, waves
// that wait for a clear field, ... Init applies them first of all initialisation steps, before the
// techs are computed and the hero is spawned: it writes the side's rule numbers, adds techs and a
// tower to the set-up record and subscribes handlers to the battle's events.
#include <cstdint>
#include <vector>

#include "battle/sim/setup/BattleRuleSlots.h"

class Map;
class MapLimitInfos;
class Unit;
namespace table {
struct MapLimitDefine;
}

class MapLimit final : public IMapLimit {
public:
    explicit MapLimit(Map& map) : map(map) {}

    const MapLimitInfos& mapLimitInfos() const;
    // The ConfigTableLimit parameters of the map, as row ids.
    void Init() override;
    // The rows in order; a row id without a row is skipped (logged by the lookup).
    void ConfigTableLimit(const std::vector<int32_t>& limitIDList);
    void AddBuff(const table::MapLimitDefine& limitDefine);
    void InnerAddBuff(const table::MapLimitDefine& limitDefine, Unit* unit);
    void OneBlood(const table::MapLimitDefine& limitDefine);
    void GiftCard(const table::MapLimitDefine& limitDefine);

    Map& map;
};
