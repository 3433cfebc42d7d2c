/*
 * Keeps the hero's numbers, skills and shared cooldown, and decides when lost life ends the
 * battle. The constructor derives the numbers from the row, level and star; Init then enters the
 * stand state, listens for wave starts and adds the skills. During the battle, wave starts bring
 * move points through OnWaveStart and GetMPRecover, while damage and healing go through
 * ChangeLife. Changes of move points and life are announced as battle events, so the order of
 * storing and raising matters to their handlers.
 */
#include "battle/sim/units/Hero.h"

#include <algorithm>
#include <vector>

#include "base/Wrap32.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

namespace {

bool Listed(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// ---- HeroProperty --------------------------------------------------------------------------------

HeroProperty::HeroProperty(UnitBattle& battle, Unit* unit, int32_t starValue, int32_t skinValue, int32_t level,
                           const table::HeroDefine& row)
    : UnitProperty(battle, unit, level, Fix64::One, row.Model), HeroDefine(&row) {
    Moveable = true;
    star = starValue;
    skin = skinValue;
    const table::Config& config = battle.Config();
    // Life starts full. The star has to be stored by now, as this lookup and the two attack
    // lookups read it.
    Life = MaxLife = row.GeLifeByLevel(config, level, star);
    panelMaxAttack = Fix64(row.GetAttackMaxByLevel(config, Level, star));
    panelMinAttack = Fix64(row.GetAttackMinByLevel(config, Level, star));
    PanelSkillTriggerProbBuff(Fix64::Zero);
    PanelCritRate(Fix64::Zero);
    PanelCritDamageRate(Fix64(100));
    const int32_t init = battle.BattleProperty().InitMovePoint;
    // Only -1 means that the row decides; a battle value of 0 is a real start with no points. The
    // setter raises its event from inside the constructor, when Hero::Prop is still null: with -1
    // and a row value of 5, handlers get (0, 5).
    MovePoint(init != -1 ? init : row.MovePoint);
    MoveSpd = row.MoveSpeed;
    if (row.NormalAttack != 0) PanelRange(Fix64(NormalAttackRange(row.NormalAttack)));
}

void HeroProperty::MovePoint(int32_t value) {
    if (value < 0) value = 0;
    // Raised before the store, so a handler that calls MovePoint() still reads the old value, and
    // one that writes a value has it replaced by the line below.
    battle().BattleEvent().DispatchMovePointChanged(movePoint, value);
    movePoint = value;
}

void HeroProperty::LevelUp(int32_t level) {
    // Level goes first because the attack lookups below read the member, not the parameter.
    Level = level;
    const table::Config& config = battle().Config();
    MaxLife = HeroDefine->GeLifeByLevel(config, level, star);
    panelMaxAttack = Fix64(HeroDefine->GetAttackMaxByLevel(config, Level, star));
    panelMinAttack = Fix64(HeroDefine->GetAttackMinByLevel(config, Level, star));
    if (HeroDefine->NormalAttack != 0) PanelRange(Fix64(NormalAttackRange(HeroDefine->NormalAttack)));
}

table::DamageType HeroProperty::GetNormalDamageType() const { return HeroDefine->DamageType; }

void HeroProperty::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("HeroProp"_kind);
    w.Int("row", HeroDefine->id);
    w.Int("movePoint", movePoint);
    w.Int("MPRecover", MPRecover);
    w.Bool("Moveable", Moveable);
    w.Int("Life", Life);
    w.Int("MaxLife", MaxLife);
    w.Int("Shield", Shield);
    w.Fix("SkillCD", SkillCD);
    w.Int("Protection", Protection);
    w.Int("ProtectionMin", ProtectionMin);
    w.Int("star", star);
    w.Int("skin", skin);
    w.End();
}

// ---- Hero ----------------------------------------------------------------------------------------

Hero::Hero(UnitBattle& owner, const table::HeroDefine& heroDefine) : Unit(owner) {
    const BattleInfo::Hero& info = battle.BattleInfo().hero;
    const int32_t level = battle.BattleTech().GetHeroLevel();
    auto prop = std::make_unique<HeroProperty>(battle, this, info.Star, info.Skin, level, heroDefine);
    Prop = prop.get();
    SetProp(std::move(prop));
}

Hero::~Hero() = default;

void Hero::Init() {
    const table::HeroDefine& row = *Prop->HeroDefine;
    const std::vector<StateMachine::Trigger> triggers = {{std::string(SkillCompleteTrigger),
                                                          static_cast<int32_t>(HeroState::Skill),
                                                          static_cast<int32_t>(HeroState::Stand)}};
    // The stand state is entered before the hero has any skill.
    Fsm = StateMachine::CreateWithInitState(HeroState::Stand, SelfArgs(), battle.States());
    Fsm->Configure(triggers);
    // A second Init must not subscribe again, or each wave would give its move points twice.
    if (!m_waveStart.Active())
        m_waveStart = battle.BattleEvent().WaveStart.Subscribe([this](int32_t wave) { OnWaveStart(wave); });
    Tags.AddTags(row.Tag);
    if (row.NormalAttack != 0) AddNormalAttack(row.NormalAttack, Prop->Level);
    const std::vector<int32_t>& unlocked = battle.UnlockedSkilled();
    for (size_t i = 0; i < row.ActiveSkill.size(); ++i) {
        const int32_t id = row.ActiveSkill[i];
        // Skills run at the hero's own level. The last argument is true when the id is not in the
        // unlocked list.
        AddActiveSkill(id, Prop->Level, !Listed(unlocked, id));
    }
    for (int32_t id : row.PassiveSkill) AddPassiveSkill(id, Prop->Level);
    // Raised last, so that handlers meet a hero whose tags and skills are complete.
    battle.BattleEvent().DispatchHeroSpawn(this);
}

void Hero::Update() {
    Unit::Update();
    // Counted down also on frames when the hero is paused or dead.
    if (Prop->SkillCD > Fix64::Zero) {
        // When less than one frame length is left, the subtraction falls below zero and the next
        // line brings it back to exactly zero.
        Prop->SkillCD = Prop->SkillCD - BattleDefine::FrameLen;
        if (Prop->SkillCD < Fix64::Zero) Prop->SkillCD = Fix64::Zero;
    }
}

// The cell's y becomes the world's z: cell (3, 7) at height 2 gives the position (3, 2, 7).
void Hero::MoveTo(BattleGrid pos) { Prop->Pos(FixVector3(Fix64(pos.x), Prop->Pos().y, Fix64(pos.y))); }

// Healing goes straight to life; damage is first cut by protection, then taken by the shield, and
// only the rest reaches life. The force flag matters only to the recovery check and does not get
// past protection.
bool Hero::ChangeLife(int32_t lifeChange, bool force) {
    HeroProperty& p = *Prop;
    // A refused heal returns true, as the hero is still alive, and raises no event. A change of 0
    // is not stopped here and still raises the life-changed event.
    if (lifeChange >= 1 && !battle.BattleProperty().CanLifeRecover && !force) return true;
    // The sums wrap in 32 bits, as the rule's integer arithmetic does on every peer.
    int32_t life = lifeChange;
    // Protection lowers a hit, but not below ProtectionMin. With Protection 3 and ProtectionMin 2,
    // a hit of 10 becomes 7, a hit of 4 becomes 2 rather than 1, and a hit of 2 is left as it is.
    if (life < 0 && p.ProtectionMin < base::WrapNeg(life))
        life = std::min(base::WrapAdd(life, p.Protection), base::WrapNeg(p.ProtectionMin));

    const bool invade = battle.BattleInfo().BattleType == table::BattleType::Invade;
    if (life >= 0) {
        p.Life = base::WrapAdd(p.Life, life);
        battle.StatHeroDropHpPoint(life);
    } else if (p.Shield < 1) {
        p.Life = base::WrapAdd(p.Life, life);
        if (View) View->Blink();
        if (p.Life >= 1)
            battle.Fx().SpawnEffect("MinorEffect", "godhurt", p.Pos());
        else if (!invade && View)
            View->PlayDeath();
        battle.StatHeroDropHpPoint(life);
    } else {
        // The shield takes the hit and a negative rest passes to life: shield 5 against a hit of 8
        // leaves -3, so life drops by 3. A hit of exactly 5 uses up the shield and leaves life
        // alone.
        p.Shield = base::WrapAdd(p.Shield, life);
        if (p.Shield < 1) {
            p.Life = base::WrapAdd(p.Life, p.Shield);
            if (BuffManager) BuffManager->RemoveBuff({static_cast<int32_t>(table::Tag::Shield)}, 1000);
            // Set after the buff is removed, so the shield ends at zero whatever the removal did
            // to it.
            p.Shield = 0;
        }
    }
    // Healing beyond MaxLife is lost and damage beyond the remaining life stops at 0, which lets
    // the test below compare with 0 exactly.
    p.Life = BattleFunc::Clamp(p.Life, 0, p.MaxLife);

    // In an Invade battle zero life is still announced and still returns false, but does not raise
    // the game-over event.
    if (p.Life == 0) {
        battle.BattleEvent().DispatchLifeChanged(p.Life, p.MaxLife);
        // Raised whatever the life-changed handlers did to Life (deliberate: it decides outcomes).
        if (!invade) battle.BattleEvent().DispatchGameOver(false);
        return false;
    }
    battle.BattleEvent().DispatchLifeChanged(p.Life, p.MaxLife);
    return true;
}

void Hero::OnWaveStart(int32_t wave) {
    if (wave < 1) return;
    if (battle.BattleProperty().CanMovePointRecover) Prop->MovePoint(base::WrapAdd(Prop->MovePoint(), GetMPRecover()));
}

// A battle value other than -1 replaces the whole sum. With a row value of 3 and a bonus of 2 the
// result is 5, or 2 in the two battle types that ignore the row; a battle value of 4 gives 4 in
// all of them, and 0 gives nothing.
int32_t Hero::GetMPRecover() const {
    const table::BattleType type = battle.BattleInfo().BattleType;
    const int32_t rowRecover = (type == table::BattleType::Dungen || type == table::BattleType::ClimbingTower)
                                   ? 0
                                   : Prop->HeroDefine->MovePointRecover;
    const int32_t fixed = battle.BattleProperty().GetMovePoint;
    if (fixed == -1) return base::WrapAdd(rowRecover, Prop->MPRecover);
    return fixed;
}

// Works on each skill's own CD and applies no floor at zero here; the shared SkillCD is not
// touched.
void Hero::KillSkillTime(Fix64 time) {
    for (ActiveSkillBase* skill : ActiveSkills)
        if (!skill->IsNormalAttack() && skill->SkillTriggerType == SkillTriggerType::CD) skill->CD = skill->CD - time;
}

void Hero::LevelUp() {
    const int32_t level = battle.BattleTech().GetHeroLevel();
    // The level never falls here: a tech level that is equal or lower leaves the numbers and
    // skills as they are.
    if (Prop->Level >= level) return;
    Prop->LevelUp(level);
    SkillLevelUp(level);
    battle.Fx().PlayLevelUpEffect(Prop->Pos());
}

// Read from the row, so a change to Prop->MoveSpd does not alter this result.
Fix64 Hero::MoveSpeed() const { return Prop->HeroDefine->MoveSpeed; }

// Left out: the wave-start subscription (a handler, not state).
void Hero::WriteSyncState(BattleStateWriter& w) const {
    WriteUnitState(w);
    Prop->WriteSyncState(w);
}
