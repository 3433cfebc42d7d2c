#pragma once
// The load-time presets of the configuration: after every row is read, PreSet completes row
// columns that follow from other rows, turns the text columns of nested records into their
// per-level lists, and builds the derived indexes that the client reads instead of searching rows.
// The loader (table::ConfigFromBin, config/Config.h) runs them; tests may run the steps apart:
//
//   auto read = table::LoadConfigData(bytes);
//   if (read) (*read)->PreSet();   // PresetError on a broken table file
//
// Indexes point into the configuration's own row lists; they are filled once and only read
// afterwards: nothing in a prepared configuration changes on a read, so one configuration may be
// read from several threads. Maps iterate in insertion order (table order), as the screens that
// walk them expect.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "config/ConfigTypes.h"
#include "config/gen/ConfigTables.h"

namespace table {

// A broken table file found by a preset: a repeated key in an index that adds, or a set-up text
// that is not well formed. PreSet stops there and the load does not complete.
class PresetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class K, class V>
using Dict = base::OrderedMap<K, V>;

class ConfigPresets : public ConfigTables {
public:
    // Runs every preset in its fixed order. Throws PresetError on a broken table file.
    void PreSet();

    // The player layer's maker of set-up hero models, set before the presets run (the loader's
    // caller hands it over); without one a set-up keeps the plain record.
    HeroModelMaker heroModelMaker;

    // --- units, skills and battle set-ups ---
    Dict<int32_t, Dict<int32_t, TowerDefine*>> _tower_type_level;
    Dict<int32_t, int32_t> towerTypeIDMap;
    std::vector<HeroDefine*> HeroList;
    Dict<int32_t, TechDefine*> _tech_types;
    Dict<int32_t, TechDefine*> _tech_towers;
    Dict<int32_t, TechDefine*> _tech_skill;
    Dict<int32_t, bool> _all_tech_skills;
    Dict<int32_t, Dict<int32_t, HeroFeatureDefine*>> _feature_hero_stage;
    Dict<int32_t, Dict<int32_t, HeroFeatureDefine*>> _feature_godtower_stage;
    Dict<int32_t, std::vector<HeroFeatureDefine*>> _feature_hero;
    Dict<int32_t, std::vector<HeroFeatureDefine*>> _feature_godtower;
    Dict<int32_t, Dict<int32_t, HeroWakeDefine*>> _herowake_star;
    Dict<int32_t, Dict<int32_t, HeroWakeDefine*>> _godtower_wake_star;

    // --- levels, items, shops and services ---
    Dict<int32_t, std::vector<CheckPointDefine*>> _check_point_levels;
    Dict<int32_t, std::vector<int32_t>> _chapterLevelDict;
    Dict<int32_t, int32_t> _chapterEndlessDict;
    Dict<int32_t, int32_t> _chapterBossDict;
    std::vector<int32_t> _CrystalLevelList;
    Dict<int32_t, PlayerLevelDefine*> _player_levels;
    std::vector<TipsDefine*> EnterGameTips;
    std::vector<TipsDefine*> MuseumTips;
    std::vector<TipsDefine*> EnterBattleTips;
    Dict<int32_t, std::vector<ItemDefine*>> _items_types;
    Dict<int32_t, ItemDefine*> _items_tech_type;
    Dict<int32_t, ItemDefine*> _items_prop_id;
    Dict<int32_t, ItemDefine*> _items_rune_id;
    Dict<int32_t, ItemDefine*> _items_Head_id;
    Dict<int32_t, ItemDefine*> _items_Frame_id;
    Dict<int32_t, AchievementDefine*> _achs_id;
    Dict<int32_t, std::vector<ShopDefine*>> AreanGoodsDict;
    std::vector<ShopDefine*> CommonGoodsList;
    ShopDefine* WorkerGoods = nullptr;
    ShopDefine* StardustGoods = nullptr;
    std::vector<ShopDefine*> FirstRechargeGoodsList;
    Dict<int32_t, Dict<int32_t, ShopDefine*>> packDict;
    Dict<int32_t, EndLessRewardDefine*> _endRewardDic;
    // Carried for callers; no rule sets or reads it.
    const RuneDefine* runeDefine = nullptr;

    // --- the presets, in PreSet's order ---
    void LoadTowerTypeLevel();
    void LoadTechTypeLevels();
    void LoadAchsId();
    void LoadFeatureHeroStage();
    void PresetTower();
    void PresetTargetArgs();
    void PresetBuffArgs();
    void PresetMonster();
    void PresetHero();
    void PresetBattleConfig();
    void LoadHeroWake();
    void LoadTask();
    void LoadItemsId();
    void LoadCheckPointLevels();
    void LoadAgeLevels();
    void PresetShop();
    void PresetPack();
    void LoadEndLessReward();
    void PresetTips();
    // Last: the derived members of single rows (BuildDerived) and the lookup tables of the
    // getters below, which read the indexes built above.
    void PresetDerived();
    void PresetLookups();

    static void HandleTargetArgs(TargetArgs& targetArgs);
    // Builds the derived members of one set-up; the hero models read this configuration.
    void SetBattleConfig(BattleConfig& battleConfig) const;

    // --- getters ---
    // nullptr (and an error line) for a type without rows, nullptr for a level the type lacks.
    const TowerDefine* GetTowerByTypeAndLevel(int32_t type, int32_t level) const;
    // 0 for a type without a level-1 row.
    int32_t GetBaseTowerByType(int32_t towerType) const;
    int32_t GetHeroIndex(const HeroDefine* heroDefine) const;
    // nullptr when HeroList is empty or the position lies outside it.
    const HeroDefine* GetHero(int32_t index, int32_t dir) const;
    const HeroDefine* GetNextHero(const HeroDefine* heroDef, int32_t dir) const;
    bool ContainActiveSkill(int32_t active_skill_id) const;
    bool ContainPassiveSkill(int32_t passive_skill_id) const;
    static bool IsActiveSkill(Fix64 v);
    // nullptr for a hero without wake rows.
    const HeroWakeDefine* GetHeroWakeNext(int32_t hero_id, int32_t star, bool mainHero) const;
    // The hero pieces needed in all to reach `star`, or -1 when the hero has no row for it.
    int32_t HeroPieceCount(int32_t heroId, int32_t star) const;

    // nullptr for a level number without rows.
    const CheckPointDefine* GetBaseCheckPointDefine(int32_t level) const;
    static int32_t GetFirstLevel(int32_t chapterLevel) { return chapterLevel * 100 + 1; }
    const CheckPointDefine* GetCheckPointDefine(int32_t level, int32_t difficut) const;
    int32_t TotalStar() const;
    // nullptr for an empty list. The choice is the loading screen's decoration, not battle data.
    const TipsDefine* GetEnterGameTips() const;
    const TipsDefine* GetMuseumTips() const;
    const ItemDefine* GetItemByTechType(int32_t tech_type) const;
    const ItemDefine* GetItemByPropId(int32_t propId) const;
    const ItemDefine* GetItemByRuneId(int32_t rune_id) const;
    static std::vector<ItemStack> ConvertToItemModels(const std::vector<int32_t>& itemCount);
    const ShopDefine* GetPack(int32_t groupId, int32_t priority) const;
    // nullptr for a zone or grade without a mode row; PresetError, at every call, when the
    // daily zones repeat a zone id or a mode grade.
    const DailyModeADefine* GetDailyDefine(int32_t zoneId, int32_t grade) const;
    // nullptr for a channel that no partition serves.
    const ServerPartitionDefine* GetServerPartitionByChannel(int32_t channel) const;
    const MuseumLevelDefine* GetMuseumLevelByLevel(int32_t level) const;
    const MuseumStatueDefine* GetMuseumStatueById(int32_t id) const;
    const MuseumFacilityDefine* GetMuseumFacilityById(int32_t id) const;
    std::vector<const MuseumFacilityDefine*> GetUnlockFacilityByLevel(int32_t level) const;

    // Built by PresetLookups. A repeated zone id or grade leaves dailyZoneDict empty and its
    // error in dailyZoneError: it belongs to the callers of GetDailyDefine, not to the load.
    int32_t totalStar = 0;
    Dict<int32_t, Dict<int32_t, DailyModeADefine*>> dailyZoneDict;
    std::string dailyZoneError;
    Dict<int32_t, ServerPartitionDefine*> ChannelPartitionDict;
    Dict<int32_t, std::vector<const MuseumFacilityDefine*>> unlockFacilityDict;

private:
    const Config& Self() const;
};

// The derived members of one row, which its accessors read (config/RowAccessors.cpp). PreSet
// builds them for every row; a row made in code gets them by the same call.
void BuildDerived(CheckPointDefine& row, const Config& config);
void BuildDerived(DailyModeADefine& row);
void BuildDerived(TechDefine& row, const Config& config);
void BuildDerived(ItemDefine& row);
void BuildDerived(AchievementDefine& row);
void BuildDerived(TaskDefine& row);
void BuildDerived(PlayerLevelDefine& row);
void BuildDerived(MonthlyCardDefine& row, const Config& config);

}  // namespace table
