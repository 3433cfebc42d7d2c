#pragma once
// The tech-derived levels of one battle side: tower levels and upgrade caps, tower skill levels and
// locks, forged weapon values, hero and god-tower levels. In card-dungeon battles the levels come
// from the dungeon's cards, capped by the techs.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "battle/sim/setup/BattleInfo.h"

namespace table {
class Config;
enum class TowerStyle : int32_t;
}  // namespace table

// What a card-dungeon battle knows of its current card levels (kept by its deck, battle/skills).
class IDungeonLevels {
public:
    virtual ~IDungeonLevels() = default;
    // The dungeon's tower level of a tower style; 1 when it has none.
    virtual int32_t TowerLevel(table::TowerStyle style) const = 0;
    virtual int32_t HeroLevel() const = 0;
    virtual int32_t GodTowerLevel() const = 0;
};

class BattleTech {
public:
    std::map<int32_t, int32_t> towerSkillLevelMap;
    std::map<int32_t, std::vector<int32_t>> weaponValuesDict;
    std::map<int32_t, int32_t> towerMaxLevel;

    // Answers the card dungeon's current levels, or none (outside card-dungeon battles, or before
    // the deck exists); asked at each call, since the levels change during the battle.
    using DungeonSource = std::function<const IDungeonLevels*()>;

    // The record and the configuration must outlive the techs. The configuration's tech indexes
    // (_tech_types through the tech lookup, _all_tech_skills) answer the rows.
    BattleTech(BattleInfo& info, const table::Config& config, DungeonSource dungeon = {});

    void Init();

    // The upgrade caps of the record's towers; also writes the tech levels into its tower list.
    static std::map<int32_t, int32_t> GetTowerMaxLevel(BattleInfo& battleInfo, const table::Config& config);
    int32_t GetTowerMaxLevel(int32_t towerType) const;
    int32_t GetTowerSkillLevel(int32_t skillID) const;
    bool IsLockedSkill(int32_t skillID) const;
    int32_t GetWeaponValue(int32_t towerType) const;
    int32_t GetMaxTowerLevel(int32_t towerType) const;
    int32_t GetTowerLevel(int32_t towerType) const;
    int32_t GetHeroLevel() const;
    int32_t GetGodTowerLevel(int32_t id) const;

private:
    bool IsDungeon() const { return m_info.BattleType == table::BattleType::Dungen; }
    const IDungeonLevels* Dungeon() const { return m_dungeon ? m_dungeon() : nullptr; }
    bool IsTechSkill(int32_t skillID) const;

    BattleInfo& m_info;
    const table::Config& m_config;
    DungeonSource m_dungeon;
};
