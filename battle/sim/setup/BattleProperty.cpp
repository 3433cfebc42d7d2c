/*
 * Turns a side's tag-based percent rates and the tower rows into build prices, sell refunds and
 * placement limits. Both price methods sum their own rate list through one tag matcher and apply
 * the sum as a factor on the base amount. A placement limit comes from the level-1 row until a
 * change is stored for that tower type, after which the stored total answers.
 */
#include "battle/sim/setup/BattleProperty.h"

#include <string>

#include "battle/sim/core/BattleLog.h"
#include "config/Config.h"

BattleProperty::BattleProperty(table::BattleType battleType, const table::Config* config) : m_config(config) {
    if (battleType == table::BattleType::Dungen) {
        CleanWave = true;
        CleanWaveTime = Fix64(5);
    }
}

Fix64 BattleProperty::TagRate(const std::vector<TagsValue>& list, const table::TowerDefine& towerDefine) {
    Fix64 rate = Fix64::Zero;
    // An entry counts once for every tag of the row that it lists.
    for (const TagsValue& entry : list)
        for (int32_t tag : towerDefine.Tag)
            for (int32_t t : entry.Tags)
                if (t == tag) {
                    rate += entry.Value;
                    // Ends the scan for this tower tag only: a tag repeated inside an entry adds
                    // once, while an entry of value 10 listing two different tags of the tower
                    // adds 20.
                    break;
                }
    return rate;
}

Fix64 BattleProperty::GetBuildCost(const table::TowerDefine& towerDefine) const {
    const Fix64 rate = TagRate(TowerBuidlCostRate, towerDefine);
    return towerDefine.Cost * (Fix64(1) + rate / 100);
}

int32_t BattleProperty::GetSellGold(const table::TowerDefine& towerDefine, Fix64 cost) const {
    const Fix64 rate = TagRate(TowerSellGoldRate, towerDefine);
    // Cost 200, SellRatio 50 and rate 50 give a share of 100, a bonus of 1.5 and a refund of 150.
    Fix64 share = cost * Fix64(towerDefine.SellRatio);
    share = share / 100;
    const Fix64 bonus = Fix64(1) + rate / 100;
    const Fix64 refund = share * bonus;
    return static_cast<int32_t>(refund);
}

int32_t BattleProperty::LevelOnePlaceCount(int32_t towerType) const {
    const table::TowerDefine* row = m_config ? m_config->GetTowerByTypeAndLevel(towerType, 1) : nullptr;
    if (row) return row->MaxPlaceCount;
    // A type without a level-1 row has no place count to give; it may have none placed.
    BattleLog::LogError("no level 1 tower of type " + std::to_string(towerType));
    return 0;
}

void BattleProperty::AddMaxPlaceCount(int32_t towerType, int32_t count) {
    auto it = maxPlaceCountDict.find(towerType);
    if (it != maxPlaceCountDict.end()) {
        it->second += count;
        return;
    }
    // The base enters the total once, here; with base 3, adding 1 and then 2 stores 4, then 6.
    maxPlaceCountDict.emplace(towerType, count + LevelOnePlaceCount(towerType));
}

int32_t BattleProperty::GetMaxPlaceCount(int32_t towerType) const {
    auto it = maxPlaceCountDict.find(towerType);
    if (it != maxPlaceCountDict.end()) return it->second;
    return LevelOnePlaceCount(towerType);
}
