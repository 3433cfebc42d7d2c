/*
 * Turns a table row into a tower unit, taking the level from the battle's techs and the star and
 * skin from its set-up entry. The constructor builds the property object, gives it to the base
 * unit and keeps a typed pointer that the other methods read. Init must come next, because it
 * creates the state machine and the skills; StartWork then asks for the stand state and makes the
 * tower known to the battle. LevelUp compares the tower with the techs again and acts only on a
 * rise.
 */
#include "battle/sim/units/GodTower.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

namespace {

bool Listed(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// ---- GodTowerProperty ----------------------------------------------------------------------------

GodTowerProperty::GodTowerProperty(UnitBattle& battle, Unit* unit, int32_t level, const table::GodTowerDefine& row,
                                   int32_t starValue, int32_t skinValue, bool sampleGodTower)
    : UnitProperty(battle, unit, level, Fix64::One, row.Model), GodTowerDefine(&row) {
    // The star is stored before the attack bounds are read, since both lookups below take it from
    // the member.
    star = starValue;
    skin = skinValue;
    const table::Config& config = battle.Config();
    panelMaxAttack = Fix64(row.GetAttackMaxByLevel(config, Level, star));
    panelMinAttack = Fix64(row.GetAttackMinByLevel(config, Level, star));
    PanelSkillTriggerProbBuff(Fix64::Zero);
    PanelCritDamageRate(Fix64(100));
    if (row.NormalAttack != 0) PanelRange(Fix64(NormalAttackRange(row.NormalAttack)));
    IsSampleGodTower = sampleGodTower;
}

// The bounds are looked up afresh for the new level instead of being scaled from the old ones, so
// repeated calls do not add up.
void GodTowerProperty::LevelUp(int32_t level) {
    Level = level;
    const table::Config& config = battle().Config();
    panelMaxAttack = Fix64(GodTowerDefine->GetAttackMaxByLevel(config, level, star));
    panelMinAttack = Fix64(GodTowerDefine->GetAttackMinByLevel(config, level, star));
    if (GodTowerDefine->NormalAttack != 0) PanelRange(Fix64(NormalAttackRange(GodTowerDefine->NormalAttack)));
}

table::DamageType GodTowerProperty::GetNormalDamageType() const { return GodTowerDefine->DamageType; }

// ---- GodTower ------------------------------------------------------------------------------------

GodTower::GodTower(UnitBattle& owner, const table::GodTowerDefine& row, bool sampleTower) : Unit(owner) {
    const int32_t level = battle.BattleTech().GetGodTowerLevel(row.id);
    int32_t star = 0;
    int32_t skin = 0;
    if (const BattleInfo::Hero* entry = battle.BattleInfo().GetGodTower(row.id)) {
        star = entry->Star;
        skin = entry->Skin;
    } else {
        // No set-up entry for this god tower: it stands for a hero of star 0 and skin 0.
        BattleLog::LogError("no set-up entry for god tower " + std::to_string(row.id));
    }
    auto prop = std::make_unique<GodTowerProperty>(battle, this, level, row, star, skin, sampleTower);
    // The plain pointer is taken first, because prop is empty once it has been moved into the base
    // unit.
    Prop = prop.get();
    SetProp(std::move(prop));
}

void GodTower::Init() {
    const table::GodTowerDefine& row = *Prop->GodTowerDefine;
    Tags.AddTags(row.Tag);
    Tags.AddTags({static_cast<int32_t>(table::Tag::OtherHeros)});
    const std::vector<StateMachine::Trigger> triggers = {
        {std::string(SkillCompleteTrigger), static_cast<int32_t>(TowerState::Skill),
         static_cast<int32_t>(TowerState::Stand)},
        {std::string(StunCompleteTrigger), static_cast<int32_t>(TowerState::Stun),
         static_cast<int32_t>(TowerState::Stand)}};
    // No first state is given here; the tower enters Stand only when StartWork asks for it.
    Fsm = StateMachine::Create<TowerState>(SelfArgs(), battle.States());
    Fsm->Configure(triggers);

    if (row.NormalAttack != 0) AddNormalAttack(row.NormalAttack, Prop->Level);
    const std::vector<int32_t>& unlocked = battle.UnlockedSkilled();
    // Each skill has its own level in the techs, while the normal attack above uses the tower's
    // level. The last argument is true for a skill absent from the unlocked list: with 7 unlocked
    // and skills 7 and 9, it is false for 7 and true for 9.
    for (int32_t id : row.ActiveSkill)
        AddActiveSkill(id, battle.BattleTech().GetTowerSkillLevel(id), !Listed(unlocked, id));
    for (int32_t id : row.PassiveSkill) AddPassiveSkill(id, battle.BattleTech().GetTowerSkillLevel(id));
}

// Call it once for a tower, since each call on a living one appends it to the list.
void GodTower::StartWork() {
    if (IsDead) return;
    isStartWork = true;
    if (Fsm) Fsm->ChangeState(TowerState::Stand);
    // The tower joins the list before the event, so spawn handlers already find it there.
    battle.GodTowers().push_back(this);
    battle.BattleEvent().DispatchGodTowerSpawn(this);
    if (View) View->SetToNormalMat();
}

void GodTower::LevelUp() {
    const int32_t level = battle.BattleTech().GetGodTowerLevel(Prop->GodTowerDefine->id);
    // A level equal to or below the present one changes nothing and plays no effect; a rise from 3
    // to 5 is made in one step.
    if (Prop->Level >= level) return;
    Prop->LevelUp(level);
    SkillLevelUp(level);
    battle.Fx().PlayLevelUpEffect(Prop->Pos());
}

void GodTower::WriteSyncState(BattleStateWriter& w) const {
    WriteUnitState(w);
    w.Bool("isStartWork", isStartWork);
    w.Begin("GodTowerProp"_kind);
    w.Int("row", Prop->GodTowerDefine->id);
    w.Int("GodTowerID", Prop->GodTowerID);
    w.Bool("IsSampleGodTower", Prop->IsSampleGodTower);
    w.Int("star", Prop->star);
    w.Int("skin", Prop->skin);
    w.End();
}
