#include "battle/sim/units/UnitProperty.h"

#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/MonsterCellIndex.h"
#include "config/CommonRules.h"
#include "config/Config.h"

UnitProperty::UnitProperty(UnitBattle& battle, Unit* unit, int32_t level, Fix64 scale, const std::string& model)
    : m_battle(&battle), m_unit(unit) {
    Scale = scale;
    Level = level;
    Foot = Fix64::Zero;
    SetModel(model);
    if (ModelDefine) {
        Height = ModelDefine->Height;
        Center = Scale * ModelDefine->Center;
        Head = Scale * ModelDefine->Head;
        AttackPoint = Scale * ModelDefine->AttackPoint;
    }
}

void UnitProperty::CellChanged(BattleGrid cell) {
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

// Left out: LastPos and the two rotations (copied from the logic before each frame and read only by
// views), the battle and the unit (the owners).
template <class W>
[[gnu::always_inline]] inline void UnitProperty::WritePlace(W& f) const {
    f.Begin("Prop"_kind);
    f.Vec("Pos"_kind, pos);
    f.Int("GridX", GridPos.x);
    f.Int("GridY", GridPos.y);
}

template <class W>
[[gnu::always_inline]] inline void UnitProperty::WriteNumbers(W& f) const {
    f.Fix("Foot", Foot);
    f.Fix("Center", Center);
    f.Fix("Head", Head);
    f.Fix("AttackPoint", AttackPoint);
    f.Fix("Height", Height);
    f.Text("Model", ModelDefine ? std::string_view(ModelDefine->Model) : std::string_view());
    f.Int("Level", Level);
    f.Int("dir", static_cast<int32_t>(dir));
    f.Fix("FlyDist", FlyDist);
    f.Fix("Scale", Scale);
    f.Fix("MoveSpd", MoveSpd);
    f.Fix("skillTriggerProbBuff", skillTriggerProbBuff);
    f.Fix("panelSkillTriggerProbBuff", panelSkillTriggerProbBuff);
    f.Fix("TotalTriggerProb", TotalTriggerProb);
    f.Fix("rangeBuff", rangeBuff);
    f.Fix("panelRange", panelRange);
    f.Fix("Range", Range);
    f.Int("minAttackRateBuff", minAttackRateBuff);
    f.Fix("panelMinAttack", panelMinAttack);
    f.Fix("panelMaxAttack", panelMaxAttack);
    f.Fix("MaxAttackPropRateBuff", MaxAttackPropRateBuff);
    f.Fix("attackValueBuff", attackValueBuff);
    f.Fix("attackRateBuff", attackRateBuff);
    f.Fix("panelCritRate", panelCritRate);
    f.Fix("critRateBuff", critRateBuff);
    f.Fix("CritRate", CritRate);
    f.Fix("panelCritDamageRate", panelCritDamageRate);
    f.Fix("critDamageRateBuff", critDamageRateBuff);
    f.Fix("CritDamageRate", CritDamageRate);
    f.Fix("buffTimeRate", buffTimeRate);
    f.Fix("debuffTimeRate", debuffTimeRate);
    f.Fix("skillCDRateBuff", skillCDRateBuff);
    f.Fix("normalAttackCDRateBuff", normalAttackCDRateBuff);
    f.Int("Silence", Silence);
    f.Int("Stun", Stun);
    f.Int("ForbidAttack", ForbidAttack);
    f.Int("NoMiss", NoMiss);
    f.Fix("ComboNormalAttackRate", ComboNormalAttackRate);
    f.Fix("ComboSkillRate", ComboSkillRate);
    f.End();
}

void UnitProperty::WriteSyncState(BattleStateWriter& w) const {
    // A walking unit's place changes every frame; the numbers after it seldom do, so they are a
    // run of their own, remembered while they stay the same.
    w.Fields([&](auto& f) __attribute__((always_inline)) { WritePlace(f); });
    // The model's text is the constant table's, so its pointer stands for it.
    w.Fields(
        m_battle->HashMemos(), "UnitProperty", m_hashMemo,
        StateRawRun::Members(Foot, ComboSkillRate), [&](auto& f) __attribute__((always_inline)) { WriteNumbers(f); });
}

template <class W>
void UnitProperty::WriteState(W& f) const {
    WritePlace(f);
    f.Fields(
        m_battle->HashMemos(), "UnitProperty", m_hashMemo,
        StateRawRun::Members(Foot, ComboSkillRate), [&](auto& g) __attribute__((always_inline)) { WriteNumbers(g); });
}
template void UnitProperty::WriteState(BattleStateWriter&) const;
template void UnitProperty::WriteState(StateChain<StateHashForm>&) const;
template void UnitProperty::WriteState(StateChain<StateDigestForm>&) const;
