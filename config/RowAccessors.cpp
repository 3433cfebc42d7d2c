// Accessors of campaign, mode, unit, tech, skill, item and meta rows. Texts are parsed once, by the
// load-time presets (BuildDerived), into the row's derived members; the accessors only read them,
// so a loaded configuration may be read from several threads. Inputs that the tables never hold
// (odd reward lists, unknown keys, levels out of range) get a defined quiet answer.
#include <algorithm>

#include <string_view>
#include "base/TextSplit.h"

#include "base/Log.h"
#include "base/XArray.h"
#include "config/BuffArgsLevels.h"
#include "config/Config.h"
#include "config/ConfigPresets.h"
#include "config/PerLevel.h"

namespace table {
namespace {

// id,count pairs in order, pairs of id 0 skipped (the item system's conversion). A repeated id
// adds to its stack rather than failing a screen.
tsl::ordered_map<int32_t, ItemStack> ToItems(const std::vector<int32_t>& flat) {
    tsl::ordered_map<int32_t, ItemStack> out;
    // The bound leaves out an unpaired last number: {5, 10, 0, 3, 5, 2, 7} gives the one entry 5
    // with count 12, as the pair of id 0 is skipped and the lone 7 is never read.
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
        if (flat[i] == 0) continue;
        auto it = out.find(flat[i]);
        // A repeated id keeps the place of its first appearance. The write goes through it.value()
        // because an ordered_map iterator gives only const access through it->second.
        if (it == out.end())
            out.emplace(flat[i], ItemStack{flat[i], flat[i + 1]});
        else
            it.value().count += flat[i + 1];
    }
    return out;
}

// Unlike ToItems this keeps the order, repeated ids and pairs of id 0. `first` steps over leading
// numbers that are not items: {100, 1, 5, 2, 7} from 1 gives {1, 5} and {2, 7}. An unpaired last
// number is dropped.
std::vector<ItemStack> Pairs(const std::vector<int32_t>& ints, size_t first) {
    std::vector<ItemStack> out;
    for (size_t i = first; i + 1 < ints.size(); i += 2) out.push_back({ints[i], ints[i + 1]});
    return out;
}

// One decimal number; a piece that is not one counts as 0 (a broken text shows as nothing).
int32_t Number(std::string_view piece) {
    try {
        std::vector<int32_t> v = ParseLevelInts(piece);
        // Exactly one number is accepted, so a piece that parses to several numbers, or to none,
        // counts as 0 as well.
        return v.size() == 1 ? v.front() : 0;
    } catch (const TableFormatError&) {
        return 0;
    }
}

// A text that ParseLevelInts refuses with TableFormatError is lost as a whole; the empty list
// makes both callers below skip it. Other exceptions pass through.
std::vector<int32_t> Numbers(std::string_view text) {
    try {
        return ParseLevelInts(text);
    } catch (const TableFormatError&) {
        return {};
    }
}

// Accessors that return a reference need a list that outlives the call; this one is shared by them
// all, and its first use is thread-safe.
const std::vector<ItemStack>& NoItems() {
    static const std::vector<ItemStack> none;
    return none;
}

// base x (1 + wake column) in Fix64, rounded up to a whole number.
int32_t WakeScaled(int32_t base, const Dict<int32_t, Dict<int32_t, HeroWakeDefine*>>& index, int32_t id, int32_t star,
                   Fix64 HeroWakeDefine::*column) {
    // A star below 1, an id without wake rows and a star without a row all leave the base value
    // unscaled and unrounded.
    if (star < 1) return base;
    auto hero = index.find(id);
    if (hero == index.end()) return base;
    auto wake = hero->second.find(star);
    if (wake == hero->second.end()) return base;
    // `column` picks the field of the wake row, so life and attack share this code. With base 105
    // and a column of 0.25 the product is 131.25 and the result 132.
    const Fix64 factor = Fix64::One + wake->second->*column;
    return static_cast<int32_t>(Fix64::Ceiling(Fix64::FromInt64(base) * factor));
}

// A mismatch is only logged. The callers go on and read their field whatever the row's type is, so
// an answer after this error has no meaning for that row.
void CheckLimitType(const MapLimitDefine& row, MapLimitType expected) {
    if (row.MapLimitType != expected) base::LogError("limit type error");
}

}  // namespace

// ---------------------------------------------------------------- check points and modes

void BuildDerived(CheckPointDefine& row, const Config& config) {
    row._reward = ToItems(row.Reward);
    // The set of levels must be complete before this runs, because the next level is settled here
    // once and not looked up again.
    const auto& levels = config._check_point_levels;
    // For level 105 this tries 106, then 105 - 5 + 101 = 201, the first level of the next hundred.
    // If neither exists the result is -1, the mark that HasNextLevel and is_last_level test for.
    if (levels.count(row.Level + 1))
        row._next_level = row.Level + 1;
    else if (levels.count(row.next_chapter_first_level()))
        row._next_level = row.next_chapter_first_level();
    else
        row._next_level = -1;

    // Needed for a second run: emplace below does not overwrite, so old entries would otherwise
    // win over the new texts.
    row._reward_branch.clear();
    for (const std::string& text : row.Brach_reward) {
        std::vector<std::string_view> pieces = base::Split(text, ',');
        std::vector<ItemStack> items;
        // Piece 0 is the key and id,count pairs follow it. "3,1001,5,1002" gives key 3 with {1001,
        // 5} and {1002, 0}, as an id without a count gets 0. An empty id is skipped together with
        // its count.
        for (size_t i = 1; i < pieces.size(); i += 2) {
            if (pieces[i].empty()) continue;
            items.push_back({Number(pieces[i]), i + 1 < pieces.size() ? Number(pieces[i + 1]) : 0});
        }
        row._reward_branch.emplace(Number(pieces[0]), std::move(items));  // a key is defined by its first text
    }

    std::vector<std::pair<int32_t, std::vector<ItemStack>>> crystal;
    for (const std::string& text : row.Crystal_reward) {
        std::vector<int32_t> ints = Numbers(text);
        // The first number is the threshold and the rest are pairs: 100, 1, 5 gives threshold 100
        // with the item {1, 5}. A threshold standing alone is kept with an empty list.
        if (ints.empty()) continue;
        crystal.emplace_back(ints[0], Pairs(ints, 1));
    }
    // Ascending by threshold with the runtime's unstable sort.
    XArray::XSort(crystal, [](const auto& a, const auto& b) {
        // Comparing instead of subtracting keeps far-apart thresholds from overflowing int32_t.
        // Equal thresholds compare as 0, so their order after the sort is not fixed.
        return a.first < b.first ? -1 : a.first > b.first ? 1 : 0;
    });
    row.crystalRewards = std::move(crystal);
}

const tsl::ordered_map<int32_t, ItemStack>& CheckPointDefine::reward() const { return _reward; }

// A level number packs two parts in base 100: 305 splits into 3 here and 5 in small_level.
int32_t CheckPointDefine::big_level() const { return Level / 100; }
int32_t CheckPointDefine::small_level() const { return Level % 100; }
int32_t CheckPointDefine::next_chapter_first_level() const { return Level - Level % 100 + 101; }

// Answers what BuildDerived stored; the configuration passed in is not consulted, so a later
// change to its levels does not show here.
int32_t CheckPointDefine::next_level(const Config&) const { return _next_level; }

bool CheckPointDefine::HasNextLevel(const Config& config) const { return next_level(config) != -1; }
bool CheckPointDefine::is_last_level(const Config& config) const { return next_level(config) == -1; }
bool CheckPointDefine::IsEnter() const { return Difficult >= 7 && Difficult <= 10; }
bool CheckPointDefine::is_endless_level() const { return Difficult == 0; }
bool CheckPointDefine::is_cup_pve() const { return Difficult == 4; }
bool CheckPointDefine::is_crystal_level() const { return Difficult == 5; }

bool CheckPointDefine::is_boss_level(const Config& config) const {
    // Compares with the values of the dictionary, not its keys, so a level counts whichever
    // chapter names it. The scan is linear.
    for (const auto& [chapter, level] : config._chapterBossDict)
        if (level == Level) return true;
    return false;
}

const tsl::ordered_map<int32_t, std::vector<ItemStack>>& CheckPointDefine::reward_branch() const {
    return _reward_branch;
}

const std::vector<std::pair<int32_t, std::vector<ItemStack>>>& CheckPointDefine::CrystalRewards() const {
    return crystalRewards;
}

void BuildDerived(DailyModeADefine& row) {
    row.rewardsItems.clear();
    for (const std::string& text : row.Rewards) {
        std::vector<int32_t> ints = Numbers(text);
        if (ints.size() < 2) continue;  // adds no list: the lists after it move up
        row.rewardsItems.push_back(Pairs(ints, 0));
    }
}

const std::vector<ItemStack>& DailyModeADefine::GetRewards(int32_t playCount) const {
    // playCount counts from 0 and indexes the lists that were kept, not the row's texts: if the
    // second of three texts was skipped, playCount 1 gives the third text's items.
    if (playCount < 0 || static_cast<size_t>(playCount) >= rewardsItems.size()) return NoItems();
    return rewardsItems[static_cast<size_t>(playCount)];
}

const std::vector<int32_t>& MapLimitDefine::GetBanTowers() const {
    // A row of another type logs an error and still returns its TeamList.
    CheckLimitType(*this, MapLimitType::BanTower);
    return TargetArgs.TeamList;
}

bool MapLimitDefine::IsBanTower(int32_t towerStyle) const {
    CheckLimitType(*this, MapLimitType::BanTower);
    const auto& list = TargetArgs.TeamList;
    return std::find(list.begin(), list.end(), towerStyle) != list.end();
}

int32_t MapLimitDefine::GetSlotCount() const {
    CheckLimitType(*this, MapLimitType::SlotCountLimit);
    // ActionArgs1 is a fixed-point number; a fraction is cut downwards, so 3.75 gives 3 slots.
    return static_cast<int32_t>(Fix64::Floor(ActionArgs1));
}

const BattleConfig& MapLimitDefine::GetBattleConfig() const {
    CheckLimitType(*this, MapLimitType::UseConfig);
    return BattleConfig;
}

// ---------------------------------------------------------------- units, techs, skills

int32_t HeroDefine::GetUpgradeExpByLevel(int32_t level) const { return GetArg(Exp, level); }

int32_t HeroDefine::GeLifeByLevel(const Config& config, int32_t level, int32_t star) const {
    // The level picks the base first and the star scales it afterwards: Life {100, 120} at level 2
    // with an HPAddition of 0.5 gives 180. A level past the list starts from the first element, by
    // GetArg's rule.
    return WakeScaled(GetArg(Life, level), config._herowake_star, id, star, &HeroWakeDefine::HPAddition);
}

int32_t HeroDefine::GetAttackMinByLevel(const Config& config, int32_t level, int32_t star) const {
    return WakeScaled(GetArg(AttackMin, level), config._herowake_star, id, star, &HeroWakeDefine::AttackAddition);
}

int32_t HeroDefine::GetAttackMaxByLevel(const Config& config, int32_t level, int32_t star) const {
    return WakeScaled(GetArg(AttackMax, level), config._herowake_star, id, star, &HeroWakeDefine::AttackAddition);
}

int32_t HeroDefine::GetUpgradeNeedMuseumLv(int32_t level) const {
    // Not GetArg's rule: a level outside the list answers 0 here instead of the first element.
    if (level < 1 || static_cast<size_t>(level) > UpgradeNeedMuseumLv.size()) return 0;
    return UpgradeNeedMuseumLv[static_cast<size_t>(level) - 1];
}

int32_t HeroDefine::GetCostItemId(const Config& config) const {
    auto hero = config._herowake_star.find(id);
    if (hero == config._herowake_star.end()) return 0;
    // The item is read from the row of star 1, whichever star the hero has reached; 0 means that
    // there is no such row.
    auto wake = hero->second.find(1);
    return wake == hero->second.end() ? 0 : wake->second->CostItemId;
}

int32_t GodTowerDefine::GetAttackMinByLevel(const Config& config, int32_t level, int32_t star) const {
    // The index differs from the hero's but also holds HeroWakeDefine rows, which is why the same
    // column pointer works for both.
    return WakeScaled(GetArg(AttackMin, level), config._godtower_wake_star, id, star, &HeroWakeDefine::AttackAddition);
}

int32_t GodTowerDefine::GetAttackMaxByLevel(const Config& config, int32_t level, int32_t star) const {
    return WakeScaled(GetArg(AttackMax, level), config._godtower_wake_star, id, star, &HeroWakeDefine::AttackAddition);
}

int32_t TowerDefine::GetAttackMinByLevel(int32_t level) const { return GetArg(AttackMin, level); }
int32_t TowerDefine::GetAttackMaxByLevel(int32_t level) const { return GetArg(AttackMax, level); }

// Null has two meanings that the caller cannot tell apart: the tower type is not in the index, or
// this is its last level.
const TowerDefine* TowerDefine::NextLevelDefine(const Config& config) const {
    auto type = config._tower_type_level.find(TowerType);
    if (type == config._tower_type_level.end()) return nullptr;
    auto next = type->second.find(Level + 1);
    return next == type->second.end() ? nullptr : next->second;
}

int32_t TechDefine::GetCost(int32_t level) const { return GetArg(CostItems, level); }
int32_t TechDefine::GetGemStoneCost(int32_t level) const { return GetArg(CostItems2, level); }
int32_t TechDefine::GetCostTime(int32_t level) const { return GetArg(CostTime, level); }
int32_t TechDefine::GetCostWorker(int32_t level) const { return GetArg(CostWorker, level); }
int32_t TechDefine::GetNeedMuseumLv(int32_t level) const { return GetArg(UpgradeNeedMuseumLv, level); }
int32_t TechDefine::GetPlayerExp(int32_t level) const { return GetArg(PlayerExp, level); }
int32_t TechDefine::GetWeaponSkill(int32_t unitLevel) const { return GetArg(TechArgs1, unitLevel); }
// A level beyond LevelCount counts as the maximum too.
bool TechDefine::IsMaxLevel(int32_t level) const { return level >= LevelCount; }

void BuildDerived(TechDefine& row, const Config& config) {
    tsl::ordered_map<int32_t, int32_t> map;
    // Turns the list around: element i names a battle level, and the map leads from it to tech
    // level i + 1. emplace keeps the first entry, so a battle level named twice maps to the lower
    // tech level.
    for (size_t i = 0; i < row.UnitLevel.size(); ++i) map.emplace(row.UnitLevel[i], static_cast<int32_t>(i) + 1);
    auto type = config._tower_type_level.find(row.TowerType);
    // The number of levels stands for the highest one, which holds while a tower type's levels run
    // from 1 without gaps; the index must be filled before this runs. An unknown type gives 0, and
    // then only the named levels are in the map.
    const int32_t top = type == config._tower_type_level.end() ? 0 : static_cast<int32_t>(type->second.size());
    auto topEntry = map.find(top);
    int32_t a = topEntry == map.end() ? 0 : topEntry->second;
    // Runs downwards so that a gap takes the value above it. UnitLevel {1, 3} with four tower
    // levels gives 4 -> 0, 3 -> 2, 2 -> 2, 1 -> 1; level 4 gets 0 because nothing at or above it
    // is named.
    for (int32_t k = top; k >= 1; --k) {
        auto it = map.find(k);
        if (it != map.end())
            a = it->second;
        else
            map.emplace(k, a);  // the tech level of the nearest named battle level above
    }
    row._unit_battleLv_techLv = std::move(map);
}

int32_t TechDefine::GetTechLvByUnitBattleLv(const Config&, int32_t battleLevel) const {
    // 0 answers a battle level missing from the map as well as one above the last named level.
    auto it = _unit_battleLv_techLv.find(battleLevel);
    return it == _unit_battleLv_techLv.end() ? 0 : it->second;
}

const ActiveSkillDefine* ActiveSkillDefine::NextLevel(const Config& config) const {
    // An UpgradeTo of 0 or less marks the end of the chain, so no lookup is made for it.
    return UpgradeTo < 1 ? nullptr : config.GetActiveSkillByid(UpgradeTo);
}

const PassiveSkillDefine* PassiveSkillDefine::NextLevel(const Config& config) const {
    return UpgradeTo < 1 ? nullptr : config.GetPassiveSkillByid(UpgradeTo);
}

// ---------------------------------------------------------------- items and meta rows

void BuildDerived(ItemDefine& row) {
    // The counts are added with +=, so without the clear a second run would double them. A
    // repeated id sums up: {5, 2, 5, 3} gives 5 -> 5. Id 0 is not skipped here, unlike in ToItems.
    row.m_chest_items.clear();
    const auto& list = row.param_int_list;
    for (size_t i = 0; i + 1 < list.size(); i += 2) row.m_chest_items[list[i]] += list[i + 1];
}

const tsl::ordered_map<int32_t, int32_t>& ItemDefine::GetChestItems() const { return m_chest_items; }

int32_t PropDefine::GetCostPiece(int32_t level) const { return GetArg(CostItems, level); }
int32_t PropDefine::GetCostTime(int32_t level) const { return GetArg(CostTime, level); }
int32_t PropDefine::GetCostWorker(int32_t level) const { return GetArg(CostWorker, level); }
int32_t PropDefine::GetPlayerLevel(int32_t level) const { return GetArg(PlayerLevel, level); }
int32_t PropDefine::GetPlayerExp(int32_t level) const { return GetArg(PlayerExp, level); }
bool PropDefine::IsMaxLevel(int32_t level) const { return level >= LevelCount; }

int32_t RuneDefine::GetCostPiece(int32_t level) const { return GetArg(CostItems, level); }
// Reads the same column as GetCostPiece, just as GetGoldenRuneCost2 shares CostItems1 with
// GetGemStoneCost; a change to either list moves both answers.
int32_t RuneDefine::GetGoldenRuneCost1(int32_t level) const { return GetArg(CostItems, level); }
int32_t RuneDefine::GetGemStoneCost(int32_t level) const { return GetArg(CostItems1, level); }
int32_t RuneDefine::GetGoldenRuneCost2(int32_t level) const { return GetArg(CostItems1, level); }
int32_t RuneDefine::GetUpgradeProbably(int32_t level) const { return GetArg(Probably, level); }
bool RuneDefine::IsMaxLevel(int32_t level) const { return level >= MaxLevel; }

int32_t AchievementDefine::GetConditionByLevel(int32_t level) const { return GetArg(Condition, level); }
// With strings, GetArg's answer for an empty list is an empty text.
std::string AchievementDefine::GetDescParamByLevel(int32_t level) const { return GetArg(DescParam, level); }

void BuildDerived(AchievementDefine& row) {
    row.m_rewards.clear();
    for (size_t i = 0; i < row.Rewards.size(); ++i) {
        // Keys count from 1. The entry is created before its text is read, so a level whose text
        // holds no usable pair still exists, with an empty list.
        std::vector<ItemStack>& items = row.m_rewards[static_cast<int32_t>(i) + 1];
        for (std::string_view part : base::Split(row.Rewards[i], ';')) {
            std::vector<std::string_view> pieces = base::Split(part, ',');
            // "1,5;2,10" gives {1, 5} and {2, 10}. A part without a comma is skipped, and pieces
            // after the second are ignored.
            if (pieces.size() < 2) continue;
            items.push_back({Number(pieces[0]), Number(pieces[1])});
        }
    }
}

const std::vector<ItemStack>& AchievementDefine::GetReward(int32_t level) const {
    // No fallback to the first level here: a level outside the rows gives the shared empty list.
    auto it = m_rewards.find(level);
    return it == m_rewards.end() ? NoItems() : it->second;
}

void BuildDerived(TaskDefine& row) { row._reward = ToItems(row.Rewards); }

const tsl::ordered_map<int32_t, ItemStack>& TaskDefine::reward() const { return _reward; }

void BuildDerived(PlayerLevelDefine& row) { row._items = ToItems(row.Items); }

const tsl::ordered_map<int32_t, ItemStack>& PlayerLevelDefine::items() const { return _items; }

bool PlayerLevelDefine::MaxLevel(const Config& config) const {
    // Compares with the number of rows, so it relies on the table numbering its levels from 1
    // without gaps.
    return level >= static_cast<int32_t>(config.PlayerLevel.size());
}

void BuildDerived(MonthlyCardDefine& row, const Config& config) {
    row.goodsDef = nullptr;  // no goods of the card: null
    for (const ShopDefine& goods : config.Shop) {
        if (goods.GoodsType == GoodsType::MonthlyCard && goods.MonthlyCardId == row.ID) {
            // The first match wins. The pointer leads into config.Shop itself, so Shop must be
            // loaded before this runs, and its rows must not move afterwards.
            row.goodsDef = &goods;
            break;
        }
    }
}

const ShopDefine* MonthlyCardDefine::GoodsDef(const Config&) const { return goodsDef; }

}  // namespace table
