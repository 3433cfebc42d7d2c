#include "battle/sim/units/Hero.h"

#include <algorithm>
#include <vector>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleTech.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/UnitRows.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

namespace {

bool Listed(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

int32_t ToInt32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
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
    Life = MaxLife = UnitRows::HeroLife(config, row, level, star);
    panelMaxAttack = Fix64(UnitRows::HeroAttackMax(config, row, Level, star));
    panelMinAttack = Fix64(UnitRows::HeroAttackMin(config, row, Level, star));
    PanelSkillTriggerProbBuff(Fix64::Zero);
    PanelCritRate(Fix64::Zero);
    PanelCritDamageRate(Fix64(100));
    const int32_t init = battle.BattleProperty().InitMovePoint;
    MovePoint(init != -1 ? init : row.MovePoint);
    MoveSpd = row.MoveSpeed;
    if (row.NormalAttack != 0) PanelRange(Fix64(UnitRows::SkillR1(config, row.NormalAttack, Level)));
}

void HeroProperty::MovePoint(int32_t value) {
    if (value < 0) value = 0;
    battle().BattleEvent().DispatchMovePointChanged(movePoint, value);
    movePoint = value;
}

void HeroProperty::LevelUp(int32_t level) {
    Level = level;
    const table::Config& config = battle().Config();
    MaxLife = UnitRows::HeroLife(config, *HeroDefine, level, star);
    panelMaxAttack = Fix64(UnitRows::HeroAttackMax(config, *HeroDefine, Level, star));
    panelMinAttack = Fix64(UnitRows::HeroAttackMin(config, *HeroDefine, Level, star));
    if (HeroDefine->NormalAttack != 0) PanelRange(Fix64(UnitRows::SkillR1(config, HeroDefine->NormalAttack, Level)));
}

table::DamageType HeroProperty::GetNormalDamageType() const { return HeroDefine->DamageType; }

void HeroProperty::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("HeroProp");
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
    if (!m_waveStart.Active())
        m_waveStart = battle.BattleEvent().WaveStart.Subscribe([this](int32_t wave) { OnWaveStart(wave); });
    Tags.AddTags(row.Tag);
    if (row.NormalAttack != 0) AddNormalAttack(row.NormalAttack, Prop->Level);
    const std::vector<int32_t>& unlocked = battle.UnlockedSkilled();
    for (size_t i = 0; i < row.ActiveSkill.size(); ++i) {
        const int32_t id = row.ActiveSkill[i];
        AddActiveSkill(id, Prop->Level, !Listed(unlocked, id));
    }
    for (int32_t id : row.PassiveSkill) AddPassiveSkill(id, Prop->Level);
    battle.BattleEvent().DispatchHeroSpawn(this);
}

void Hero::Update() {
    Unit::Update();
    // Counted down also on frames when the hero is paused or dead.
    if (Prop->SkillCD > Fix64::Zero) {
        Prop->SkillCD = Prop->SkillCD - BattleDefine::FrameLen;
        if (Prop->SkillCD < Fix64::Zero) Prop->SkillCD = Fix64::Zero;
    }
}

void Hero::MoveTo(BattleGrid pos) { Prop->Pos(FixVector3(Fix64(pos.x), Prop->Pos().y, Fix64(pos.y))); }

bool Hero::ChangeLife(int32_t lifeChange, bool force) {
    HeroProperty& p = *Prop;
    if (lifeChange >= 1 && !battle.BattleProperty().CanLifeRecover && !force) return true;
    // In 64 bits: a hit of the lowest 32-bit value cannot be negated in 32 bits.
    int64_t life = lifeChange;
    if (life < 0 && static_cast<int64_t>(p.ProtectionMin) < -life)
        life = std::min<int64_t>(life + p.Protection, -static_cast<int64_t>(p.ProtectionMin));

    const bool invade = battle.BattleInfo().BattleType == table::BattleType::Invade;
    int64_t lifeNow = p.Life;
    if (life >= 0) {
        lifeNow += life;
        battle.StatHeroDropHpPoint(ToInt32(life));
    } else if (p.Shield < 1) {
        lifeNow += life;
        if (View) View->Blink();
        if (lifeNow >= 1)
            battle.Fx().SpawnEffect("MinorEffect", "godhurt", p.Pos());
        else if (!invade && View)
            View->PlayDeath();
        battle.StatHeroDropHpPoint(ToInt32(life));
    } else {
        int64_t shield = static_cast<int64_t>(p.Shield) + life;
        if (shield < 1) {
            lifeNow += shield;
            if (BuffManager) BuffManager->RemoveBuff({static_cast<int32_t>(table::Tag::Shield)}, 1000);
            shield = 0;
        }
        p.Shield = ToInt32(shield);
    }
    p.Life = ToInt32(std::clamp<int64_t>(lifeNow, 0, std::max<int64_t>(p.MaxLife, 0)));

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
    if (battle.BattleProperty().CanMovePointRecover) Prop->MovePoint(Prop->MovePoint() + GetMPRecover());
}

int32_t Hero::GetMPRecover() const {
    const table::BattleType type = battle.BattleInfo().BattleType;
    const int32_t base = (type == table::BattleType::Dungen || type == table::BattleType::ClimbingTower)
                             ? 0
                             : Prop->HeroDefine->MovePointRecover;
    const int32_t fixed = battle.BattleProperty().GetMovePoint;
    if (fixed == -1) return base + Prop->MPRecover;
    return fixed;
}

void Hero::KillSkillTime(Fix64 time) {
    for (ActiveSkillBase* skill : ActiveSkills)
        if (!skill->IsNormalAttack() && skill->SkillTriggerType == SkillTriggerType::CD) skill->CD = skill->CD - time;
}

void Hero::LevelUp() {
    const int32_t level = battle.BattleTech().GetHeroLevel();
    if (Prop->Level >= level) return;
    Prop->LevelUp(level);
    SkillLevelUp(level);
    battle.Fx().PlayLevelUpEffect(Prop->Pos());
}

Fix64 Hero::MoveSpeed() const { return Prop->HeroDefine->MoveSpeed; }

void Hero::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("Hero");
    WriteUnitState(w);
    Prop->WriteSyncState(w);
    w.End();
}
