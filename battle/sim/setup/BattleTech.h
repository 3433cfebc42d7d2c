#pragma once
// The tech-derived levels of one battle side: tower levels and upgrade caps, tower skill levels and
// locks, forged weapon values, hero and god-tower levels. In card-dungeon battles the levels come
// from the dungeon's cards, capped by the techs.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "battle/sim/setup/BattleInfo.h"

namespace table {
class Config;
enum class TowerStyle : int32_t;
}

// What a card-dungeon battle knows of its current card levels (kept by the dungeon mode).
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

    // The record and the configuration must outlive the techs; `dungeon` is set in dungeon
    // battles only (it may change later, the levels are read at each call).
    BattleTech(BattleInfo& info, const table::Config& config, const IDungeonLevels* dungeon = nullptr);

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

    // Every skill that some tech levels.
    static std::set<int32_t> AllTechSkills(const table::Config& config);

private:
    bool IsDungeon() const { return m_info.BattleType == table::BattleType::Dungen; }

    BattleInfo& m_info;
    const table::Config& m_config;
    const IDungeonLevels* m_dungeon;
    std::set<int32_t> m_allTechSkills;
};
