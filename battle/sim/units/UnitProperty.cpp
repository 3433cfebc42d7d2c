/*
 * Keeps the derived numbers of one unit in step with the fields they come from. Range,
 * TotalTriggerProb and the two crit totals are recomputed inside the setters and stored, while
 * attack values and the bounded rates are worked out on each read. A step into another cell passes
 * from Pos through CellChanged to the battle's monster cell index. The battle supplies the config
 * rows, the random source and that index. Writing one of the public fields directly skips the
 * recomputation, so the stored total stays old until the next setter call.
 */
#include "battle/sim/units/UnitProperty.h"

#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/MonsterCellIndex.h"
#include "battle/sim/units/UnitPropertyState.h"
#include "config/CommonRules.h"
#include "config/Config.h"

UnitProperty::UnitProperty(UnitBattle& battle, Unit* unit, int32_t level, Fix64 scale, const std::string& model)
    : m_battle(&battle), m_unit(unit) {
    Scale = scale;
    Level = level;
    Foot = Fix64::Zero;
    SetModel(model);
    // Scale must be set before this block, which bakes it into three heights: a row Center of 2 at
    // Scale 1.5 is stored as 3. Height is taken from the row unscaled. Without a model row these
    // four fields are not assigned here.
    if (ModelDefine) {
        Height = ModelDefine->Height;
        Center = Scale * ModelDefine->Center;
        Head = Scale * ModelDefine->Head;
        AttackPoint = Scale * ModelDefine->AttackPoint;
    }
}

void UnitProperty::CellChanged(BattleGrid cell) {
    // Stored before the index is told, because Moved receives only the property and has to find
    // the new cell in it.
    GridPos = cell;
    if (MonsterCellIndex* index = m_battle->MonsterIndex()) index->Moved(*this);
}

Fix64 UnitProperty::GetHitY(int32_t hitPoint) const {
    if (hitPoint == 2) return Center;
    if (hitPoint == 1) return Foot;
    return Head;
}

FixVector3 UnitProperty::GetHitPos(int32_t hitPoint) const {
    return FixVector3(pos.x, pos.y + GetHitY(hitPoint), pos.z);
}

void UnitProperty::SetModel(const std::string& model) {
    if (model.empty()) return;
    ModelDefine = m_battle->Config().GetModelByModel(model);
}

int32_t UnitProperty::NormalAttackRange(int32_t skillID) const {
    const table::ActiveSkillDefine* row = m_battle->Config().GetActiveSkillByid(skillID);
    return row ? row->TargetArgs.GetR1ByLevel(Level) : 0;
}

void UnitProperty::RecomputeTriggerProb() {
    // The two modifiers multiply rather than add: 20 and 50 give 1.2 x 1.5, about 1.8, so a chance
    // of 10 becomes about 18.
    TotalTriggerProb = PercentFactor(panelSkillTriggerProbBuff) * PercentFactor(skillTriggerProbBuff);
}

void UnitProperty::RecomputeRange() { Range = panelRange * PercentFactor(rangeBuff); }

void UnitProperty::SkillTriggerProbBuff(Fix64 value) {
    skillTriggerProbBuff = value;
    RecomputeTriggerProb();
}

void UnitProperty::PanelSkillTriggerProbBuff(Fix64 value) {
    panelSkillTriggerProbBuff = value;
    RecomputeTriggerProb();
}

void UnitProperty::RangeBuff(Fix64 value) {
    rangeBuff = value;
    RecomputeRange();
}

void UnitProperty::PanelRange(Fix64 value) {
    panelRange = value;
    RecomputeRange();
}

void UnitProperty::MinAttackRateBuff(int32_t value) {
    // With a minimum of 100, writing 20 makes it 120; writing 0 afterwards has factor 1 and leaves
    // it at 120.
    minAttackRateBuff = value;
    // Deliberately compounding: the factor applies to the current minimum, not to a stored base.
    panelMinAttack = panelMinAttack * PercentFactor(Fix64(value));
}

Fix64 UnitProperty::PanelAttack() const {
    BattleRandom& random = m_battle->Random();
    if (panelMinAttack < panelMaxAttack) return random.Next(panelMinAttack, panelMaxAttack);
    // Equal bounds, or a minimum raised past the maximum: the range has no values (the range draw
    // would raise its error above the maximum). One draw still happens, so every later draw stays
    // the same as in battles with valid bounds, and the minimum is the answer.
    return random.Next(panelMinAttack, panelMinAttack);
}

// The flat bonus is added before the percentage: a draw of 100 with value 20 and rate 50 gives
// 180.
Fix64 UnitProperty::Attack() const { return (PanelAttack() + attackValueBuff) * PercentFactor(attackRateBuff); }

Fix64 UnitProperty::MaxAttack() const { return (panelMaxAttack + attackValueBuff) * PercentFactor(attackRateBuff); }

void UnitProperty::PanelCritRate(Fix64 value) {
    panelCritRate = value;
    CritRate = panelCritRate + critRateBuff;
}

void UnitProperty::CritRateBuff(Fix64 value) {
    critRateBuff = value;
    CritRate = panelCritRate + critRateBuff;
}

void UnitProperty::PanelCritDamageRate(Fix64 value) {
    panelCritDamageRate = value;
    CritDamageRate = panelCritDamageRate + critDamageRateBuff;
}

void UnitProperty::CritDamageRateBuff(Fix64 value) {
    critDamageRateBuff = value;
    CritDamageRate = panelCritDamageRate + critDamageRateBuff;
}

Fix64 UnitProperty::BuffTimeRate() const {
    const table::CommonDefine* c = m_battle->Config().GetCommon();
    // The bound applies only to the answer; the field keeps its full sum, so a later opposite
    // change starts from the unbounded value.
    return c ? table::CommonRules::ClampBuffTimeRate(*c, buffTimeRate) : buffTimeRate;
}

Fix64 UnitProperty::DebuffTimeRate() const {
    const table::CommonDefine* c = m_battle->Config().GetCommon();
    return c ? table::CommonRules::ClampDebuffTimeRate(*c, debuffTimeRate) : debuffTimeRate;
}

Fix64 UnitProperty::NormalAttackCDRateBuff() const {
    const table::CommonDefine* c = m_battle->Config().GetCommon();
    return c ? table::CommonRules::ClampNormalAttackCDRate(*c, normalAttackCDRateBuff) : normalAttackCDRateBuff;
}

void UnitProperty::WriteSyncState(BattleStateWriter& w) const {
    // A walking unit's place changes every frame; the numbers after it seldom do, so they are a
    // run of their own, remembered while they stay the same.
    w.Fields([&](auto& f) __attribute__((always_inline)) { WritePlace(f); });
    // Must follow WritePlace: that call begins the Prop group and this one ends it.
    w.Fields([&](auto& f) __attribute__((always_inline)) { WriteNumbersRun(f); });
}

// The template body lives in UnitPropertyState.h; these instantiations let code that includes only
// UnitProperty.h link for these three writers.
template void UnitProperty::WriteState(BattleStateWriter&) const;
template void UnitProperty::WriteState(StateChain<StateHashForm>&) const;
template void UnitProperty::WriteState(StateChain<StateDigestForm>&) const;
