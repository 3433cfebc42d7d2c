// The passive kinds that react to the owner's normal attacks, kills and skill starts:
// DamageSlowSkill, TrainSkill, CoolBloodSkill, MoreKilling, Fervor and Zyryw.
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Monster.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/Buff.h"
#include "battle/skills/PassiveSkillKinds.h"
#include "config/Config.h"

namespace {

int32_t IntOf(Fix64 v) { return static_cast<int32_t>(v); }

// Element 0 of the row's first argument column, whatever the level (an empty column gives 0).
int32_t FirstArgs1(const table::PassiveSkillActionDefine& row) {
    return row.ActionArgs1.empty() ? 0 : IntOf(row.ActionArgs1[0]);
}

}  // namespace

// ---- DamageSlowSkill -----------------------------------------------------------------------------

void DamageSlowSkill::OnNormalAttackLand(Unit* target, Fix64 damage) {
    // A target that the attack itself killed gets no bonus hit.
    if (target->IsDead) return;
    if (target->Kind() != UnitKind::Monster) {
        // The rows give this kind only to units that attack monsters.
        BattleLog::LogError("damage slow on a unit that is not a monster: " + std::to_string(ActionID));
        return;
    }
    auto* monster = static_cast<Monster*>(target);
    const Fix64 panel = monster->Prop->PanelMoveSpd;
    // Only a monster below its panel speed goes on, so the slow computed below is above zero.
    if (monster->Prop->MoveSpd >= panel) return;
    // Keeps the division defined when the panel speed is zero.
    const Fix64 p = panel == Fix64::Zero ? Fix64::One : panel;
    // The argument is the percentage of the damage dealt for each percent of slow. Panel speed 4
    // and current speed 3 give a slow of 25; with damage 200 and argument 1 the bonus is 200 * 1 /
    // 100 * 25 = 50.
    const Fix64 slow = (panel - monster->Prop->MoveSpd) / p * Fix64(100);
    const Fix64 bonus = damage * ActionArgs[0] / Fix64(100) * slow;
    // This handler replaces the base one, so no chance is rolled and the skill's cooldown is
    // neither read nor started.
    if (Actions* hub = Actions::Of(*battle)) hub->Damage(unit, monster, bonus, unit->Prop->GetNormalDamageType());
}

// ---- TrainSkill ----------------------------------------------------------------------------------

void TrainSkill::DoAction() {
    // The count is not set back after the buff: with a threshold of 3, the third call and each
    // later one add it.
    ++attackCount;
    if (attackCount < IntOf(ActionArgs[2])) return;
    unit->BuffManager->AddBuff(unit, IntOf(ActionArgs[0]), ActionArgs[1], Level, Fix64::Zero);
}

template <class W>
void TrainSkill::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    w.Int("attackCount", attackCount);
}
STATE_WRITERS_OF(TrainSkill);

// ---- CoolBloodSkill ------------------------------------------------------------------------------

void CoolBloodSkill::OnNormalAttackLand(Unit* target, Fix64) {
    // Reacts only to a hit that left its target dead. The buff id ignores the level.
    if (!target->IsDead) return;
    unit->BuffManager->AddBuff(unit, FirstArgs1(*ActionDefine), ActionArgs[1], Level, Fix64::Zero);
}

// ---- MoreKilling ---------------------------------------------------------------------------------

void MoreKilling::Init() {
    // Subscribing in Init rather than Create means that a tower still being built already counts
    // its kills.
    killCnt = 0;
    // Never taken back: it keeps counting after the skill is destroyed.
    unit->OnKill.Add([this](Unit*) {
        ++killCnt;
        if (killCnt < IntOf(ActionArgs[0])) return;
        // Cleared before the buff is given, so the count starts afresh even if the buff leads to
        // another kill. With a threshold of 3, kills 3, 6 and 9 give the buff.
        killCnt = 0;
        unit->BuffManager->AddBuff(unit, IntOf(ActionArgs[1]), ActionArgs[2], Level, Fix64::Zero);
    });
}

template <class W>
void MoreKilling::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    w.Int("killCnt", killCnt);
}
STATE_WRITERS_OF(MoreKilling);

// ---- Fervor --------------------------------------------------------------------------------------

void Fervor::OnNormalAttackLand(Unit* target, Fix64) {
    // Returns no result, so the buff handling below runs whether or not the chance, the cooldown
    // or the target search let the action through.
    DoAttackAction(unit, target);
    const int32_t b = FirstArgs1(*ActionDefine);
    // Only a repeated hit on the same target adds the buff. For hits on A, A, B, B the second adds
    // it, the third removes it and the fourth adds it again.
    if (target == oldTarget)
        unit->BuffManager->AddBuff(unit, b, ActionArgs[1], Level, Fix64::Zero);
    else
        unit->BuffManager->RemoveBuffByID(b);
    oldTarget = target;
}

template <class W>
void Fervor::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    w.Int("oldTarget", oldTarget && oldTarget->Prop ? oldTarget->Prop->ID : 0);
}
STATE_WRITERS_OF(Fervor);

// ---- Zyryw ---------------------------------------------------------------------------------------

void Zyryw::Create() {
    // Fills and spends one buff: the start of an active skill raises it to its full layers, the
    // start of a normal attack takes one layer off. The trigger time in the row is not read.
    buffId = FirstArgs1(*ActionDefine);
    // Both subscriptions outlive the skill.
    if (auto* attack = dynamic_cast<NormalAttack*>(unit->NormalAttack)) {
        attack->OnNormalAttackStart.Add([this] { SpendCharge(); });
    }
    for (ActiveSkillBase* skill : unit->ActiveSkills) {
        if (skill->IsNormalAttack()) continue;
        if (auto* active = dynamic_cast<ActiveSkill*>(skill)) active->OnSkillStart.Add([this] { SetMaxOverlay(); });
    }
}

void Zyryw::SetMaxOverlay() {
    // An existing buff is refilled instead of added again; the cast below gives null both for a
    // refused buff and for one of another class.
    BuffBase* found = unit->BuffManager->GetBuff(buffId);
    if (!found) found = unit->BuffManager->AddBuff(unit, buffId, Fix64::Zero, passiveSkill->Level, Fix64::Zero);
    auto* buff = dynamic_cast<Buff*>(found);
    if (!buff || !buff->buffDefine) {
        // The rows always let the owner take this buff; a refused one leaves nothing to fill.
        BattleLog::LogError("zyryw buff not given: " + std::to_string(buffId));
        return;
    }
    buff->SetOverlay(buff->buffDefine->MaxOverlayCount);
}

void Zyryw::SpendCharge() {
    auto* buff = dynamic_cast<Buff*>(unit->BuffManager->GetBuff(buffId));
    // Without the buff there is no charge to spend and no effect is shown.
    if (!buff) return;
    // Read before the reduction, because the effect's name carries the layers held until now: with
    // 3 layers guanyuslfx3 plays.
    const int32_t n = buff->OverlayCount();
    buff->ReduceOverlay(1);
    battle->Fx->SpawnEffect("Effect", "guanyuslfx" + std::to_string(n), unit->Prop->Pos());
}

template <class W>
void Zyryw::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    w.Int("buffId", buffId);
}
STATE_WRITERS_OF(Zyryw);
