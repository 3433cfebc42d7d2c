#pragma once
// The fields of a unit's property set (UnitProperty::WriteState and its pieces), for the writers of
// the property sets that write them inside a run of their own.
#include <string_view>

#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/UnitProperty.h"
#include "config/Config.h"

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

// The numbers seldom change: a remembered run, shared by the units of equal numbers. The model's
// text is the constant table's, so its pointer stands for it.
template <class W>
[[gnu::always_inline]] inline void UnitProperty::WriteNumbersRun(W& f) const {
    f.Fields(
        m_battle->HashMemos(), "UnitProperty", m_hashMemo,
        StateRawRun::Members(Foot, ComboSkillRate), [&](auto& g) __attribute__((always_inline)) { WriteNumbers(g); });
}

template <class W>
[[gnu::always_inline]] inline void UnitProperty::WriteState(W& f) const {
    WritePlace(f);
    WriteNumbersRun(f);
}
