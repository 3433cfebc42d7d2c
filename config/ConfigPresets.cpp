/*
 * Prepares the loaded tables for use: PreSet completes values inside the rows (tags, upgrade
 * links, target counts, set-up heroes) and builds secondary indexes, and the getters below then
 * read those indexes. Most indexes hold pointers to rows of the tables, so the tables must stay in
 * place and keep their size afterwards. PreSet fixes the order of the steps, because later ones
 * read what earlier ones wrote. Bad data is handled in two ways: some cases are logged and
 * skipped, others throw PresetError and end the preparation.
 */
#include "config/ConfigPresets.h"

#include "base/TextSplit.h"

#include <algorithm>
#include <random>
#include <string_view>

#include "base/IntParse.h"
#include "base/Log.h"
#include "base/XArray.h"
#include "config/BuffArgsLevels.h"
#include "config/Config.h"

namespace table {
namespace {

// Adds a key that must be new. A repeated key throws instead of overwriting, and the message names
// the index so the broken table can be found. The key goes through std::to_string, so only numeric
// keys fit.
template <class Map, class K, class V>
void AddOrFail(Map& map, const K& key, V value, std::string_view index) {
    if (map.find(key) != map.end()) {
        throw PresetError("An item with the same key has already been added. Key: " + std::to_string(key) + " (" +
                          std::string(index) + ")");
    }
    map.emplace(key, std::move(value));
}

// Sorts ascending by a signed key with the runtime's unstable sort; equal keys keep no defined order.
template <class Row, class Key>
void SortBy(std::vector<Row*>& rows, Key key) {
    if (rows.size() < 2) return;
    XArray::XSort(rows.data(), 0, static_cast<int32_t>(rows.size()), [&](Row* a, Row* b) {
        return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
    });
}

// One decimal signed 32-bit number, surrounding blanks and a leading sign allowed.
int32_t ParseNumber(std::string_view piece, std::string_view text) {
    int32_t value = 0;
    if (base::ParseInt32(piece, value) != base::IntParse::Ok)
        throw PresetError("Input string was not in a correct format: '" + std::string(text) + "'");
    return value;
}

}  // namespace

// The downcast is valid only because this object is the base part of a Config. A ConfigPresets
// created on its own must not reach this call.
const Config& ConfigPresets::Self() const { return static_cast<const Config&>(*this); }

// Runs once on freshly read tables: tags are appended to the rows and some maps are filled without
// being cleared first, so a second run would add to the first. PresetDerived comes near the end so
// that it sees values set before it, such as the Number of a task or the changed type of item 3.
void ConfigPresets::PreSet() {
    LoadTowerTypeLevel();
    LoadTechTypeLevels();
    LoadAchsId();
    LoadFeatureHeroStage();
    PresetTower();
    PresetTargetArgs();
    PresetBuffArgs();
    PresetMonster();
    PresetHero();
    PresetBattleConfig();  // the hero models read the feature indexes built above
    LoadHeroWake();
    LoadTask();
    LoadItemsId();
    LoadCheckPointLevels();
    LoadAgeLevels();
    PresetShop();
    LoadEndLessReward();
    PresetTips();
    PresetDerived();
    PresetLookups();
}

void ConfigPresets::PresetDerived() {
    const Config& config = Self();
    for (CheckPointDefine& row : CheckPoint) BuildDerived(row, config);
    for (DailyModeADefine& row : DailyModeA) BuildDerived(row);
    for (TechDefine& row : Tech) BuildDerived(row, config);
    for (ItemDefine& row : Item) BuildDerived(row);
    for (AchievementDefine& row : Achievement) BuildDerived(row);
    for (TaskDefine& row : Task) BuildDerived(row);
    for (PlayerLevelDefine& row : PlayerLevel) BuildDerived(row);
    for (MonthlyCardDefine& row : MonthlyCard) BuildDerived(row, config);
}

// Builds the lookups that need nothing but the tables themselves: the star total, the daily zones,
// the partition of each channel and the facilities by museum level.
void ConfigPresets::PresetLookups() {
    const CommonDefine* common = GetCommon();
    const int32_t openChapter = common ? common->PveOpenChapter : 0;
    totalStar = 0;
    for (const CheckPointDefine& row : CheckPoint) {
        // The chapter is the level divided by 100 without remainder. With PveOpenChapter 5, level
        // 512 belongs to chapter 5 and counts, while level 601 belongs to chapter 6 and is left
        // out. Without a common row the limit is 0, so just levels below 100 remain. Each
        // remaining row of difficulty 1 to 3 adds one star, so a level with all three adds three;
        // level 1 adds none.
        if (row.Level / 100 > openChapter) continue;
        if (row.Difficult < 1 || row.Difficult > 3) continue;
        if (row.Level == 1) continue;
        ++totalStar;
    }

    dailyZoneDict.clear();
    dailyZoneError.clear();
    // The dictionary is built aside and moved in only when complete. A repeated zone id or grade
    // does not stop the whole load: the text is kept in dailyZoneError and GetDailyDefine throws
    // it when the data is asked for.
    try {
        Dict<int32_t, Dict<int32_t, DailyModeADefine*>> built;
        for (const DailyInstanceZoneDefine& zone : DailyInstanceZone) {
            // Every zone gets an entry before its mode is looked at, so a zone of another mode is
            // present with an empty set of grades and its id still has to be unique.
            AddOrFail(built, zone.id, Dict<int32_t, DailyModeADefine*>{}, "dailyZoneDict");
            if (zone.Config != DailyMode::DailyModeA) continue;
            auto& grades = built[zone.id];
            for (DailyModeADefine& mode : DailyModeA) {
                if (mode.DailyPlayMode == zone.DailyPlayMode)
                    AddOrFail(grades, mode.Grade, &mode, "dailyZoneDict grade");
            }
        }
        dailyZoneDict = std::move(built);
    } catch (const PresetError& e) {
        dailyZoneError = e.what();
    }

    // The first partition in table order that lists a channel and is not the review stage.
    ChannelPartitionDict.clear();
    for (ServerPartitionDefine& row : ServerPartition) {
        if (row.Stage == "approval") continue;
        for (int32_t channel : row.Channels) ChannelPartitionDict.emplace(channel, &row);
    }

    unlockFacilityDict.clear();
    // Facility rows of level 0 are grouped by the museum level in the same row. Several facilities
    // may share one museum level, and they keep table order.
    for (const MuseumFacilityDefine& row : MuseumFacility)
        if (row.Level == 0) unlockFacilityDict[row.MuseumLevel].push_back(&row);
}

// ---------------------------------------------------------------- towers, techs, heroes

void ConfigPresets::LoadTowerTypeLevel() {
    _tower_type_level.clear();
    for (TowerDefine& row : Tower) {
        auto& levels = _tower_type_level[row.TowerType];
        if (levels.find(row.Level) != levels.end()) {
            base::LogError("重复的等级:" + std::to_string(row.id));
            continue;
        }
        levels.emplace(row.Level, &row);
    }
}

// Works in separate passes over the towers: attack speed, upgrade link, base tower of each type,
// then tags. The link pass needs the complete index of the pass before it, since the next level
// may stand earlier or later in the table.
void ConfigPresets::PresetTower() {
    for (TowerDefine& row : Tower) {
        // A tower with normal attack 0 keeps the AttackSpeed read from the table. So does one
        // whose skill id has no row, but that case is logged.
        if (row.NormalAttack == 0) continue;
        if (const ActiveSkillDefine* skill = GetActiveSkillByid(row.NormalAttack)) {
            row.AttackSpeed = skill->cd;
        } else {
            base::LogError("塔(" + std::to_string(row.id) + ")的普通攻击(" + std::to_string(row.NormalAttack) +
                           ")在ActiveSkill表中没有数据");
        }
    }
    // The first row in table order of the same type at the next level; an index of the first
    // row per (type, level) gives the same answer as scanning the list for each row.
    Dict<int64_t, int32_t> firstByTypeLevel;
    for (const TowerDefine& row : Tower) {
        // Packs type and level into one key, the type in the upper 32 bits. Type 3, level 2 gives
        // 3 x 4294967296 + 2 = 12884901890. The level passes through uint32_t because a negative
        // one would otherwise extend its sign over the type bits.
        int64_t key = (static_cast<int64_t>(row.TowerType) << 32) | static_cast<uint32_t>(row.Level);
        firstByTypeLevel.emplace(key, row.id);
    }
    for (TowerDefine& row : Tower) {
        // Adds in 64 bits, so a level of INT32_MAX cannot overflow; such a row is skipped. A tower
        // with no row at the next level keeps the UpgradeTo it was read with.
        int64_t next = static_cast<int64_t>(row.Level) + 1;
        if (next > INT32_MAX) continue;
        int64_t key = (static_cast<int64_t>(row.TowerType) << 32) | static_cast<uint32_t>(static_cast<int32_t>(next));
        auto it = firstByTypeLevel.find(key);
        if (it != firstByTypeLevel.end()) row.UpgradeTo = it->second;
    }
    // Assignment lets the last level-1 row of a type win, unlike the emplace above, which keeps
    // the first. GetBaseTowerByType answers from this map.
    for (const TowerDefine& row : Tower)
        if (row.Level == 1) towerTypeIDMap[row.TowerType] = row.id;
    for (TowerDefine& row : Tower) {
        // Style close (1) gives tag Close (2) and range (2) gives Range (1): the codes cross.
        switch (static_cast<int32_t>(row.TowerStyle)) {
            case 1: row.Tag.push_back(static_cast<int32_t>(Tag::Close)); break;
            case 2: row.Tag.push_back(static_cast<int32_t>(Tag::Range)); break;
            case 3: row.Tag.push_back(static_cast<int32_t>(Tag::Machine)); break;
            case 4: row.Tag.push_back(static_cast<int32_t>(Tag::Mystery)); break;
            case 5: row.Tag.push_back(static_cast<int32_t>(Tag::Support)); break;
            default: break;
        }
        // The type number itself is also a tag, so a tower can be matched by type through the same
        // list. A tower of an unlisted style has just this tag and the general Tower tag.
        row.Tag.push_back(row.TowerType);
        row.Tag.push_back(static_cast<int32_t>(Tag::Tower));
    }
}

void ConfigPresets::PresetMonster() {
    for (MonsterDefine& row : Monster) {
        switch (static_cast<int32_t>(row.MonsterType)) {
            case 1: row.Tag.push_back(static_cast<int32_t>(Tag::Boss)); break;
            case 2: row.Tag.push_back(static_cast<int32_t>(Tag::Elite)); break;
            case 3: row.Tag.push_back(static_cast<int32_t>(Tag::Normal)); break;
            case 4: row.Tag.push_back(static_cast<int32_t>(Tag::Mob)); break;
            default: break;
        }
        row.Tag.push_back(static_cast<int32_t>(Tag::Monster));
    }
    for (MonsterDefine& row : Monster)
        for (int32_t id : row.SummonUnit) row.SpawnMonsterList.insert(id);
}

// Every hero row gets the Hero tag, but HeroList leaves out the hero with id 99. That row stays in
// the table and can still be found by id. The list is then ordered by Sort, and GetHero steps
// through it in that order.
void ConfigPresets::PresetHero() {
    for (HeroDefine& row : Hero) row.Tag.push_back(static_cast<int32_t>(Tag::Hero));
    HeroList.clear();
    for (HeroDefine& row : Hero) HeroList.push_back(&row);
    if (const HeroDefine* hidden = GetHeroByid(99)) {
        auto it = std::find(HeroList.begin(), HeroList.end(), hidden);
        if (it != HeroList.end()) HeroList.erase(it);
    }
    SortBy(HeroList, [](const HeroDefine* h) { return h->Sort; });
}

void ConfigPresets::LoadTechTypeLevels() {
    _tech_types.clear();
    _tech_towers.clear();
    _tech_skill.clear();
    _all_tech_skills.clear();
    for (TechDefine& row : Tech) {
        // emplace keeps the first row of each tech type, so further rows of the same type are
        // passed over silently. The tower and skill indexes below are strict: a tower type may
        // have one row of each action type, and a skill id may be listed just once over all skill
        // techs.
        _tech_types.emplace(row.TechType, &row);
        if (row.TechActionType == TechActionType::UpgradeTowerLevel) {
            AddOrFail(_tech_towers, row.TowerType, &row, "_tech_towers");
        } else if (row.TechActionType == TechActionType::UpgradeTowerSkillLevel) {
            AddOrFail(_tech_skill, row.TowerType, &row, "_tech_skill");
            for (int32_t skill : row.TechArgs1) AddOrFail(_all_tech_skills, skill, true, "_all_tech_skills");
        }
    }
}

void ConfigPresets::LoadFeatureHeroStage() {
    _feature_hero_stage.clear();
    _feature_godtower_stage.clear();
    _feature_hero.clear();
    _feature_godtower.clear();
    for (HeroFeatureDefine& row : HeroFeature) {
        auto& stages = row.God ? _feature_hero_stage : _feature_godtower_stage;
        auto& lists = row.God ? _feature_hero : _feature_godtower;
        // The stage index keeps the last row for a hero and stage, while the list keeps every row
        // in table order. A repeated stage therefore shows up twice in the list and once in the
        // index.
        stages[row.HeroId].insert_or_assign(row.Stage, &row);
        lists[row.HeroId].push_back(&row);
    }
}

void ConfigPresets::LoadHeroWake() {
    _herowake_star.clear();
    _godtower_wake_star.clear();
    for (HeroWakeDefine& row : HeroWake) {
        auto& stars = (row.God ? _herowake_star : _godtower_wake_star)[row.HeroId];
        AddOrFail(stars, row.Star, &row, row.God ? "_herowake_star" : "_godtower_wake_star");
    }
}

// Fills the level lists, then turns a Count of 0 into 1000, so code that reads the prepared
// arguments does not see 0 as a count. Other values stay as read.
void ConfigPresets::HandleTargetArgs(TargetArgs& targetArgs) {
    FillLevelLists(targetArgs);
    if (targetArgs.Count == 0) targetArgs.Count = 1000;
}

void ConfigPresets::PresetTargetArgs() {
    for (auto& r : ActiveSkill) HandleTargetArgs(r.TargetArgs);
    for (auto& r : Prop) HandleTargetArgs(r.TargetArgs);
    for (auto& r : RuneAction) {
        HandleTargetArgs(r.TargetArgs);
        HandleTargetArgs(r.SourceArgs);
        HandleTargetArgs(r.ExtendTargetArgs);
    }
    for (auto& r : ActiveSkillAction) HandleTargetArgs(r.TargetArgs);
    for (auto& r : PassiveSkillAction) HandleTargetArgs(r.TargetArgs);
    auto three = [](auto& rows) {
        for (auto& r : rows) {
            HandleTargetArgs(r.SourceArgs);
            HandleTargetArgs(r.TargetArgs);
            HandleTargetArgs(r.ExtendTargetArgs);
        }
    };
    three(HeroFeatureAction);
    three(HeroWakeAction);
    three(HeroSkinAction);
    for (auto& r : PropAction) HandleTargetArgs(r.TargetArgs);
    for (auto& r : MapLimit) HandleTargetArgs(r.TargetArgs);
}

void ConfigPresets::PresetBuffArgs() {
    for (BuffDefine& row : Buff) FillLevelLists(row.BuffArgs);
}

void ConfigPresets::PresetBattleConfig() {
    for (MapLimitDefine& row : MapLimit) SetBattleConfig(row.BattleConfig);
    for (GuideDefine& row : Guide) SetBattleConfig(row.BattleConfig);
}

// Parses the text fields of one battle configuration into heroes, techs, props and towers. Heroes
// are separated by semicolons and their fields by commas: "1001,10,3,0;1002,5,1,0" gives hero 1001
// with level 10, star 3, skin 0, then hero 1002, and FirstHero becomes 1001. Empty pieces are
// skipped, and fields after the fourth are ignored. Old results are cleared before each part is
// filled again.
void ConfigPresets::SetBattleConfig(BattleConfig& bc) const {
    bc.m_heroes.clear();
    bc.m_heroList.clear();
    std::vector<int32_t> ids;
    for (std::string_view piece : base::Split(bc.Heroes, ';')) {
        if (piece.empty()) continue;
        std::vector<std::string_view> parts = base::Split(piece, ',');
        if (parts.size() < 4)
            throw PresetError("A set-up hero needs id, level, star and skin: '" + std::string(piece) + "'");
        int32_t heroId = ParseNumber(parts[0], bc.Heroes);
        int32_t level = ParseNumber(parts[1], bc.Heroes);
        int32_t star = ParseNumber(parts[2], bc.Heroes);
        int32_t skin = ParseNumber(parts[3], bc.Heroes);
        ids.push_back(heroId);
        std::shared_ptr<SetupHero> model = heroModelMaker ? heroModelMaker(Self(), heroId, level, 0, star, skin)
                                                          : std::make_shared<SetupHero>(heroId, level, 0, star, skin);
        // The map and the list share the same model object, so the features set further down
        // through the map are also seen through the list. A hero id listed twice throws here.
        AddOrFail(bc.m_heroes, heroId, model, "BattleConfig.m_heroes");
        bc.m_heroList.push_back(model);
    }
    bc.FirstHero = ids.empty() ? 0 : ids.front();
    if (bc.FirstHero != 0) {
        // Feature lists are matched to heroes by position, counting only the non-empty hero
        // pieces. Fewer lists than heroes are allowed, and the heroes left over get neither of the
        // two calls below; more lists than heroes throw before any index could run past the ids.
        std::vector<std::string_view> pieces = base::Split(bc.HeroesFeature, ';');
        if (pieces.size() > ids.size()) {
            throw PresetError("More set-up feature lists than heroes: '" + bc.HeroesFeature + "'");
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            const std::shared_ptr<SetupHero>& model = bc.m_heroes.at(ids[i]);
            model->InitFeatures(ParseLevelInts(pieces[i]));
            model->UpdateSkillInfo();
        }
    }
    bc.m_techs.clear();
    std::vector<std::string_view> tech = base::Split(bc.Tech, ',');
    // Techs come as triples: "5,2,10,7,1,3" gives id 5 with level 2 and value 10, then id 7 with
    // level 1 and value 3. An empty id skips its triple before the length is checked, so a
    // trailing comma is accepted, but a started triple that is cut short throws.
    for (size_t i = 0; i < tech.size(); i += 3) {
        if (tech[i].empty()) continue;
        if (i + 2 >= tech.size()) throw PresetError("A set-up tech needs id, level and value: '" + bc.Tech + "'");
        SetupTech entry;
        entry.ID = ParseNumber(tech[i], bc.Tech);
        entry.Level = ParseNumber(tech[i + 1], bc.Tech);
        entry.Value = ParseNumber(tech[i + 2], bc.Tech);
        AddOrFail(bc.m_techs, entry.ID, entry, "BattleConfig.m_techs");
    }
    bc.m_props.clear();
    std::vector<std::string_view> props = base::Split(bc.Prop, ',');
    // Props come as pairs of key and value. Unlike the techs, an odd last element is dropped
    // without an error, because the loop requires a partner for each key.
    for (size_t i = 0; i + 1 < props.size(); i += 2) {
        AddOrFail(bc.m_props, ParseNumber(props[i], bc.Prop), ParseNumber(props[i + 1], bc.Prop),
                  "BattleConfig.m_props");
    }
    bc.m_towers = ParseLevelInts(bc.Tower);
}

// ---------------------------------------------------------------- levels, items, shops

void ConfigPresets::LoadAchsId() {
    _achs_id.clear();
    for (AchievementDefine& row : Achievement) _achs_id.emplace(row.id, &row);
}

// For a task with conditions, Number becomes the count of those conditions, whatever the table
// said. A task without conditions keeps its own Number.
void ConfigPresets::LoadTask() {
    for (TaskDefine& row : Task)
        if (!row.Conditions.empty()) row.Number = static_cast<int32_t>(row.Conditions.size());
}

void ConfigPresets::LoadItemsId() {
    _items_types.clear();
    _items_tech_type.clear();
    _items_prop_id.clear();
    _items_rune_id.clear();
    _items_Head_id.clear();
    _items_Frame_id.clear();
    for (ItemDefine& row : Item) {
        // The list is looked up by the type as read, before item 3 has its type set to 0. The
        // switch below then sees the new type, so item 3 enters none of the param_int indexes
        // either. In those indexes each param_int may occur once per item type.
        auto& list = _items_types[row.item_type];
        if (row.id == 3) {
            row.item_type = 0;  // hero experience is not listed as an item of its type
        } else {
            list.push_back(&row);
        }
        switch (row.item_type) {
            case 2: AddOrFail(_items_tech_type, row.param_int, &row, "_items_tech_type"); break;
            case 9: AddOrFail(_items_prop_id, row.param_int, &row, "_items_prop_id"); break;
            case 12: AddOrFail(_items_rune_id, row.param_int, &row, "_items_rune_id"); break;
            case 14: AddOrFail(_items_Head_id, row.param_int, &row, "_items_Head_id"); break;
            case 15: AddOrFail(_items_Frame_id, row.param_int, &row, "_items_Frame_id"); break;
            default: break;
        }
    }
}

// Indexes the check points by level and by chapter, where the chapter is level / 100: level 305
// belongs to chapter 3. Levels above 10000 are kept out of the first two indexes, but the endless,
// boss and difficulty-5 passes look at every row.
void ConfigPresets::LoadCheckPointLevels() {
    _check_point_levels.clear();
    _chapterLevelDict.clear();
    _chapterEndlessDict.clear();
    _chapterBossDict.clear();
    _CrystalLevelList.clear();
    for (CheckPointDefine& row : CheckPoint)
        if (row.Level <= 10000) _check_point_levels[row.Level].push_back(&row);
    // Ascending difficulty puts the easiest row first, and GetBaseCheckPointDefine relies on that
    // when it returns the front of the list.
    for (auto it = _check_point_levels.begin(); it != _check_point_levels.end(); ++it)
        SortBy(it.value(), [](const CheckPointDefine* c) { return c->Difficult; });
    for (const CheckPointDefine& row : CheckPoint) {
        if (row.Level > 10000) continue;
        auto& levels = _chapterLevelDict[row.Level / 100];
        // A level has one row for each difficulty, so it is added to its chapter only when not
        // there yet. The levels keep the order in which the table first names them.
        if (std::find(levels.begin(), levels.end(), row.Level) == levels.end()) levels.push_back(row.Level);
    }
    for (const CheckPointDefine& row : CheckPoint)
        if (row.Difficult == 0) AddOrFail(_chapterEndlessDict, row.Level, row.id, "_chapterEndlessDict");
    // One row per chapter may carry the boss flag. A second one throws, even when it is the same
    // level at another difficulty.
    for (const CheckPointDefine& row : CheckPoint)
        if (row.IsBoss) AddOrFail(_chapterBossDict, row.Level / 100, row.Level, "_chapterBossDict");
    for (const CheckPointDefine& row : CheckPoint)
        if (row.Difficult == 5) _CrystalLevelList.push_back(row.Level);
}

void ConfigPresets::LoadAgeLevels() {
    _player_levels.clear();
    for (PlayerLevelDefine& row : PlayerLevel) _player_levels.emplace(row.level, &row);
}

void ConfigPresets::PresetTips() {
    EnterGameTips.clear();
    MuseumTips.clear();
    EnterBattleTips.clear();
    for (TipsDefine& row : Tips) {
        if (row.Type == 1) EnterGameTips.push_back(&row);
        if (row.Type == 2) MuseumTips.push_back(&row);
        if (row.Type == 3) EnterBattleTips.push_back(&row);
    }
}

// Sorts the shop rows into one container per kind of goods. Arena goods are grouped by arena level
// and ordered within each group. For worker and stardust goods a single pointer is held, so the
// last such row in the table wins. The three pack kinds fall through to PresetPack.
void ConfigPresets::PresetShop() {
    AreanGoodsDict.clear();
    CommonGoodsList.clear();
    FirstRechargeGoodsList.clear();
    for (ShopDefine& row : Shop) {
        switch (row.GoodsType) {
            case GoodsType::ArenaGoods: AreanGoodsDict[row.ArenaLevel].push_back(&row); break;
            case GoodsType::CommonGoods: CommonGoodsList.push_back(&row); break;
            case GoodsType::WorkerGoods: WorkerGoods = &row; break;
            case GoodsType::StardustGoods: StardustGoods = &row; break;
            case GoodsType::FirstRecharge: FirstRechargeGoodsList.push_back(&row); break;
            default: break;
        }
    }
    auto bySortOrder = [](const ShopDefine* s) { return s->SortOder; };
    SortBy(CommonGoodsList, bySortOrder);
    for (auto it = AreanGoodsDict.begin(); it != AreanGoodsDict.end(); ++it) SortBy(it.value(), bySortOrder);
    SortBy(FirstRechargeGoodsList, bySortOrder);
    PresetPack();
}

void ConfigPresets::PresetPack() {
    for (ShopDefine& row : Shop) {
        if (row.GoodsType != GoodsType::Pack && row.GoodsType != GoodsType::WorkPack &&
            row.GoodsType != GoodsType::CardPack)
            continue;
        // A pack is addressed by group and priority, so the same priority may appear in different
        // groups but not twice in one. The group's entry is created on first use.
        AddOrFail(packDict[row.group_id], row.priority, &row, "packDict");
    }
}

void ConfigPresets::LoadEndLessReward() {
    _endRewardDic.clear();
    for (EndLessRewardDefine& row : EndLessReward) AddOrFail(_endRewardDic, row.id, &row, "_endRewardDic");
}

// ---------------------------------------------------------------- getters

const TowerDefine* ConfigPresets::GetTowerByTypeAndLevel(int32_t type, int32_t level) const {
    auto it = _tower_type_level.find(type);
    if (it == _tower_type_level.end()) {
        base::LogError("缺少塔:" + std::to_string(type) + "的配置数据!!!!");
        return nullptr;
    }
    auto row = it->second.find(level);
    return row == it->second.end() ? nullptr : row->second;
}

int32_t ConfigPresets::GetBaseTowerByType(int32_t towerType) const {
    auto it = towerTypeIDMap.find(towerType);
    return it == towerTypeIDMap.end() ? 0 : it->second;
}

// Returns 0 for a hero that is not in the list, the same answer as for the first hero. GetNextHero
// therefore steps from the first hero when given one that is not listed, such as hero 99.
int32_t ConfigPresets::GetHeroIndex(const HeroDefine* heroDefine) const {
    for (size_t i = 0; i < HeroList.size(); ++i)
        if (HeroList[i] == heroDefine) return static_cast<int32_t>(i);
    return 0;
}

// Steps through the sorted list and wraps at both ends. With 5 heroes, index 0 and dir -1 give
// index 4, and index 4 and dir 1 give index 0. Any other dir returns the hero at the index itself;
// an empty list or an index out of range gives null.
const HeroDefine* ConfigPresets::GetHero(int32_t index, int32_t dir) const {
    const int32_t count = static_cast<int32_t>(HeroList.size());
    if (count == 0 || index < 0 || index >= count) return nullptr;
    if (dir == -1) return HeroList[static_cast<size_t>(index == 0 ? count - 1 : index - 1)];
    if (dir == 1) return HeroList[static_cast<size_t>(index == count - 1 ? 0 : index + 1)];
    return HeroList[static_cast<size_t>(index)];
}

const HeroDefine* ConfigPresets::GetNextHero(const HeroDefine* heroDef, int32_t dir) const {
    return GetHero(GetHeroIndex(heroDef), dir);
}

bool ConfigPresets::ContainActiveSkill(int32_t id) const { return _ActiveSkillByid.count(id) != 0; }
bool ConfigPresets::ContainPassiveSkill(int32_t id) const { return _PassiveSkillByid.count(id) != 0; }
// True for exactly 1: the raw fixed-point values are compared, so 1.5 or 0.99 does not count.
bool ConfigPresets::IsActiveSkill(Fix64 v) { return v.RawValue() == Fix64::FromInt64(1).RawValue(); }

const HeroWakeDefine* ConfigPresets::GetHeroWakeNext(int32_t hero_id, int32_t star, bool mainHero) const {
    const auto& index = mainHero ? _herowake_star : _godtower_wake_star;
    auto it = index.find(hero_id);
    if (it == index.end() || it->second.empty()) return nullptr;
    const auto& stars = it->second;
    const int64_t n = static_cast<int64_t>(stars.size());
    auto row = n > star ? stars.find(star + 1) : stars.find(static_cast<int32_t>(n - 1));
    return row == stars.end() ? nullptr : row->second;
}

// Sums the piece costs of stars 1 up to the given star. With costs 10, 20 and 30 for stars 1 to 3,
// star 2 gives 30. The result is -1 when the hero is unknown or the asked star has no row, which
// keeps that case apart from a real sum of 0. Missing stars in between add nothing, and the cost
// of a star 0 row is not included.
int32_t ConfigPresets::HeroPieceCount(int32_t heroId, int32_t star) const {
    auto it = _herowake_star.find(heroId);
    if (it == _herowake_star.end() || it->second.find(star) == it->second.end()) return -1;
    int32_t sum = 0;
    for (int32_t s = 1; s <= star; ++s) {
        auto row = it->second.find(s);
        if (row != it->second.end()) sum += row->second->CostItemCount;
    }
    return sum;
}

const CheckPointDefine* ConfigPresets::GetBaseCheckPointDefine(int32_t level) const {
    auto it = _check_point_levels.find(level);
    return it == _check_point_levels.end() || it->second.empty() ? nullptr : it->second.front();
}

// Finds the row of one difficulty by scanning the short list of the level. There is no fallback to
// another difficulty: null means that the level or that difficulty is absent.
const CheckPointDefine* ConfigPresets::GetCheckPointDefine(int32_t level, int32_t difficut) const {
    auto it = _check_point_levels.find(level);
    if (it == _check_point_levels.end()) return nullptr;
    for (const CheckPointDefine* row : it->second)
        if (row->Difficult == difficut) return row;
    return nullptr;
}

int32_t ConfigPresets::TotalStar() const { return totalStar; }

namespace {
const TipsDefine* PickTip(const std::vector<TipsDefine*>& tips) {
    // The empty list has to be handled first, because size() - 1 would wrap around to a huge
    // index. The generator is thread_local, so threads that share one configuration do not share
    // its changing state.
    if (tips.empty()) return nullptr;
    thread_local std::minstd_rand random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, tips.size() - 1);
    return tips[pick(random)];
}

template <class Map>
auto FindOrNull(const Map& map, int32_t key) -> decltype(map.begin()->second) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

const TipsDefine* ConfigPresets::GetEnterGameTips() const { return PickTip(EnterGameTips); }
const TipsDefine* ConfigPresets::GetMuseumTips() const { return PickTip(MuseumTips); }
const ItemDefine* ConfigPresets::GetItemByTechType(int32_t t) const { return FindOrNull(_items_tech_type, t); }
const ItemDefine* ConfigPresets::GetItemByPropId(int32_t id) const { return FindOrNull(_items_prop_id, id); }
const ItemDefine* ConfigPresets::GetItemByRuneId(int32_t id) const { return FindOrNull(_items_rune_id, id); }

// Reads a flat list as pairs of item id and count: 5, 100, 7, 2, 9 gives {5, 100} and {7, 2}, and
// the unpaired 9 is dropped.
std::vector<ItemStack> ConfigPresets::ConvertToItemModels(const std::vector<int32_t>& itemCount) {
    std::vector<ItemStack> out;
    for (size_t i = 0; i + 1 < itemCount.size(); i += 2) out.push_back({itemCount[i], itemCount[i + 1]});
    return out;
}

const ShopDefine* ConfigPresets::GetPack(int32_t groupId, int32_t priority) const {
    auto it = packDict.find(groupId);
    return it == packDict.end() ? nullptr : FindOrNull(it->second, priority);
}

const DailyModeADefine* ConfigPresets::GetDailyDefine(int32_t zoneId, int32_t grade) const {
    // A duplicate found while the zones were built is reported here, on each call, so callers must
    // expect PresetError as well as a null result for an unknown zone or grade.
    if (!dailyZoneError.empty()) throw PresetError(dailyZoneError);
    auto zone = dailyZoneDict.find(zoneId);
    return zone == dailyZoneDict.end() ? nullptr : FindOrNull(zone->second, grade);
}

const ServerPartitionDefine* ConfigPresets::GetServerPartitionByChannel(int32_t channel) const {
    return FindOrNull(ChannelPartitionDict, channel);
}

const MuseumLevelDefine* ConfigPresets::GetMuseumLevelByLevel(int32_t level) const {
    return FindOrNull(_MuseumLevelByLevel, level);
}
const MuseumStatueDefine* ConfigPresets::GetMuseumStatueById(int32_t id) const {
    return FindOrNull(_MuseumStatueById, id);
}
const MuseumFacilityDefine* ConfigPresets::GetMuseumFacilityById(int32_t id) const {
    return FindOrNull(_MuseumFacilityById, id);
}

// Returns a copy of the list, empty when no facility belongs to the level, so the caller may
// change it freely. The rows it points to still belong to the configuration and must not outlive
// it.
std::vector<const MuseumFacilityDefine*> ConfigPresets::GetUnlockFacilityByLevel(int32_t level) const {
    auto it = unlockFacilityDict.find(level);
    return it == unlockFacilityDict.end() ? std::vector<const MuseumFacilityDefine*>{} : it->second;
}

}  // namespace table
