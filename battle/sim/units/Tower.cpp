/*
 * Builds a tower from its table row, puts it into play, and handles its hit points, level-ups and
 * state hash. The constructor makes the state machine, then the property, then the skills, which
 * take their level from the property or the side's tech. Init adds the row's tags, and StartWork
 * makes the tower visible to the rest of the battle. The attack bounds and hit points live in
 * TowerProperty, which Tower and its Unit base both point to.
 */
#include "battle/sim/units/Tower.h"

#include <any>
#include <utility>
#include <vector>

#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/UnitPropertyState.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

namespace {

constexpr int32_t T(table::Tag tag) { return static_cast<int32_t>(tag); }

std::vector<StateMachine::Trigger> TowerTriggers() {
    return {{std::string(SkillCompleteTrigger), static_cast<int32_t>(TowerState::Skill),
             static_cast<int32_t>(TowerState::Stand)},
            {std::string(StunCompleteTrigger), static_cast<int32_t>(TowerState::Stun),
             static_cast<int32_t>(TowerState::Stand)}};
}

}  // namespace

// ---- TowerProperty -------------------------------------------------------------------------------

TowerProperty::TowerProperty(UnitBattle& battle, Unit* unit, int32_t level, const table::TowerDefine& towerDefine,
                             bool sampleTower)
    : UnitProperty(battle, unit, level, Fix64::One, towerDefine.Model), TowerDefine(&towerDefine) {
    CostGold = battle.BattleProperty().GetBuildCost(towerDefine);
    Hp = MaxHP = Fix64(towerDefine.HP);
    // Reads Level and TowerDefine, so both must be set by now, as the initializer list does.
    SetAttackFromRow();
    PanelSkillTriggerProbBuff(Fix64::Zero);
    PanelCritRate(Fix64(towerDefine.CritRate));
    PanelCritDamageRate(Fix64(towerDefine.CritDamage));
    // Compares the row's own Level, not the unit level passed in, with the side's maximum for this
    // TowerType.
    CanUpgrade = towerDefine.Level < battle.BattleTech().GetTowerMaxLevel(towerDefine.TowerType);
    if (towerDefine.NormalAttack != 0) PanelRange(Fix64(NormalAttackRange(towerDefine.NormalAttack)));
    IsSampleTower = sampleTower;
}

Fix64 TowerProperty::WeaponBonus() const {
    const int32_t weaponValue = battle().BattleTech().GetWeaponValue(TowerDefine->TowerType);
    // The division is done in Fix64 to keep the fraction: focus 40 at weapon value 150 gives 40 x
    // 1.5 = 60, where whole numbers would give 40.
    return Fix64(TowerDefine->WeaponFocus) * (Fix64(weaponValue) / Fix64(100));
}

// Both bounds are assigned afresh rather than raised, so repeated level-ups do not stack the
// weapon bonus.
void TowerProperty::SetAttackFromRow() {
    const Fix64 w = WeaponBonus();
    panelMaxAttack = Fix64(TowerDefine->GetAttackMaxByLevel(Level)) + w;
    panelMinAttack = Fix64(TowerDefine->GetAttackMinByLevel(Level)) + w;
}

void TowerProperty::LevelUp(int32_t level) {
    Level = level;
    SetAttackFromRow();
}

table::DamageType TowerProperty::GetNormalDamageType() const { return TowerDefine->DamageType; }

// ---- Tower ---------------------------------------------------------------------------------------

Tower::Tower(UnitBattle& owner, const table::TowerDefine& towerDefine, bool sampleTower, bool neutral, int32_t lv)
    : Unit(owner) {
    // SelfArgs in a borrowed list: towers are made, upgraded and sold many times a battle.
    ScratchList<std::any> self;
    // std::any remembers the exact type stored, so the cast is needed for a reader that asks for a
    // Unit*; a stored Tower* would not match.
    self->emplace_back(static_cast<Unit*>(this));
    Fsm = StateMachine::Create<TowerState>(*self, battle.States());
    Fsm->Configure(TowerTriggers());
    if (neutral) Tags.AddTags({T(table::Tag::Neutral)});

    int32_t level = lv;
    // Concerns the active and passive skills only; the normal attack takes the unit level in
    // either case.
    bool skillsAtUnitLevel = true;
    if (lv == -1) {
        level = battle.BattleTech().GetTowerLevel(towerDefine.TowerType);
        skillsAtUnitLevel = battle.BattleInfo().BattleType == table::BattleType::Dungen;
    }
    auto prop = std::make_unique<TowerProperty>(battle, this, level, towerDefine, sampleTower);
    // Taken before the move empties prop. This typed pointer hides Unit::Prop, which SetProp sets
    // to the same object, and the skill set-up below reads the level through it.
    Prop = prop.get();
    SetProp(std::move(prop));

    if (towerDefine.NormalAttack != 0) AddNormalAttack(towerDefine.NormalAttack, Prop->Level);
    for (int32_t id : towerDefine.ActiveSkill) {
        if (!neutral && battle.BattleTech().IsLockedSkill(id)) continue;
        AddActiveSkill(id, skillsAtUnitLevel ? Prop->Level : battle.BattleTech().GetTowerSkillLevel(id), false);
    }
    for (int32_t id : towerDefine.PassiveSkill) {
        if (!neutral && battle.BattleTech().IsLockedSkill(id)) continue;
        AddPassiveSkill(id, skillsAtUnitLevel ? Prop->Level : battle.BattleTech().GetTowerSkillLevel(id));
    }
}

// Tags are counted, so a second call would add each of them again, and a row that also lists its
// TowerType as a tag gives that tag a count of 2.
void Tower::Init() {
    Tags.AddTags(Prop->TowerDefine->Tag);
    Tags.AddTags({Prop->TowerDefine->TowerType});
}

// Meant to run once per tower, since each call appends it to the tower list. The append comes
// before the quad tree update and the spawn event, so that both find the tower already listed.
void Tower::StartWork() {
    if (IsDead) return;
    isStartWork = true;
    Fsm->ChangeState(TowerState::Stand);
    battle.Towers().push_back(this);
    battle.UpdateTowerQuadTree();
    battle.BattleEvent().DispatchTowerSpawn(this);

    // End-of-battle statistics: the tower with its weapon level and value.
    const table::TowerDefine& row = *Prop->TowerDefine;
    const table::Config& config = battle.Config();
    const auto skillTech = config._tech_skill.find(row.TowerType);
    // A TowerType without a skill tech row is left out of the statistics; one whose tech the side
    // lacks is recorded with weapon level 0.
    if (skillTech != config._tech_skill.end()) {
        const table::TechDefine* tech = skillTech->second;
        int32_t weaponLevel = 0;
        for (const BattleInfo::Tech& t : battle.BattleInfo().techs)
            if (t.ID == tech->TechType) {
                weaponLevel = t.Level;
                break;
            }
        battle.StatAddTower(row.id, Prop->Level, weaponLevel, battle.BattleTech().GetWeaponValue(row.TowerType));
    }

    if (!Tags.HasTag(T(table::Tag::Summon))) battle.Fx().PlaySound("Fight_BuildOver", false);
    if (View) View->SetToNormalMat();
}

bool Tower::ChangeHP(Fix64 hp) {
    // Only negative amounts are refused, so an invincible tower can still be healed.
    if (Tags.HasTag(T(table::Tag::Invincible)) && hp < Fix64::Zero) return false;
    const Fix64 old = Prop->Hp;
    // With 30 of 100 hit points, -50 gives 0 and the call returns true, while +90 gives 100.
    Prop->Hp = BattleFunc::Clamp(Prop->Hp + hp, Fix64::Zero, Prop->MaxHP);
    battle.BattleLog().LogFile("change HP");
    if (Prop->Hp <= Fix64::Zero && BloodBar) BloodBar->Hide();
    if (BloodBar && Prop->Hp != old) {
        BloodBar->Show();
        BloodBar->UpdateBar(static_cast<float>(Prop->Hp), static_cast<int32_t>(Prop->MaxHP));
    }
    return Prop->Hp <= Fix64::Zero;
}

void Tower::LevelUp() {
    const int32_t level = battle.BattleTech().GetTowerLevel(Prop->TowerDefine->TowerType);
    // Also keeps a tower that was made with a higher explicit level from being lowered: one made
    // at 5 stays at 5 while the side's level is 3.
    if (Prop->Level >= level) return;
    Prop->LevelUp(level);
    SkillLevelUp(level);
    battle.Fx().PlayLevelUpEffect(Prop->Pos());
}

// Left out: BloodBar (presentation) and the OnAttacked handlers.
void Tower::WriteSyncState(BattleStateWriter& w) const {
    // Writes the shared unit fields without the property, unlike WriteUnitState; the property's
    // fields follow in the run below.
    WriteUnitFields(w);
    // A tower stands still, and its property numbers and its own fields seldom change: all of them
    // are one run, remembered while they stay the same. The row's pointer stands for its id. The
    // run is kept in the side's pool by its raw bytes, so that a tower whose numbers go back to
    // what they were (a timed buff ending) takes the run learnt before instead of learning it anew.
    const auto raw = [&](StateHashMemo::Raw & r) __attribute__((always_inline)) {
        Prop->AddRawState(r);
        r.Add(isStartWork);
        // Each call covers the members from its first argument through its filler, so their
        // declaration order matters. Whatever the write lambda puts out must be covered here too,
        // or a remembered run would stand in for a changed value. The fillers complete blocks of
        // eight bytes: 1 + 7 after CanUpgrade, and 4 + 1 + 3 from TowerID on.
        r.Members(Prop->TowerDefine, Prop->m_rawFiller);
        r.Members(Prop->Hp, Prop->m_rawFiller2);
    };
    const auto write = [&](auto& f) __attribute__((always_inline)) {
        Prop->WriteState(f);
        f.Bool("isStartWork", isStartWork);
        f.Begin("TowerProp"_kind);
        f.Int("row", Prop->TowerDefine->id);
        f.Fix("CostGold", Prop->CostGold);
        f.Int("PlaceX", Prop->GridPos.x);
        f.Int("PlaceY", Prop->GridPos.y);
        f.Bool("CanUpgrade", Prop->CanUpgrade);
        f.Fix("Hp", Prop->Hp);
        f.Fix("MaxHP", Prop->MaxHP);
        f.Int("TowerID", Prop->TowerID);
        f.Bool("IsSampleTower", Prop->IsSampleTower);
        f.End();
    };
    // The first hash walks the tower's own run, so that a process that hashes once, at its end,
    // keeps no run of it.
    if (!std::exchange(m_hashed, true)) [[unlikely]]
        return [&]() __attribute__((noinline)) { w.Fields(write); }
    ();
    // Reached from the second call on, as m_hashed is then set. It uses the same write lambda as
    // the first call, so both paths produce the same fields in the same order.
    w.Fields(battle.HashMemos(), "Tower", m_hashMemo, raw, write);
}
