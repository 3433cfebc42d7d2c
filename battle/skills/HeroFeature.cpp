/*
 * Turns table rows of hero talents, wake stars, skins and runes into changes of one battle. Each
 * action row becomes a FeatureArg stored in m_args, and a table indexed by its kind picks the
 * method that applies it. Some kinds write to the battle's properties or fill lookup maps at once;
 * many subscribe handlers to BattleEvent that act later, when a unit spawns, a skill is set up or
 * damage is dealt. Those handlers often keep a pointer to the stored FeatureArg, so it has to stay
 * in place as long as they can run. Init applies the main hero first, then the god towers, then
 * the runes.
 */
#include "battle/skills/HeroFeature.h"

#include <array>
#include <memory>
#include <string_view>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/Buff.h"
#include "battle/skills/PassiveSkill.h"
#include "battle/skills/SkillAction.h"
#include "config/Config.h"
#include "config/ConfigPresets.h"

namespace {

using Kind = table::HeroFeatureType;

// ListOf returns this by reference when a feature has no list, so it needs static lifetime; a
// local empty vector would leave callers with a dangling reference.
const std::vector<Fix64> kNoArgs;

const std::vector<Fix64>& ListOf(const std::vector<Fix64>* list) { return list ? *list : kNoArgs; }

// A missing list and a list that is too short both read as zero, so callers need no check of their
// own. With the list {5}, First gives 5 and Second gives 0.
Fix64 First(const std::vector<Fix64>* list) { return ListOf(list).empty() ? Fix64() : ListOf(list)[0]; }
Fix64 Second(const std::vector<Fix64>* list) { return ListOf(list).size() < 2 ? Fix64() : ListOf(list)[1]; }

std::vector<int32_t> IdsOf(const std::vector<Fix64>* list) {
    std::vector<int32_t> ids;
    for (Fix64 v : ListOf(list)) ids.push_back(static_cast<int32_t>(v));
    return ids;
}

bool Holds(const std::vector<int32_t>& ids, int32_t id) {
    for (int32_t i : ids)
        if (i == id) return true;
    return false;
}

// The flag in ActionArgs3 tells an active skill from a passive one. It is the first entry at every
// level, not a value picked by level.
bool ActiveFlag(const std::vector<Fix64>* args3) { return table::ConfigPresets::IsActiveSkill(First(args3)); }

// The row id of a unit's own row: tower, hero or god tower; 0 for any other unit.
int32_t UnitRowID(const Unit* unit) {
    // A null unit, or a unit whose property record or table row is absent, gives 0, the same
    // result as a unit of another kind. A list of row ids that contained 0 would therefore match
    // all of these.
    if (!unit) return 0;
    switch (unit->Kind()) {
        case UnitKind::Tower: {
            const auto* t = static_cast<const Tower*>(unit);
            return t->Prop && t->Prop->TowerDefine ? t->Prop->TowerDefine->id : 0;
        }
        case UnitKind::Hero: {
            const auto* h = static_cast<const Hero*>(unit);
            return h->Prop && h->Prop->HeroDefine ? h->Prop->HeroDefine->id : 0;
        }
        case UnitKind::GodTower: {
            const auto* g = static_cast<const GodTower*>(unit);
            return g->Prop && g->Prop->GodTowerDefine ? g->Prop->GodTowerDefine->id : 0;
        }
        default: return 0;
    }
}

// Whether a list of unit row ids (ActionArgs1 of the skill kinds; empty for every unit) holds the
// unit's own row id.
bool AdmitsRow(const std::vector<Fix64>* rows, const Unit* unit) {
    // An empty list is no restriction, while a filled list is strict: {101, 102} admits the units
    // with row 101 or 102. A monster counts as row 0 here, so a list without 0 turns it away.
    if (ListOf(rows).empty()) return true;
    bool held = false;
    for (Fix64 r : ListOf(rows)) held = held || r == Fix64(UnitRowID(unit));
    return held;
}

// A feature without target arguments is matched against default ones, because IsMatchTags takes
// them by reference and a null pointer can't be dereferenced.
bool MatchesTags(const Unit* unit, const table::TargetArgs* args) {
    static const table::TargetArgs kNone;
    return unit->IsMatchTags(args ? *args : kNone, nullptr);
}

// The 0 for a skill without a row is compared like any other id, so it fails to match as long as
// the feature's id list holds no 0.
int32_t ActiveSkillRowID(const ActiveSkillBase* skill) {
    return skill && skill->ActiveSkillDefine ? skill->ActiveSkillDefine->id : 0;
}

int32_t PassiveSkillRowID(const PassiveSkillBase* skill) {
    return skill && skill->passiveSkillDefine ? skill->passiveSkillDefine->id : 0;
}

// Each text is "key,value", and anything after a second comma is dropped: "a,b,c" maps a to b. A
// text without a comma is skipped. A key that is already in the map gets the newer value, so
// features applied later win over earlier ones.
void SplitPairsInto(const std::vector<std::string>* texts, base::OrderedMap<std::string, std::string>& dict) {
    if (!texts) return;
    for (const std::string& text : *texts) {
        const size_t comma = text.find(',');
        if (comma == std::string::npos) continue;
        const size_t next = text.find(',', comma + 1);
        std::string value = text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
        dict[text.substr(0, comma)] = std::move(value);
    }
}

}  // namespace

HeroFeature::HeroFeature(Battle& battle) : m_battle(battle) {}

// Picks the entry that belongs to the level through BattleFunc::GetArg, with a null list read as
// an empty one. First and Second, by contrast, ignore the level.
Fix64 HeroFeature::LevelValue(const std::vector<Fix64>* list, int32_t level) {
    return BattleFunc::GetArg(ListOf(list), level);
}

// Raises x by a percentage: x = 200 and percent = 25 give 200 * 1.25 = 250, and percent = -100
// gives 0. The division by 100 is done on the raw integer and drops the remainder, so a share such
// as 0.1 is slightly rounded; battle results depend on that exact rounding.
Fix64 HeroFeature::Amplify(Fix64 x, Fix64 percent) {
    const Fix64 share = Fix64::FromRaw(percent.RawValue() / 100);
    return x * (Fix64(1) + share);
}

// Works for the action rows of talents, wakes, skins and runes because they share these column
// names. The FeatureArg borrows the row's lists by pointer and copies none of them, so the config
// rows must outlive the features. ReplaceEffect is not filled here; InitHeroSkin sets it
// afterwards for skin rows.
template <class Row>
HeroFeature::FeatureArg HeroFeature::ArgOf(const Row& row, int32_t level) const {
    FeatureArg a;
    a.Level = level;
    a.featureType = row.HeroFeatureType;
    a.ActionArgs1 = &row.ActionArgs1;
    a.ActionArgs2 = &row.ActionArgs2;
    a.ActionArgs3 = &row.ActionArgs3;
    a.ActionArgs4 = &row.ActionArgs4;
    a.TargetArgs = &row.TargetArgs;
    a.SourceArgs = &row.SourceArgs;
    a.ExtendTargetArgs = &row.ExtendTargetArgs;
    return a;
}

// The order of the calls is the order in which features are applied and handlers subscribed. It
// matters for kinds that overwrite a value, such as PropPriceDown, where the last one applied
// stays.
void HeroFeature::Init() {
    m_battleInfo = m_battle.BattleInfo;
    // A card dungeon starts bare: its features come only from the cards played.
    if (m_battleInfo->BattleType == table::BattleType::Dungen) return;
    InitHeroFeature(m_battleInfo->hero, true);
    InitHeroWake(m_battleInfo->hero, true);
    InitHeroSkin(m_battleInfo->hero, true);
    for (const BattleInfo::Hero& god : m_battleInfo->godTowers) {
        InitHeroFeature(god, false);
        InitHeroWake(god, false);
        InitHeroSkin(god, false);
    }
    for (const BattleInfo::Rune& rune : m_battleInfo->RuneList) AddRune(rune);
}

void HeroFeature::InitHeroFeature(const BattleInfo::Hero& entry, bool) {
    // The main hero's talent index is asked for god towers too.
    if (entry.heroFeatures.empty() || !m_battle.Config()._feature_hero_stage.contains(entry.ID)) return;
    // The map's value is not used: the action values are picked by the hero's own level.
    for (const auto& [id, unused] : entry.heroFeatures) AddFeature(id, entry.Level);
}

// Stars add up: an entry with Star 3 gets the actions of stars 1, 2 and 3, not just those of star
// 3. Star 0 gives nothing. Heroes and god towers look their stars up in separate indexes, and an
// action id without a row is skipped.
void HeroFeature::InitHeroWake(const BattleInfo::Hero& entry, bool mainHero) {
    const table::Config& config = m_battle.Config();
    const auto& index = mainHero ? config._herowake_star : config._godtower_wake_star;
    auto stars = index.find(entry.ID);
    if (stars == index.end()) return;
    for (int32_t k = 1; k <= entry.Star; ++k) {
        auto star = stars->second.find(k);
        if (star == stars->second.end()) break;  // the first missing star ends the walk
        for (int32_t actionID : star->second->ActionList) {
            const table::HeroWakeActionDefine* row = config.GetHeroWakeActionByid(actionID);
            if (row) InitFeature(ArgOf(*row, entry.Level));
        }
    }
}

// One skin row carries two action lists, and mainHero decides which of them applies. A skin id
// that has no row, for example when no skin is worn, adds nothing.
void HeroFeature::InitHeroSkin(const BattleInfo::Hero& entry, bool mainHero) {
    const table::Config& config = m_battle.Config();
    const table::HeroSkinDefine* skin = config.GetHeroSkinByItemId(entry.Skin);
    if (!skin) return;
    for (int32_t actionID : mainHero ? skin->ActionList : skin->GodTowerActionList) {
        const table::HeroSkinActionDefine* row = config.GetHeroSkinActionByid(actionID);
        if (!row) continue;
        FeatureArg a = ArgOf(*row, entry.Level);
        // Has to be set before InitFeature, which stores a copy of the FeatureArg and runs the
        // handler on that copy. Without it the two replacement kinds would find no texts.
        a.ReplaceEffect = &row->ReplaceEffect;
        InitFeature(a);
    }
}

// Applies all actions of one talent at the given level. Nothing here checks whether the talent was
// applied before, so calling it twice for the same id applies its actions twice.
void HeroFeature::AddFeature(int32_t id, int32_t level) {
    const table::Config& config = m_battle.Config();
    const table::HeroFeatureDefine* feature = config.GetHeroFeatureByid(id);
    if (!feature) return;
    for (int32_t actionID : feature->ActionList) {
        const table::HeroFeatureActionDefine* row = config.GetHeroFeatureActionByid(actionID);
        if (row) InitFeature(ArgOf(*row, level));
    }
}

void HeroFeature::AddRune(const BattleInfo::Rune& rune) {
    const table::Config& config = m_battle.Config();
    const table::RuneDefine* row = config.GetRuneById(rune.Id);
    if (!row) return;
    for (int32_t actionID : row->ActionList) {
        const table::RuneActionDefine* action = config.GetRuneActionById(actionID);
        if (action) InitFeature(ArgOf(*action, rune.Level));
    }
}

// The caller gives just the id; the level comes from the first entry in the battle's rune list
// with that id. An id that is not in the list does nothing, even when the config has a row for it.
void HeroFeature::AddRune(int32_t runeId) {
    for (const BattleInfo::Rune& rune : m_battle.BattleInfo->RuneList) {
        if (rune.Id == runeId) {
            AddRune(rune);
            return;
        }
    }
}

// ---- the kind table ----------------------------------------------------------------------------

HeroFeature::KindHandler HeroFeature::HandlerOf(table::HeroFeatureType kind) {
    struct Entry {
        Kind kind;
        KindHandler handler;
    };
    // The kinds without an entry change nothing in the battle: None, ReplaceUnit (read by the
    // battle's construction), the slot kinds and UpgradeHeroQuility.
    static constexpr Entry kEntries[] = {
        {Kind::AddGold, &HeroFeature::ApplyAddGold},
        {Kind::KillGold, &HeroFeature::ApplyKillGold},
        {Kind::AddBuff, &HeroFeature::ApplyAddBuff},
        {Kind::ReduceBuildCost, &HeroFeature::ApplyTagsValue},
        {Kind::AddSellGold, &HeroFeature::ApplyTagsValue},
        {Kind::MoreMystery, &HeroFeature::ApplyMoreMystery},
        {Kind::AmplifyDamage, &HeroFeature::ApplyAmplifyDamage},
        {Kind::AddSkill, &HeroFeature::ApplyAddSkill},
        {Kind::ModifyActionArgs, &HeroFeature::ApplyModifyActionArgs},
        {Kind::ModifyTargetArgs, &HeroFeature::ApplyModifyTargetArgs},
        {Kind::AddSkillAction, &HeroFeature::ApplyAddSkillAction},
        {Kind::UnlockSkill, &HeroFeature::ApplyUnlockSkill},
        {Kind::ModifyActiveSkillTriggerProb, &HeroFeature::ApplyModifyActiveSkillTriggerProb},
        {Kind::ModifyPassiveSkillActionTriggerProb, &HeroFeature::ApplyModifyPassiveSkillActionTriggerProb},
        {Kind::HeroProtection, &HeroFeature::ApplyHeroProtection},
        {Kind::SkillCDRate, &HeroFeature::ApplySkillCDRate},
        {Kind::ModifyProp, &HeroFeature::ApplyModifyProp},
        {Kind::RemoveSkillAction, &HeroFeature::ApplyRemoveSkillAction},
        {Kind::AddGoldIntervals, &HeroFeature::ApplyAddGoldIntervals},
        {Kind::AddInitMovePoint, &HeroFeature::ApplyAddInitMovePoint},
        {Kind::AddInitLife, &HeroFeature::ApplyAddInitLife},
        {Kind::TreasureMap, &HeroFeature::ApplyTreasureMap},
        {Kind::ResetHeroSkillCD, &HeroFeature::ApplyResetHeroSkillCD},
        {Kind::AddMaxPlaceCount, &HeroFeature::ApplyAddMaxPlaceCount},
        {Kind::ClearDefenseOnSheep, &HeroFeature::ApplyClearDefenseOnSheep},
        {Kind::AddGoldPercent, &HeroFeature::ApplyAddGoldPercent},
        {Kind::AddGoldIntervalsByValue, &HeroFeature::ApplyAddGoldIntervalsByValue},
        {Kind::PropPriceDown, &HeroFeature::ApplyPropPriceDown},
        {Kind::AddBuffToMonster, &HeroFeature::ApplyAddBuffToMonster},
        {Kind::ReplaceBullet, &HeroFeature::ApplyReplaceBullet},
        {Kind::ReplaceEffect, &HeroFeature::ApplyReplaceEffect},
        {Kind::RemoveSkill, &HeroFeature::ApplyRemoveSkill},
        {Kind::ReplaceSpriteTowerModel, &HeroFeature::ApplyReplaceSpriteTowerModel},
        {Kind::ReplaceSkill, &HeroFeature::ApplyReplaceSkill},
    };
    // UpgradeHeroQuility has to be the highest kind that the table covers. An entry with a higher
    // kind would index past the array while the constant is evaluated, and that fails to compile,
    // so this bound must move along when such a kind is added.
    static constexpr size_t kKinds = static_cast<size_t>(Kind::UpgradeHeroQuility) + 1;
    // Filled while compiling from kEntries, so a lookup is one array access. Slots without an
    // entry stay null, and InitFeature takes null as nothing to do.
    static constexpr std::array<KindHandler, kKinds> kTable = [] {
        std::array<KindHandler, kKinds> table{};
        for (const Entry& e : kEntries) table[static_cast<size_t>(e.kind)] = e.handler;
        return table;
    }();
    // The kind comes from table data and may hold a number outside the enum. It is widened to a
    // signed 64-bit value so that negative numbers and numbers that are too large are both
    // rejected before the array is indexed.
    const auto value = static_cast<int64_t>(kind);
    return value >= 0 && value < static_cast<int64_t>(kKinds) ? kTable[static_cast<size_t>(value)] : nullptr;
}

void HeroFeature::InitFeature(FeatureArg arg) {
    // The element's address goes to the handler, and many handlers capture it in event lambdas
    // that run much later. m_args must therefore keep its elements where they are as it grows; a
    // container that moves them would leave those lambdas with dangling pointers.
    m_args.push_back(arg);
    FeatureArg* a = &m_args.back();
    // A kind without a handler (or a value that names no kind) changes nothing.
    if (const KindHandler apply = HandlerOf(a->featureType)) (this->*apply)(a);
}

// ---- kinds that act at once --------------------------------------------------------------------

void HeroFeature::ApplyAddGold(FeatureArg* a) {
    // Table data can carry the sum past the 32-bit range: it wraps, as the battle's sums do.
    ::BattleProperty& property = *m_battle.BattleProperty;
    property.InitGold = base::WrapAdd(property.InitGold, ToInt(LevelValue(a->ActionArgs1, a->Level)));
}

void HeroFeature::ApplyKillGold(FeatureArg* a) {
    ::BattleProperty& property = *m_battle.BattleProperty;
    // Rates of several features are added, not multiplied: features of 10 and 5 raise the rate by
    // 15.
    property.KillGoldRate = property.KillGoldRate + LevelValue(a->ActionArgs1, a->Level);
}

// Serves both ReduceBuildCost and AddSellGold, which differ just in the list that receives the
// entry. Each feature appends an entry of its own, so its value stays tied to its own tags.
void HeroFeature::ApplyTagsValue(FeatureArg* a) {
    ::BattleProperty& property = *m_battle.BattleProperty;
    ::BattleProperty::TagsValue entry;
    entry.Tags = BattleFunc::ConvertListItemsFromString<int32_t>(a->TargetArgs ? a->TargetArgs->Tags : "", ',');
    entry.Value = LevelValue(a->ActionArgs1, a->Level);
    (a->featureType == Kind::ReduceBuildCost ? property.TowerBuidlCostRate : property.TowerSellGoldRate)
        .push_back(std::move(entry));
}

// The share is taken from the map's starting gold, not from property.InitGold, so gold added by
// earlier features does not enlarge it. The second argument caps it: with 500 gold on the map, 10
// percent and a cap of 40, the share of about 50 is cut to 40.
void HeroFeature::ApplyAddGoldPercent(FeatureArg* a) {
    const Fix64 gold = Fix64(m_battle.Map->InitGold());
    const Fix64 p = LevelValue(a->ActionArgs1, a->Level);
    const Fix64 cap = LevelValue(a->ActionArgs2, a->Level);
    const Fix64 share = gold * Fix64::FromRaw(p.RawValue() / 100);
    ::BattleProperty& property = *m_battle.BattleProperty;
    property.InitGold = base::WrapAdd(property.InitGold, ToInt(share < cap ? share : cap));
}

void HeroFeature::ApplyPropPriceDown(FeatureArg* a) {
    // Assigned, not added: when several features set a price cut, the last one applied replaces
    // the others.
    m_battle.BattleProperty->PropPriceDown = LevelValue(a->ActionArgs1, a->Level);
}

void HeroFeature::ApplyAddMaxPlaceCount(FeatureArg* a) {
    // The first argument is the same at every level; the amount added is picked by level.
    m_battle.BattleProperty->AddMaxPlaceCount(ToInt(First(a->ActionArgs1)),
                                              ToInt(LevelValue(a->ActionArgs2, a->Level)));
}

void HeroFeature::ApplyModifyProp(FeatureArg* a) {
    // The set-up record always carries its item list, so the feature is recorded even when the
    // list is empty (no item then reads it).
    const int32_t item = ToInt(First(a->ActionArgs1));
    // Records pile up per item, so two features for the same item leave two entries in the order
    // they were applied. PropFeature hands out this list, or null for an item without features.
    m_propFeatureDict[item].push_back(PropFeatureArg{a->Level, IdsOf(a->ActionArgs2)});
    // The level is overwritten for every matching item in the battle's list, so the last feature
    // applied to an item decides its level.
    for (BattleInfo::Prop& prop : m_battle.BattleInfo->PropList)
        if (prop.ID == item) prop.Level = a->Level;
}

void HeroFeature::ApplyUnlockSkill(FeatureArg* a) {
    const int32_t skill = ToInt(LevelValue(a->ActionArgs1, a->Level));
    m_unlocked.push_back(skill);
    // UnlockSkill dereferences the hero, so it may run only once there is one. Before that the id
    // is just noted in m_unlocked.
    if (m_battle.Hero) UnlockSkill(skill);
}

void HeroFeature::ApplyReplaceEffect(FeatureArg* a) { SplitPairsInto(a->ReplaceEffect, m_replaceEffectDict); }

// Reads the same text column as ApplyReplaceEffect but keeps the pairs in a map of their own, so
// an effect and a model with the same name don't affect each other.
void HeroFeature::ApplyReplaceSpriteTowerModel(FeatureArg* a) {
    SplitPairsInto(a->ReplaceEffect, m_replaceSpriteTowerModelDict);
}

// Looks the name up once and does not follow chains: with a mapped to b and b mapped to c, asking
// for a returns b. A name without an entry comes back unchanged.
std::string HeroFeature::ReplaceEffect(const std::string& effect) const {
    auto it = m_replaceEffectDict.find(effect);
    return it == m_replaceEffectDict.end() ? effect : it->second;
}

std::string HeroFeature::ReplaceSpriteTowerModel(const std::string& model) const {
    auto it = m_replaceSpriteTowerModelDict.find(model);
    return it == m_replaceSpriteTowerModelDict.end() ? model : it->second;
}

const std::vector<PropFeatureArg>* HeroFeature::PropFeature(int32_t propID) const {
    auto it = m_propFeatureDict.find(propID);
    return it == m_propFeatureDict.end() ? nullptr : &it->second;
}

// Needs a hero in the battle. It does nothing when the hero already has the skill or when the
// hero's own row does not list it, so a feature can't give a hero a foreign skill this way. The
// event goes out last, when the skill has already been added.
void HeroFeature::UnlockSkill(int32_t skillID) {
    ::Hero* hero = m_battle.Hero;
    for (ActiveSkillBase* skill : hero->ActiveSkills)
        if (ActiveSkillRowID(skill) == skillID) return;
    const table::HeroDefine* row = hero->Prop ? hero->Prop->HeroDefine : nullptr;
    if (!row || !Holds(row->ActiveSkill, skillID)) return;
    hero->AddActiveSkill(skillID, hero->Prop->Level, false);
    m_battle.BattleEvent->DispatchHeroSkillUnlocked();
}

// ---- buffs -------------------------------------------------------------------------------------

void HeroFeature::InnerAddBuff(FeatureArg* a, Unit* unit) {
    if (!unit || !MatchesTags(unit, a->TargetArgs)) return;
    // The hero is the buff's source (none before it is spawned): buff actions read its attack.
    unit->BuffManager->AddBuff(m_battle.Hero, ToInt(LevelValue(a->ActionArgs1, a->Level)), Fix64(), a->Level, Fix64());
}

void HeroFeature::ApplyAddBuff(FeatureArg* a) {
    // The builder's lists, in build order: a tower under construction gets the buff, a sprite
    // tower at work does not.
    const IBuildManager& builder = *m_battle.BuildManager;
    // The loop runs over a copy of the builder's list, because adding a buff can run other battle
    // code, and a change to the list would break iterators into it.
    for (Tower* tower : std::vector<Tower*>(builder.towers())) InnerAddBuff(a, tower);
    if (m_battle.Hero) InnerAddBuff(a, m_battle.Hero);
    for (GodTower* god : std::vector<GodTower*>(builder.godTowers())) InnerAddBuff(a, god);
    ::BattleEvent& e = *m_battle.BattleEvent;
    // The loops above cover the units that exist now and these handlers cover those that come
    // later. Both parts are needed, since a feature may be applied before or during play.
    e.TowerSpawn.Add([this, a](Tower* t) { InnerAddBuff(a, t); });
    e.TowerPrebuild.Add([this, a](Tower* t) { InnerAddBuff(a, t); });
    e.HeroSpawn.Add([this, a](::Hero* h) { InnerAddBuff(a, h); });
    e.GodTowerSpawn.Add([this, a](GodTower* g) { InnerAddBuff(a, g); });
}

void HeroFeature::ApplyAddBuffToMonster(FeatureArg* a) {
    // Dead monsters can still be in the list and are passed over. The copy keeps the loop valid if
    // a buff changes the list.
    for (Unit* monster : std::vector<Unit*>(m_battle.Monsters))
        if (!monster->IsDead) InnerAddBuff(a, monster);
    m_battle.BattleEvent->MonsterSpawn.Add([this, a](Monster* m) { InnerAddBuff(a, m); });
}

// Gives each matching tower a buff whose overlay count equals the number of matching towers. With
// three such towers in the battle each one is set to 3; when one leaves, the other two are set to
// 2.
void HeroFeature::ApplyMoreMystery(FeatureArg* a) {
    const int32_t buff = ToInt(LevelValue(a->ActionArgs1, a->Level));
    ::BattleEvent& e = *m_battle.BattleEvent;
    e.TowerSpawn.Add([this, a, buff](Tower* tower) {
        if (!MatchesTags(tower, a->TargetArgs)) return;
        // The matching towers are gathered before any buff is added, because each of them needs
        // the final count and adding buffs could alter the tower list during the walk.
        std::vector<Unit*> matching;
        for (Unit* t : m_battle.Towers)
            if (MatchesTags(t, a->TargetArgs)) matching.push_back(t);
        for (Unit* t : matching) {
            // Runs for all matching towers at each spawn, not just for the new one, since the
            // count changes for all of them. The cast on the next line yields null when AddBuff
            // returns nothing or another kind of buff, and the overlay is then left alone.
            BuffBase* b = t->BuffManager->AddBuff(nullptr, buff, Fix64(), a->Level, Fix64());
            if (auto* real = dynamic_cast<Buff*>(b)) real->SetOverlay(static_cast<int32_t>(matching.size()));
        }
    });
    e.TowerDespawn.Add([this, a, buff](Tower* tower) {
        if (!MatchesTags(tower, a->TargetArgs)) return;
        std::vector<Unit*> matching;
        // The leaving tower is excluded by name, so the count is right whether or not the list
        // still holds it. The remaining towers keep the buff they have and just get a new count;
        // none is added here.
        for (Unit* t : m_battle.Towers)
            if (t != tower && MatchesTags(t, a->TargetArgs)) matching.push_back(t);
        for (Unit* t : matching)
            if (auto* real = dynamic_cast<Buff*>(t->BuffManager->GetBuff(buff)))
                real->SetOverlay(static_cast<int32_t>(matching.size()));
    });
}

// ---- damage ------------------------------------------------------------------------------------

void HeroFeature::ApplyAmplifyDamage(FeatureArg* a) {
    // Damage is passed by reference, so several features compound: two of 25 percent turn 100 into
    // 125 and then 156.25. Only damage dealt by units of kind Tower is raised; heroes and god
    // towers are not affected.
    m_battle.BattleEvent->DamageEvent.Add([a](Unit* source, Unit* target, Fix64& damage, table::DamageType) {
        if (!source || source->Kind() != UnitKind::Tower || !target) return;
        if (!MatchesTags(source, a->SourceArgs) || !MatchesTags(target, a->TargetArgs)) return;
        damage = Amplify(damage, LevelValue(a->ActionArgs1, a->Level));
    });
}

// ---- skills on units ---------------------------------------------------------------------------

void HeroFeature::InnerAddSkill(FeatureArg* a, Unit* unit) {
    // The unit has to pass both filters, the tags and the row list.
    if (!unit || !MatchesTags(unit, a->TargetArgs) || !AdmitsRow(a->ActionArgs1, unit)) return;
    // The skill id is read when the handler runs, not when the feature is applied.
    // ApplyReplaceSkill relies on this when it points ActionArgs2 at another list.
    const int32_t skill = ToInt(LevelValue(a->ActionArgs2, a->Level));
    if (ActiveFlag(a->ActionArgs3))
        unit->AddActiveSkill(skill, a->Level, false);
    else
        unit->AddPassiveSkill(skill, a->Level);
}

// Uses the same filters as InnerAddSkill but removes active skills only and does not look at the
// flag in ActionArgs3.
void HeroFeature::InnerRemoveSkill(FeatureArg* a, Unit* unit) {
    if (!unit || !MatchesTags(unit, a->TargetArgs) || !AdmitsRow(a->ActionArgs1, unit)) return;
    unit->RemoveActiveSkill(ToInt(LevelValue(a->ActionArgs2, a->Level)));
}

// Unlike ApplyAddBuff this does not subscribe to TowerPrebuild: a later tower gets the skill when
// its spawn event is raised.
void HeroFeature::ApplyAddSkill(FeatureArg* a) {
    const IBuildManager& builder = *m_battle.BuildManager;
    for (Tower* tower : std::vector<Tower*>(builder.towers())) InnerAddSkill(a, tower);
    if (m_battle.Hero) InnerAddSkill(a, m_battle.Hero);
    for (GodTower* god : std::vector<GodTower*>(builder.godTowers())) InnerAddSkill(a, god);
    ::BattleEvent& e = *m_battle.BattleEvent;
    e.TowerSpawn.Add([this, a](Tower* t) { InnerAddSkill(a, t); });
    e.HeroSpawn.Add([this, a](::Hero* h) { InnerAddSkill(a, h); });
    e.GodTowerSpawn.Add([this, a](GodTower* g) { InnerAddSkill(a, g); });
}

// Acts on heroes and god towers that spawn from now on. Units already in the battle, and towers at
// any time, keep their skills.
void HeroFeature::ApplyRemoveSkill(FeatureArg* a) {
    ::BattleEvent& e = *m_battle.BattleEvent;
    e.HeroSpawn.Add([this, a](::Hero* h) { InnerRemoveSkill(a, h); });
    e.GodTowerSpawn.Add([this, a](GodTower* g) { InnerRemoveSkill(a, g); });
}

void HeroFeature::ApplyReplaceSkill(FeatureArg* a) {
    // Units already present receive the skill of the original ActionArgs2 here, before the pointer
    // is switched. The switch changes the stored FeatureArg alone; the table row keeps its lists.
    ApplyAddSkill(a);
    // Handlers read ActionArgs2 when they run: from here on they add the ActionArgs4 skill, which
    // the removal handlers subscribed next take away again on heroes and god towers. Kept so: the
    // server's verifier replays with the same rule.
    a->ActionArgs2 = a->ActionArgs4;
    ApplyRemoveSkill(a);
}

// ---- skill rows and actions --------------------------------------------------------------------

void HeroFeature::ApplyAddSkillAction(FeatureArg* a) {
    ::BattleEvent& e = *m_battle.BattleEvent;
    // The values are copied into the lambdas, so these handlers don't depend on the stored
    // FeatureArg. Skills that were set up before the subscription don't get the extra actions.
    const int32_t level = a->Level;
    const std::vector<int32_t> skills = IdsOf(a->ActionArgs1);
    const std::vector<int32_t> actions = IdsOf(a->ActionArgs2);
    if (ActiveFlag(a->ActionArgs3)) {
        e.ActiveSkillInited.Add([skills, actions, level](ActiveSkillBase* s) {
            auto* skill = dynamic_cast<ActiveSkill*>(s);
            if (!skill || !Holds(skills, ActiveSkillRowID(s))) return;
            for (int32_t id : actions) skill->AddSkillAction(id, level);
        });
    } else {
        e.PassiveSkillInited.Add([skills, actions, level](PassiveSkillBase* s) {
            auto* skill = dynamic_cast<PassiveSkill*>(s);
            if (!skill || !Holds(skills, PassiveSkillRowID(s))) return;
            for (int32_t id : actions) skill->AddSkillAction(id, level);
        });
    }
}

void HeroFeature::ApplyRemoveSkillAction(FeatureArg* a) {
    ::BattleEvent& e = *m_battle.BattleEvent;
    // The arguments are laid out as for ApplyAddSkillAction except that one skill id is picked by
    // level here, where the other takes the whole list of skill ids.
    const int32_t id = ToInt(LevelValue(a->ActionArgs1, a->Level));
    const std::vector<int32_t> actions = IdsOf(a->ActionArgs2);
    if (ActiveFlag(a->ActionArgs3)) {
        e.ActiveSkillInited.Add([id, actions](ActiveSkillBase* s) {
            auto* skill = dynamic_cast<ActiveSkill*>(s);
            if (!skill || ActiveSkillRowID(s) != id) return;
            for (int32_t action : actions) skill->RemoveSkillAction(action);
        });
    } else {
        e.PassiveSkillInited.Add([id, actions](PassiveSkillBase* s) {
            auto* skill = dynamic_cast<PassiveSkill*>(s);
            if (!skill || PassiveSkillRowID(s) != id) return;
            for (int32_t action : actions) skill->RemoveSkillAction(action);
        });
    }
}

void HeroFeature::ApplyModifyActionArgs(FeatureArg* a) {
    const std::vector<int32_t> ids = IdsOf(a->ActionArgs1);
    const bool active = ActiveFlag(a->ActionArgs3);
    // Names the argument to scale, counted from 1: a value of 2 changes ActionArgs[1]. Anything
    // outside 1 to 4 is refused in the handler before it is used as an index.
    const int32_t k = ToInt(First(a->ActionArgs4));
    m_battle.BattleEvent->SkillActionInited.Add([a, ids, active, k](BaseSkillAction* action) {
        const bool isActive = action->Active() != nullptr;
        // Active and passive actions have separate tables whose ids may coincide, so the side is
        // compared before the id.
        if (isActive != active) return;
        int32_t rowID = 0;
        if (isActive) {
            rowID = action->Active()->ActionDefine ? action->Active()->ActionDefine->id : 0;
        } else if (auto* passive = dynamic_cast<PassiveSkillAction*>(action)) {
            rowID = passive->ActionDefine ? passive->ActionDefine->id : 0;
        }
        if (!Holds(ids, rowID) || k < 1 || k > 4) return;
        const Fix64 v = LevelValue(a->ActionArgs2, a->Level);
        // The factor is (100 + v) / 100: v = 25 gives 1.25 and turns an argument of 40 into 50,
        // while v = -50 halves it. Features that hit the same argument multiply one after the
        // other.
        const Fix64 factor = Fix64::FromRaw((Fix64(100) + v).RawValue() / 100);
        Fix64& arg = action->ActionArgs[static_cast<size_t>(k - 1)];
        arg = arg * factor;
    });
}

// There is no flag for the side here: the same ids are compared with active skill rows in one
// handler and with passive action rows in the other.
void HeroFeature::ApplyModifyTargetArgs(FeatureArg* a) {
    ::BattleEvent& e = *m_battle.BattleEvent;
    const std::vector<int32_t> ids = IdsOf(a->ActionArgs1);
    e.ActiveSkillInited.Add([a, ids](ActiveSkillBase* s) {
        if (Holds(ids, ActiveSkillRowID(s)) && a->ExtendTargetArgs) s->TargetArgs = *a->ExtendTargetArgs;
    });
    e.SkillActionInited.Add([a, ids](BaseSkillAction* action) {
        auto* passive = dynamic_cast<PassiveSkillAction*>(action);
        if (!passive || !passive->ActionDefine || !Holds(ids, passive->ActionDefine->id)) return;
        // The passive action keeps a pointer into the config row, while the active skill above is
        // assigned the arguments themselves. The row must therefore live as long as the action.
        passive->TargetArgs = a->ExtendTargetArgs;
    });
}

void HeroFeature::ApplyModifyActiveSkillTriggerProb(FeatureArg* a) {
    const std::vector<int32_t> ids = IdsOf(a->ActionArgs1);
    m_battle.BattleEvent->ActiveSkillInited.Add([a, ids](ActiveSkillBase* s) {
        auto* skill = dynamic_cast<ActiveSkill*>(s);
        if (!skill || !Holds(ids, ActiveSkillRowID(s))) return;
        // The percentage applies to the current chance, so features compound: two of 50 turn a
        // chance of 20 into 30 and then 45.
        skill->SkillTriggerProp = Amplify(skill->SkillTriggerProp, LevelValue(a->ActionArgs2, a->Level));
    });
}

void HeroFeature::ApplyModifyPassiveSkillActionTriggerProb(FeatureArg* a) {
    const std::vector<int32_t> ids = IdsOf(a->ActionArgs1);
    m_battle.BattleEvent->SkillActionInited.Add([a, ids](BaseSkillAction* action) {
        auto* passive = dynamic_cast<PassiveSkillAction*>(action);
        if (!passive || !passive->ActionDefine || !Holds(ids, passive->ActionDefine->id)) return;
        passive->SkillTriggerProp = Amplify(passive->SkillTriggerProp, LevelValue(a->ActionArgs2, a->Level));
    });
}

// The rate is summed, so two features of 10 add 20. One lambda serves both the skills that towers
// already have and the skills set up later; skills that the hero or god towers already have are
// not visited.
void HeroFeature::ApplySkillCDRate(FeatureArg* a) {
    const std::vector<int32_t> ids = IdsOf(a->ActionArgs1);
    auto raise = [a, ids](ActiveSkillBase* s) {
        auto* skill = dynamic_cast<ActiveSkill*>(s);
        if (!skill || !Holds(ids, ActiveSkillRowID(s))) return;
        skill->SkillCDRate = skill->SkillCDRate + LevelValue(a->ActionArgs2, a->Level);
    };
    for (Tower* tower : std::vector<Tower*>(m_battle.BuildManager->towers()))
        for (ActiveSkillBase* s : std::vector<ActiveSkillBase*>(tower->ActiveSkills)) raise(s);
    m_battle.BattleEvent->ActiveSkillInited.Add(raise);
}

void HeroFeature::ApplyReplaceBullet(FeatureArg* a) {
    const int32_t id = ToInt(LevelValue(a->ActionArgs1, a->Level));
    const int32_t bullet = ToInt(LevelValue(a->ActionArgs2, a->Level));
    m_battle.BattleEvent->ActiveSkillInited.Add([id, bullet](ActiveSkillBase* s) {
        if (ActiveSkillRowID(s) == id) s->BulletId = bullet;
    });
}

// ---- the hero ----------------------------------------------------------------------------------

void HeroFeature::ApplyHeroProtection(FeatureArg* a) {
    // The values are written when the hero spawns and replace what was there, so features of this
    // kind do not add up.
    m_battle.BattleEvent->HeroSpawn.Add([a](::Hero* hero) {
        hero->Prop->Protection = ToInt(LevelValue(a->ActionArgs1, a->Level));
        hero->Prop->ProtectionMin = ToInt(LevelValue(a->ActionArgs2, a->Level));
    });
}

void HeroFeature::ApplyAddInitLife(FeatureArg* a) {
    m_battle.BattleEvent->HeroSpawn.Add([this, a](::Hero* hero) {
        // Checked at the spawn and not when the feature is applied, so the setting that holds at
        // that moment counts.
        if (!m_battle.BattleProperty->CanLifeRecover) return;
        hero->Prop->MaxLife = base::WrapAdd(hero->Prop->MaxLife, ToInt(LevelValue(a->ActionArgs1, a->Level)));
        // Follows the raise of MaxLife so that the hero starts full: a maximum of 10 with 3 added
        // gives 13 life out of 13.
        hero->Prop->Life = hero->Prop->MaxLife;
    });
}

void HeroFeature::ApplyAddInitMovePoint(FeatureArg* a) {
    const int32_t points = ToInt(LevelValue(a->ActionArgs1, a->Level));
    m_battle.BattleEvent->HeroSpawn.Add(
        [points](::Hero* hero) { hero->Prop->MovePoint(hero->Prop->MovePoint() + points); });
}

// Needs a hero in the battle. Normal attacks keep their cooldown, and so do skills that are
// triggered by something other than a cooldown.
void HeroFeature::ResetHeroSkillCD() {
    for (ActiveSkillBase* s : m_battle.Hero->ActiveSkills) {
        if (s->IsNormalAttack()) continue;
        if (s->SkillTriggerType == SkillTriggerType::CD || s->SkillTriggerType == SkillTriggerType::CDRandom)
            s->CD = Fix64();
    }
}

void HeroFeature::ApplyResetHeroSkillCD(FeatureArg* a) {
    // Only the skills the hero has at its spawn get the handler.
    m_battle.BattleEvent->HeroSpawn.Add([this, a](::Hero* hero) {
        for (ActiveSkillBase* s : std::vector<ActiveSkillBase*>(hero->ActiveSkills)) {
            auto* skill = dynamic_cast<ActiveSkill*>(s);
            if (!skill || s->IsNormalAttack()) continue;
            skill->OnSkillStart.Add([this, a] {
                // Each start of such a skill draws once from the battle's random generator,
                // whether or not it hits, so adding or dropping a draw shifts all later random
                // results. The chance is the first argument at every level. A hit also clears the
                // cooldown of the skill that is starting.
                if (m_battle.Random->IsHit(First(a->ActionArgs1))) ResetHeroSkillCD();
            });
        }
    });
}

// ---- monsters turned into sheep ----------------------------------------------------------------

void HeroFeature::ApplyClearDefenseOnSheep(FeatureArg*) {
    // Each application subscribes the handler once more, so two features apply it twice.
    m_battle.BattleEvent->ShapeChanged.Add([](Monster* monster, bool beSheep) {
        // Turning into a sheep takes the panel rate off the buff rate, and turning back adds it
        // again: a buff rate of 20 with a panel rate of 30 goes to -10 and returns to 20. The two
        // steps cancel out as long as the panel rate is the same both times and the events come in
        // pairs.
        MonsterProperty& p = *monster->Prop;
        if (beSheep) {
            p.PDEFRateBuff(p.PDEFRateBuff() - p.PanelPDEFRate());
            p.MDEFRateBuff(p.MDEFRateBuff() - p.PanelMDEFRate());
        } else {
            p.PDEFRateBuff(p.PDEFRateBuff() + p.PanelPDEFRate());
            p.MDEFRateBuff(p.MDEFRateBuff() + p.PanelMDEFRate());
        }
    });
}

// ---- gold on timers ----------------------------------------------------------------------------

void HeroFeature::ApplyAddGoldIntervals(FeatureArg* a) {
    // The timer starts with the game, and the first payment comes after one full interval. The
    // rate and the interval are read once at that point and stay fixed for the whole battle.
    m_battle.BattleEvent->GameStart.Add([this, a] {
        const Fix64 p = LevelValue(a->ActionArgs1, a->Level);
        const Fix64 t = LevelValue(a->ActionArgs2, a->Level);
        // Compounds in wrapping Fix64 and the gold setter clamps at 0: kept so, the server's
        // verifier replays with the same rule.
        auto tick = std::make_shared<std::function<void()>>();
        *tick = [this, p, t, weak = std::weak_ptr<std::function<void()>>(tick)] {
            // Each tick works on the gold at that moment, so it grows on itself: 800 gold at 25
            // percent becomes 1000 and then 1250 if nothing is spent.
            m_battle.Gold(Amplify(m_battle.Gold(), p));
            // The function holds itself only weakly; the pending timer callback owns it and passes
            // ownership to the next one. A strong self-reference would form a cycle that is never
            // freed. The chain has no end condition of its own.
            if (auto next = weak.lock()) m_battle.BattleTimer->TimeOut(t, [next] { (*next)(); });
        };
        m_battle.BattleTimer->TimeOut(t, [tick] { (*tick)(); });
    });
}

// Pays a fixed amount at each interval, but at most n times in one wave. With n = 3 the first
// three ticks of a wave pay, and later ones do nothing but log until the wave number changes.
void HeroFeature::ApplyAddGoldIntervalsByValue(FeatureArg* a) {
    m_battle.BattleEvent->GameStart.Add([this, a] {
        const Fix64 t = LevelValue(a->ActionArgs1, a->Level);
        const int32_t g = ToInt(LevelValue(a->ActionArgs2, a->Level));
        const int32_t n = ToInt(LevelValue(a->ActionArgs3, a->Level));
        // Each feature gets its own counter map, so two of them don't use up each other's limit.
        // The timer keeps this pointer for the rest of the battle, so m_waveCounts must not move
        // its elements when another is added.
        std::map<int32_t, int32_t>* counts = &m_waveCounts.emplace_back();
        auto tick = std::make_shared<std::function<void()>>();
        *tick = [this, t, g, n, counts, weak = std::weak_ptr<std::function<void()>>(tick)] {
            const int32_t w = m_battle.SpawnManager->CurWave();
            // Looking up a new wave creates its entry with 0, even when nothing is paid, and that
            // entry is then written by WriteSyncState.
            int32_t& c = (*counts)[w];
            if (c < n) {
                m_battle.Gold(m_battle.Gold() + Fix64(g));
                ++c;
                BattleLog::Log(base::Format("监工生效 wave:{0} count:{1}", w, c));
            } else {
                BattleLog::Log(base::Format("监工失效 wave:{0} count:{1}", w, c));
            }
            if (auto next = weak.lock()) m_battle.BattleTimer->TimeOut(t, [next] { (*next)(); });
        };
        m_battle.BattleTimer->TimeOut(t, [tick] { (*tick)(); });
    });
}

void HeroFeature::WriteSyncState(BattleStateWriter& w) const {
    // Without running gold timers of this kind nothing is written at all, not even an empty
    // section.
    if (m_waveCounts.empty()) return;
    w.Begin("HeroFeature"_kind);
    w.BeginList("GoldByValue"_kind, m_waveCounts.size());
    for (size_t i = 0; i < m_waveCounts.size(); ++i) {
        w.BeginElement("WaveCounts"_kind, i);
        w.BeginList("Waves"_kind, m_waveCounts[i].size());
        size_t k = 0;
        // The map is ordered by wave number, so equal states are written in the same order. Each
        // Begin, BeginList and BeginElement needs its matching End, closed from the inside out.
        for (const auto& [wave, count] : m_waveCounts[i]) {
            w.BeginElement("WaveCount"_kind, k++);
            w.Int("Wave", wave);
            w.Int("Count", count);
            w.End();
        }
        w.End();
        w.End();
    }
    w.End();
    w.End();
}

// ---- treasure boxes ----------------------------------------------------------------------------

namespace {

// A cell outside the map has no grid info and counts as not free. The cell must allow troops and
// have a walkable brush, and the map must also agree for that position.
bool IsFreeCell(const Map& map, int32_t x, int32_t y) {
    const MapGridInfo* cell = map.GetGridInfo(x, y);
    return cell && cell->CanSetTroops && cell->BrushDefine && cell->BrushDefine->CanWalk &&
           map.CanSetTroops(x, y, false);
}

}  // namespace

void HeroFeature::ApplyTreasureMap(FeatureArg* a) {
    m_battle.BattleEvent->HeroSpawn.Add([this, a](::Hero*) {
        Map* map = m_battle.Map->Logical();
        if (!map || !map->mapInfo) return;
        // Drawn before the candidates are gathered, and also when there turn out to be none.
        // Moving this draw would change the random sequence for everything that follows.
        const int32_t count = m_battle.Random->Next(ToInt(First(a->ActionArgs1)), ToInt(Second(a->ActionArgs1)));
        // Candidates: the three upper and right neighbours of every cell whose 2 x 2 block is free,
        // each once, in the walk's order (the cell itself is not a candidate). The walk's cells and
        // their neighbours, one row of the bounds more each way, are looked at once each.
        std::vector<BattleGrid> cells;
        const MapInfo& info = *map->mapInfo;
        // The differences are taken in 64 bits because two 32-bit bounds can lie further apart
        // than a 32-bit integer can hold.
        const int64_t width = int64_t{info.MapRight} - info.MapLeft, height = int64_t{info.MapUp} - info.MapDown;
        // Empty or reversed bounds leave the candidate list empty, and no box is placed; the array
        // sizes below also rely on both values being positive.
        if (width > 0 && height > 0) {
            const auto at = [&info, height](int32_t x, int32_t y) {
                // Column by column, with height + 1 cells in each. For x from 0 to 3 and y from 0
                // to 2, height is 2 and the cell (2, 1) has index 2 * 3 + 1 = 7 of 12.
                return static_cast<size_t>((int64_t{x} - info.MapLeft) * (height + 1) + (int64_t{y} - info.MapDown));
            };
            std::vector<uint8_t> free(static_cast<size_t>((width + 1) * (height + 1)));
            // Includes the upper bounds, since the walk below looks one cell further right and up.
            // The 64-bit counters let the loop end even when a bound is the largest 32-bit value.
            for (int64_t x = info.MapLeft; x <= info.MapRight; ++x)
                for (int64_t y = info.MapDown; y <= info.MapUp; ++y) {
                    const auto cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
                    free[at(cx, cy)] = IsFreeCell(*map, cx, cy);
                }
            std::vector<uint8_t> taken(free.size());
            const auto add = [&](BattleGrid g) {
                uint8_t& t = taken[at(g.x, g.y)];
                if (t) return;
                t = 1;
                cells.push_back(g);
            };
            for (int32_t x = info.MapLeft; x < info.MapRight; ++x) {
                for (int32_t y = info.MapDown; y < info.MapUp; ++y) {
                    // A free block at (0, 0) adds (1, 0), (0, 1) and (1, 1). The next block at (0,
                    // 1) offers (1, 1) again, which is skipped, and adds (0, 2) and (1, 2).
                    if (!free[at(x, y)] || !free[at(x + 1, y)] || !free[at(x, y + 1)] || !free[at(x + 1, y + 1)])
                        continue;
                    add(BattleGrid(x + 1, y));
                    add(BattleGrid(x, y + 1));
                    add(BattleGrid(x + 1, y + 1));
                }
            }
        }
        // A count of zero or less places nothing. When there are fewer candidates than boxes, the
        // remaining calls return at once without drawing a random number.
        for (int32_t i = 0; i < count; ++i) CreateOneTreasure(a, cells);
    });
}

void HeroFeature::CreateOneTreasure(FeatureArg* a, std::vector<BattleGrid>& cells) {
    if (cells.empty()) return;
    BattleRandom& random = *m_battle.Random;
    // Three draws follow in a fixed order: the cell, the kind of reward and its amount. A replay
    // with the same seed depends on that order.
    const int32_t index = random.Next(static_cast<int32_t>(cells.size()));
    const BattleGrid cell = cells[static_cast<size_t>(index)];
    table::ItemStack item;
    int32_t type = 0;
    if (random.IsHit(50)) {
        item.count = random.Next(ToInt(First(a->ActionArgs2)), ToInt(Second(a->ActionArgs2)));
        item.id = 200001;  // move points
        type = 1;
    } else {
        item.count = random.Next(ToInt(First(a->ActionArgs3)), ToInt(Second(a->ActionArgs3)));
        item.id = 200002;  // gold
        type = 2;
    }
    m_battle.Map->Logical()->AddOneTreasure(cell.x, cell.y, {item}, type);
    // Taking the cell out keeps two boxes from landing on it. The erase preserves the order of the
    // others; swapping in the last cell would be quicker but would change which cells the later
    // draws pick.
    cells.erase(cells.begin() + index);
}
