#pragma once
// The rule numbers of one battle side: gold bonuses, build and sell price rates by tower tag,
// wave-time rate, tower limits, recovery switches, the clean-wave rule and the heal multiplier.
// Percents are Fix64 whole percent (10.0 is 10 %), always divided by the integer 100 first.
#include <cstdint>
#include <map>
#include <vector>

#include "base/Fix64.h"
#include "config/gen/TableEnums.h"

namespace table {
class Config;
struct TowerDefine;
}  // namespace table

class BattleProperty {
public:
    class TagsValue {
    public:
        std::vector<int32_t> Tags;
        Fix64 Value;
    };

    Fix64 KillGoldRate;
    int32_t InitGold = 0;
    std::vector<TagsValue> TowerBuidlCostRate;
    std::vector<TagsValue> TowerSellGoldRate;
    Fix64 SpawnMonsterTimeRate;
    int32_t TowerCountLimit = 2147483647;
    bool CanMovePointRecover = true;
    bool CanLifeRecover = true;
    int32_t InitMovePoint = -1;
    int32_t GetMovePoint = -1;
    Fix64 PropPriceDown;
    bool NoGold = false;
    bool UseConfigWaveInterval = false;
    bool CleanWave = false;
    Fix64 CleanWaveTime;
    std::map<int32_t, int32_t> maxPlaceCountDict;
    Fix64 HealRate = Fix64(1);

    // `config` answers the level-1 tower rows of the place counts (GetTowerByTypeAndLevel); it must
    // outlive this record.
    BattleProperty(table::BattleType battleType, const table::Config* config);

    Fix64 GetBuildCost(const table::TowerDefine& towerDefine) const;
    int32_t GetSellGold(const table::TowerDefine& towerDefine, Fix64 cost) const;
    void AddMaxPlaceCount(int32_t towerType, int32_t count);
    int32_t GetMaxPlaceCount(int32_t towerType) const;

private:
    static Fix64 TagRate(const std::vector<TagsValue>& list, const table::TowerDefine& towerDefine);
    int32_t LevelOnePlaceCount(int32_t towerType) const;

    const table::Config* m_config;
};
