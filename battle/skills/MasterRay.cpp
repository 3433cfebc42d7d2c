/*
 * Drives a channelled beam through timer callbacks. The skill's start event sets inSkill and
 * schedules Update, which schedules itself again each frame and now and then schedules Damage; the
 * end event clears inSkill and drops the bullet. Pending callbacks are not cancelled: they read
 * inSkill when they fire and quit if it is false. Update and Damage share currentRateNum, the ramp
 * that Damage raises and that a new or dead target sets back to 1.
 */
#include "battle/skills/MasterRay.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/LightningChainBullet.h"

namespace {

// The stand state of towers (and of every unit that channels).
constexpr int32_t kStand = 1;

}  // namespace

void MasterRay::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                     int32_t level) {
    // Nothing here sets unit or ActionArgs, which the lines below read, so the base call has to
    // come first.
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    skill->OnSkillStart.Add([this] { OnSkillStart(); });
    skill->OnSkillEnd.Add([this] { OnSkillEnd(); });
    // A third argument of zero selects the unit's own normal damage type; another value is taken
    // as the enum's number.
    damageType = ActionArgs[2] != Fix64::Zero ? static_cast<table::DamageType>(static_cast<int32_t>(ActionArgs[2]))
                                              : unit->Prop->GetNormalDamageType();
    rate = ActionArgs[0] / Fix64(100);
    maxRate = static_cast<int32_t>(ActionArgs[1]);
    currentRateNum = 1;
}

void MasterRay::Destroy() {
    DestroyBullet();
    currentRateNum = 1;
}

void MasterRay::OnSkillStart() {
    inSkill = true;
    // Goes through the timer, so the first check does not run inside the start event.
    battle->BattleTimer->TimeOut(Fix64::Zero, [this] { Update(); });
}

void MasterRay::OnSkillEnd() {
    inSkill = false;
    DestroyBullet();
}

void MasterRay::DestroyBullet() {
    auto* chain = dynamic_cast<LightningChainBullet*>(activeSkill->SkillBullet.get());
    if (chain && !chain->ChainList.empty()) {
        chain->DespawnBullet();
        battle->Fx->DespawnEffectObject("Effect", activeSkill->BulletHitEffect);
        activeSkill->BulletHitEffect = nullptr;
    }
    activeSkill->SkillBullet.reset();
}

void MasterRay::Update() {
    // Returning without a new timer ends the loop; the next OnSkillStart begins it again.
    if (unit->IsDead || !inSkill || unit->Targets.empty()) return;
    Unit* t = unit->Targets[0];
    if (t->IsDead) {
        if (unit->Fsm) unit->Fsm->ChangeState(kStand);
        currentRateNum = 1;
        return;
    }
    CdTime = CdTime - BattleDefine::FrameLen;
    unit->WatchTarget();
    // R1 300 gives 1.5, and a range buff of 20 makes it 1.8. Squares are compared below, so no
    // root is needed, and a target exactly on the edge is still in reach.
    const Fix64 r = Fix64(activeSkill->TargetArgs.GetR1ByLevel(activeSkill->Level)) / Fix64(200) *
                    (Fix64::One + unit->Prop->RangeBuff() / Fix64(100));
    const FixVector2 d = BattleFunc::ToFixVector2(unit->Prop->Pos()) - BattleFunc::ToFixVector2(t->Prop->Pos());
    const Fix64 q = FixVector2::SqrMagnitude(d);
    // CdTime is not reset here, so a new target waits out what is left of the old interval.
    if (t != CurrentMonster) {
        CurrentMonster = t;
        currentRateNum = 1;
    }
    if (r * r < q) {
        // Out of reach: the cast ends (leaving the skill state ends the skill); the ramp stays.
        if (unit->Fsm) unit->Fsm->ChangeState(kStand);
        return;
    }
    // Damage reads the first target again when it fires, so the hit goes to whoever is first by
    // then.
    if (CdTime <= Fix64::Zero) {
        battle->BattleTimer->TimeOut(Fix64::FromRaw(DamageDelayRaw), [this] { Damage(); });
        CdTime = Fix64::FromRaw(CdRaw);
    }
    battle->BattleTimer->TimeOut(BattleDefine::FrameLen, [this] { Update(); });
}

void MasterRay::Damage() {
    if (IsDead || !inSkill || unit->Targets.empty()) return;
    Unit* first = unit->Targets[0];
    Actions* hub = Actions::Of(*battle);
    if (!hub || !first || first->Kind() != UnitKind::Monster) {
        BattleLog::LogError("MasterRay skipped: the target is no monster");
        return;
    }
    auto* target = static_cast<Monster*>(first);
    // One draw: the attack.
    const Fix64 damage = unit->Prop->Attack() * (rate * currentRateNum + Fix64::One) / Fix64(2);
    hub->Damage(unit, target, damage, damageType);
    if (target->IsDead) {
        currentRateNum = 1;
        return;
    }
    // With maxRate 5 the ramp goes 1, 2, 3, 4, 5 and stays there; the event below comes once per
    // ramp, after the third hit.
    currentRateNum = BattleFunc::Min(currentRateNum + 1, maxRate);
    // One below the maximum, not the maximum itself (deliberate: with maxRate 1 or 2 it never comes).
    if (currentRateNum == maxRate - 1) {
        activeSkill->SkillDamageMax();
        if (unit->Kind() == UnitKind::Tower)
            battle->BattleResult->StatData().AddTowerUseSkillCount(
                static_cast<Tower*>(unit)->Prop->TowerDefine->TowerType, 1);
    }
}

template <class W>
void MasterRay::WriteState(W& w) const {
    WriteBaseState<ActiveSkillAction>(w, *this);
    w.Fix("rate", rate);
    w.Int("maxRate", maxRate);
    w.Fix("CdTime", CdTime);
    w.Int("currentRateNum", currentRateNum);
    w.Int("damageType", static_cast<int32_t>(damageType));
    w.Int("CurrentMonster", CurrentMonster && CurrentMonster->Prop ? CurrentMonster->Prop->ID : 0);
    w.Bool("inSkill", inSkill);
}
STATE_WRITERS_OF(MasterRay);
