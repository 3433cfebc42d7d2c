/*
 * Derives a battle side's levels, caps and weapon values from its tech list and configuration
 * rows. Init must run before the skill, weapon and cap queries, which read the maps it fills.
 * Tower, hero and god-tower levels are worked out at each call instead, and in a dungeon battle
 * they follow the deck's current card levels, so dungeon weapon values change with them.
 */
#include "battle/sim/setup/BattleTech.h"

#include <algorithm>
#include <string>

#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "config/Config.h"

namespace {

const table::TechDefine* TechRow(const table::Config& config, int32_t techType) {
    return config.GetTechByTechType(techType);
}

int32_t TowerTypeOfRow(const table::Config& config, int32_t towerId) {
    const auto* row = config.GetTowerByid(towerId);
    return row ? row->TowerType : -1;
}

}  // namespace

BattleTech::BattleTech(BattleInfo& info, const table::Config& config, DungeonSource dungeon)
    : m_info(info), m_config(config), m_dungeon(std::move(dungeon)) {}

bool BattleTech::IsTechSkill(int32_t skillID) const { return m_config._all_tech_skills.count(skillID) != 0; }

void BattleTech::Init() {
    for (const BattleInfo::Tech& tech : m_info.techs) {
        const auto* row = TechRow(m_config, tech.ID);
        if (!row || row->TechActionType != table::TechActionType::UpgradeTowerSkillLevel) continue;
        for (int32_t skill : row->TechArgs1) {
            if (!towerSkillLevelMap.emplace(skill, tech.Level).second) {
                // Two techs naming one skill: the first level stays.
                BattleLog::LogError("tech skill twice " + std::to_string(skill));
            }
            // A dungeon keeps the whole list because GetWeaponValue sums a part of it that grows
            // with the tower's level; other battles need one number.
            weaponValuesDict[row->TowerType] = IsDungeon() ? tech.Values : std::vector<int32_t>{tech.Value};
        }
    }
    for (const auto& [from, to] : m_info.ReplaceTowerDict) {
        (void)from;
        const auto* row = m_config.GetTowerByid(to);
        if (!row) continue;
        // Tech skills are left out: without a tech they must stay absent, so that
        // GetTowerSkillLevel answers 0 and they count as locked.
        for (int32_t skill : row->ActiveSkill)
            if (!IsTechSkill(skill)) towerSkillLevelMap[skill] = 1;
    }
    towerMaxLevel = GetTowerMaxLevel(m_info, m_config);
}

std::map<int32_t, int32_t> BattleTech::GetTowerMaxLevel(BattleInfo& battleInfo, const table::Config& config) {
    std::map<int32_t, int32_t> caps;
    for (const BattleInfo::Tech& tech : battleInfo.techs) {
        const auto* row = TechRow(config, tech.ID);
        if (!row || row->TechActionType != table::TechActionType::UpgradeTowerLevel) continue;
        if (caps.count(row->TowerType))
            BattleLog::LogError("tech error" + std::to_string(battleInfo.techs.size()));
        else
            caps.emplace(row->TowerType, BattleFunc::GetArg(row->UnitLevel, tech.Level));
        for (auto& tower : battleInfo.towerList)
            if (TowerTypeOfRow(config, tower.ID) == row->TowerType) tower.Level = tech.Level;
        // A replacing tower may have another type, so it is found by id and takes the tech level
        // of the type it replaces.
        for (const auto& [from, to] : battleInfo.ReplaceTowerDict) {
            if (TowerTypeOfRow(config, from) != row->TowerType) continue;
            for (auto& tower : battleInfo.towerList)
                if (tower.ID == to) tower.Level = tech.Level;
        }
    }
    // Runs after the tech loop, so a replacing type's own cap wins whatever the tech order. If
    // type 3 is capped at 10 and its replacement type 7 has no cap, 7 gets 10.
    for (const auto& [from, to] : battleInfo.ReplaceTowerDict) {
        auto it = caps.find(TowerTypeOfRow(config, from));
        if (it == caps.end()) continue;
        const int32_t cap = it->second;
        // A replacing type that has a cap of its own keeps it.
        if (!caps.emplace(TowerTypeOfRow(config, to), cap).second)
            BattleLog::LogError("tower cap twice " + std::to_string(TowerTypeOfRow(config, to)));
    }
    return caps;
}

int32_t BattleTech::GetTowerMaxLevel(int32_t towerType) const {
    auto it = towerMaxLevel.find(towerType);
    return it == towerMaxLevel.end() ? 1 : it->second;
}

int32_t BattleTech::GetTowerSkillLevel(int32_t skillID) const {
    auto it = towerSkillLevelMap.find(skillID);
    if (it != towerSkillLevelMap.end()) return it->second;
    return IsTechSkill(skillID) ? 0 : 1;
}

bool BattleTech::IsLockedSkill(int32_t skillID) const {
    return IsTechSkill(skillID) && GetTowerSkillLevel(skillID) == 0;
}

// Falls back to the replaced type's values when the type has none. In a dungeon the first n values
// are added, n being the tower's level: {5, 3, 2} gives 8 at level 2 and 10 at level 9.
int32_t BattleTech::GetWeaponValue(int32_t towerType) const {
    auto it = weaponValuesDict.find(towerType);
    if (it == weaponValuesDict.end()) it = weaponValuesDict.find(m_info.ReplacedTowerType(towerType));
    if (it == weaponValuesDict.end()) return 0;
    const std::vector<int32_t>& values = it->second;
    if (!IsDungeon()) return values.empty() ? 0 : values.front();
    // A negative level becomes 0 before the cast, which would otherwise turn it into a huge count.
    const size_t n = std::min(static_cast<size_t>(std::max(GetTowerLevel(towerType), 0)), values.size());
    uint32_t sum = 0;  // wraps like the 32-bit sum every peer computes
    for (size_t i = 0; i < n; ++i) sum += static_cast<uint32_t>(values[i]);
    return static_cast<int32_t>(sum);
}

// Gives the tech's own level, not the upgrade cap that GetTowerMaxLevel returns; the first
// matching tech in list order decides, and without one the level is 1.
int32_t BattleTech::GetMaxTowerLevel(int32_t towerType) const {
    const int32_t replaced = m_info.ReplacedTowerType(towerType);
    for (const BattleInfo::Tech& tech : m_info.techs) {
        const auto* row = TechRow(m_config, tech.ID);
        if (!row || row->TechActionType != table::TechActionType::UpgradeTowerLevel) continue;
        if (row->TowerType == towerType || row->TowerType == replaced) return tech.Level;
    }
    return 1;
}

// In a dungeon the tech level bounds the card level: card 5 with tech 3 gives 3. Without a deck or
// a level-1 row the card level counts as 1.
int32_t BattleTech::GetTowerLevel(int32_t towerType) const {
    const int32_t m = GetMaxTowerLevel(towerType);
    if (!IsDungeon()) return m;
    const IDungeonLevels* dungeon = Dungeon();
    const table::TowerDefine* row = m_config.GetTowerByTypeAndLevel(towerType, 1);
    const int32_t d = (row && dungeon) ? dungeon->TowerLevel(row->TowerStyle) : 1;
    return BattleFunc::Clamp(d, 1, m);
}

int32_t BattleTech::GetHeroLevel() const {
    if (const IDungeonLevels* dungeon = Dungeon(); IsDungeon() && dungeon) return dungeon->HeroLevel();
    return m_info.hero.Level;
}

int32_t BattleTech::GetGodTowerLevel(int32_t id) const {
    const BattleInfo::Hero* g = m_info.GetGodTower(id);
    if (!g) return 1;
    const IDungeonLevels* dungeon = Dungeon();
    // Without a deck the record's level stands, unlike GetTowerLevel, which then falls back to 1.
    if (!IsDungeon() || !dungeon) return g->Level;
    return BattleFunc::Clamp(dungeon->GodTowerLevel(), 1, g->Level);
}
