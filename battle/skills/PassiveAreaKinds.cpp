// The passive kinds that watch an area around their owner on their own timer: AlertSkill and
// SoulDoor. The area is the row's target arguments searched around the owner, with the owner's
// range buff and no option list.
#include <algorithm>
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/units/Monster.h"
#include "battle/skills/Actions.h"
#include "battle/skills/PassiveSkillKinds.h"
#include "battle/skills/TargetSearch.h"

namespace {

int32_t IntOf(Fix64 v) { return static_cast<int32_t>(v); }

std::vector<Unit*> Area(PassiveSkillAction& action) {
    return TargetSearch::FindTarget(*action.battle, action.unit, *action.TargetArgs, action.Level, nullptr, true,
                                    FixVector2());
}

template <class W>
void WriteUnitIds(W& w, std::string_view name, const std::vector<Unit*>& units) {
    w.BeginList(name, units.size());
    for (size_t i = 0; i < units.size(); ++i) w.IntAt(i, units[i]->Prop->ID);
    w.End();
}

}  // namespace

// ---- AlertSkill ----------------------------------------------------------------------------------

void AlertSkill::OnUpdateAction() {
    // Only the skill's dead flag ends the chain; the action's own flag and the cooldown are not read.
    if (unit->IsDead || passiveSkill->IsDead) return;
    battle->BattleTimer->TimeOut(ActionDefine->UpdateInterval, [this] { OnUpdateAction(); });
    // Found into a borrowed list and copied into InRange, whose buffer stays.
    ScratchList<Unit*> found;
    TargetSearch::FindTargetInto(*found, *battle, unit, *TargetArgs, Level, nullptr, true, FixVector2());
    for (Unit* u : *found) {
        if (std::find(InRange.begin(), InRange.end(), u) != InRange.end()) continue;
        // One buff per tick, however many entered.
        const int32_t buff = ActionDefine->ActionArgs1.empty() ? 0 : IntOf(ActionDefine->ActionArgs1[0]);
        unit->BuffManager->AddBuff(unit, buff, ActionArgs[1], Level, Fix64::Zero);
        break;
    }
    const int32_t second = IntOf(ActionArgs[2]);
    if (!found->empty() && second != 0) {
        // A missing action is logged by the lookup; the area is still remembered below.
        if (auto* other = dynamic_cast<PassiveSkillAction*>(unit->GetPassiveSkillActionByID(second))) other->DoAction();
    }
    CopyKeepingRoom(InRange, *found);
}

template <class W>
void AlertSkill::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    WriteUnitIds(w, "InRange", InRange);
}
STATE_WRITERS_OF(AlertSkill);

// ---- SoulDoor ------------------------------------------------------------------------------------

void SoulDoor::Init() {
    soulCount = 0;
    Poison();
    m_monsterDead = battle->BattleEvent->MonsterDead.Add([this](Monster* monster) { CollectSoul(monster); });
    // Never taken back; the owner dies once.
    unit->OnDead.Add([this] { ReleaseSoul(); });
}

void SoulDoor::Poison() {
    if (unit->IsDead || passiveSkill->IsDead) return;
    Actions* hub = Actions::Of(*battle);
    for (Unit* u : Area(*this)) {
        // The rows select monsters only.
        if (hub && u->Kind() == UnitKind::Monster)
            hub->Damage(unit, static_cast<Monster*>(u), ActionArgs[0], table::DamageType::Magic);
    }
    battle->BattleTimer->TimeOut(Fix64::One, [this] { Poison(); });
}

void SoulDoor::CollectSoul(Monster* monster) {
    if (unit->IsDead) {
        if (m_monsterDead != 0) battle->BattleEvent->MonsterDead.Remove(std::exchange(m_monsterDead, 0));
        return;
    }
    if (!monster->IsMatchTags(*TargetArgs, nullptr)) return;
    // The plain radius: no range buff here.
    const Fix64 radius = Fix64(TargetArgs->GetR1ByLevel(Level)) / 200;
    if (!BattleFunc::IsInRange(*battle->Map, BattleFunc::ToFixVector2(unit->Prop->Pos()), unit->Prop->GridPos, *monster,
                               *TargetArgs, Level, radius, Fix64::Zero))
        return;
    ++soulCount;
    battle->Fx->SpawnEffect("MinorEffect", "soul1", monster->Prop->Pos());
}

void SoulDoor::ReleaseSoul() {
    battle->Fx->SpawnEffect("MinorEffect", "abyss2", unit->Prop->Pos());
    Actions* hub = Actions::Of(*battle);
    const Fix64 damage = ActionArgs[1] * Fix64(soulCount);
    for (Unit* u : Area(*this))
        if (hub && u->Kind() == UnitKind::Monster)
            hub->Damage(unit, static_cast<Monster*>(u), damage, table::DamageType::Magic);
}

template <class W>
void SoulDoor::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    w.Int("soulCount", soulCount);
}
STATE_WRITERS_OF(SoulDoor);
