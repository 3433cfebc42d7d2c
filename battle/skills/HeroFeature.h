#pragma once
// The hero's features in one battle side: talents, wake stages, the skin and the player's runes,
// each a list of feature actions read from the set-up record and the configuration. Init applies
// them once, in a fixed order (the main hero, then the god towers in their order; for each its
// talents in the order the record holds them, its wake stars, its skin; then the runes), and that
// order is the order in which handlers are subscribed, so it fixes the order of their effects.
// Some kinds change the side's rule numbers at once; most subscribe handlers to the side's events
// and change every unit, skill or action when it is made; two run on the timer wheel.
//
//   HeroFeature f(battle);   // made by the standard rules
//   f.Init();                // from Battle::Init, before the starting gold is worked out
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/Fix64.h"
#include "base/OrderedMap.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "config/gen/TableEnums.h"
#include "config/gen/TableRecords.h"

class Battle;
class Unit;
class ActiveSkillBase;
class BaseSkillAction;
class BattleStateWriter;

class HeroFeature final : public IHeroFeature {
public:
    // One feature action applied. The handlers registered for it read it for the rest of the
    // battle; the argument lists are the row's own (ReplaceSkill points ActionArgs2 elsewhere).
    struct FeatureArg {
        int32_t Level = 0;
        table::HeroFeatureType featureType = table::HeroFeatureType::None;
        const std::vector<Fix64>* ActionArgs1 = nullptr;
        const std::vector<Fix64>* ActionArgs2 = nullptr;
        const std::vector<Fix64>* ActionArgs3 = nullptr;
        const std::vector<Fix64>* ActionArgs4 = nullptr;
        const table::TargetArgs* TargetArgs = nullptr;
        const table::TargetArgs* SourceArgs = nullptr;
        const table::TargetArgs* ExtendTargetArgs = nullptr;
        // Only skin actions carry replacement pairs.
        const std::vector<std::string>* ReplaceEffect = nullptr;
    };

    explicit HeroFeature(Battle& battle);

    void Init() override;
    void AddFeature(int32_t id, int32_t level) override;
    void AddRune(const BattleInfo::Rune& rune);
    void AddRune(int32_t runeId) override;
    void InitFeature(FeatureArg arg);

    const std::vector<int32_t>& UnlockedSkilled() const override { return m_unlocked; }
    std::string ReplaceEffect(const std::string& effect) const override;
    std::string ReplaceSpriteTowerModel(const std::string& model) const override;
    const std::vector<PropFeatureArg>* PropFeature(int32_t propID) const override;
    // The per-wave counts of the gold-by-value timers, one list per timer in the order they
    // started; nothing while no such timer runs, so other battles hash as before.
    void WriteSyncState(BattleStateWriter& writer) const override;

    // The kinds in the order applied (tests and tools read it).
    const std::deque<FeatureArg>& Applied() const { return m_args; }

    // The per-level column rule of the feature tables, and its whole-number form.
    static Fix64 LevelValue(const std::vector<Fix64>* list, int32_t level);
    static int32_t ToInt(Fix64 v) { return static_cast<int32_t>(v); }
    // x * (1 + p / 100), the division truncated on the raw value.
    static Fix64 Amplify(Fix64 x, Fix64 percent);

private:
    template <class Row>
    FeatureArg ArgOf(const Row& row, int32_t level) const;
    void InitHeroFeature(const BattleInfo::Hero& entry, bool mainHero);
    void InitHeroWake(const BattleInfo::Hero& entry, bool mainHero);
    void InitHeroSkin(const BattleInfo::Hero& entry, bool mainHero);

    // One handler per kind (HandlerOf, a table indexed by the kind's value): the kinds that change
    // rule numbers at once, then those acting through events and timers.
    using KindHandler = void (HeroFeature::*)(FeatureArg* a);
    static KindHandler HandlerOf(table::HeroFeatureType kind);
    void ApplyAddGold(FeatureArg* a);
    void ApplyKillGold(FeatureArg* a);
    void ApplyTagsValue(FeatureArg* a);
    void ApplyAddGoldPercent(FeatureArg* a);
    void ApplyPropPriceDown(FeatureArg* a);
    void ApplyAddMaxPlaceCount(FeatureArg* a);
    void ApplyModifyProp(FeatureArg* a);
    void ApplyUnlockSkill(FeatureArg* a);
    void ApplyReplaceEffect(FeatureArg* a);
    void ApplyReplaceSpriteTowerModel(FeatureArg* a);
    void ApplyAddBuff(FeatureArg* a);
    void ApplyAddBuffToMonster(FeatureArg* a);
    void ApplyMoreMystery(FeatureArg* a);
    void ApplyAmplifyDamage(FeatureArg* a);
    void ApplyAddSkill(FeatureArg* a);
    void ApplyRemoveSkill(FeatureArg* a);
    void ApplyReplaceSkill(FeatureArg* a);
    void ApplyAddSkillAction(FeatureArg* a);
    void ApplyRemoveSkillAction(FeatureArg* a);
    void ApplyModifyActionArgs(FeatureArg* a);
    void ApplyModifyTargetArgs(FeatureArg* a);
    void ApplyModifyActiveSkillTriggerProb(FeatureArg* a);
    void ApplyModifyPassiveSkillActionTriggerProb(FeatureArg* a);
    void ApplySkillCDRate(FeatureArg* a);
    void ApplyReplaceBullet(FeatureArg* a);
    void ApplyHeroProtection(FeatureArg* a);
    void ApplyAddInitLife(FeatureArg* a);
    void ApplyAddInitMovePoint(FeatureArg* a);
    void ApplyResetHeroSkillCD(FeatureArg* a);
    void ApplyClearDefenseOnSheep(FeatureArg* a);
    void ApplyAddGoldIntervals(FeatureArg* a);
    void ApplyAddGoldIntervalsByValue(FeatureArg* a);
    void ApplyTreasureMap(FeatureArg* a);
    void InnerAddBuff(FeatureArg* a, Unit* unit);
    void InnerAddSkill(FeatureArg* a, Unit* unit);
    void InnerRemoveSkill(FeatureArg* a, Unit* unit);
    void UnlockSkill(int32_t skillID);
    void ResetHeroSkillCD();
    void CreateOneTreasure(FeatureArg* a, std::vector<BattleGrid>& cells);

    Battle& m_battle;
    BattleInfo* m_battleInfo = nullptr;
    base::OrderedMap<int32_t, std::vector<PropFeatureArg>> m_propFeatureDict;
    std::vector<int32_t> m_unlocked;
    base::OrderedMap<std::string, std::string> m_replaceEffectDict;
    base::OrderedMap<std::string, std::string> m_replaceSpriteTowerModelDict;
    // Stable addresses: handlers keep pointers to their argument.
    std::deque<FeatureArg> m_args;
    // Wave number -> gold ticks counted in it, one map per gold-by-value timer (stable addresses:
    // the timer keeps a pointer to its map).
    std::deque<std::map<int32_t, int32_t>> m_waveCounts;
};
