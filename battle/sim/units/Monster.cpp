/*
 * Holds a monster's hit points, speed, defences and miss chance, and applies damage to it. Base
 * values and buffs are kept apart from the results computed from them, such as MaxHP, MoveSpd and
 * PDEFRate; code that writes an input field directly must also run the matching recompute, as the
 * setters do. Monster's constructor creates the property, Init enters the first state between
 * adding active and passive skills, and ChangeHP later moves the hit points and marks death. The
 * state writer separates fields that change often from those that can be remembered.
 */
#include "battle/sim/units/Monster.h"

#include <any>
#include <cstddef>
#include <vector>

#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/UnitPropertyState.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "config/CommonRules.h"
#include "config/Config.h"

// ---- MonsterProperty -----------------------------------------------------------------------------

MonsterProperty::MonsterProperty(UnitBattle& battle, Unit* unit, int32_t level, const table::MonsterDefine& row,
                                 const std::string& model, Fix64 hpGrowUp, Fix64 goldGrowUp)
    : UnitProperty(battle, unit, level, row.Scale, model), MonsterDefine(&row) {
    configHP = Fix64(row.HP);
    RecomputeMaxHP();
    HP = MaxHP;
    // PanelMoveSpd stays the base for later buffs, while MoveSpd is the result that the unit walks
    // at.
    PanelMoveSpd = MoveSpd = row.MoveSpeed;
    panelMDEFRate = Fix64(row.MDEF);
    RecomputeMDEF();
    panelPDEFRate = Fix64(row.PDEF);
    RecomputePDEF();
    HpGrowUp = hpGrowUp;
    GoldGrowUp = goldGrowUp;
    // Difficulty in hundredths (10000 is 100.0): (growth x difficulty) / 100, truncating.
    panelHPRate = (hpGrowUp * BattleFunc::FromConfig(battle.DifficultValue())) / Fix64(100);
    // The first computation used a rate of One, so the maximum is computed again with the growth
    // and the monster refilled to it. A row HP of 200 with growth 1.5 at difficulty 100.0 gives a
    // PanelHp of 300.
    RecomputeMaxHP();
    HP = MaxHP;
    // Growth is a factor and the buff is in percent points: growth 1.5 adds 50, growth 1 adds
    // nothing.
    GoldRateBuff = GoldRateBuff + (goldGrowUp - Fix64(1)) * Fix64(100);
    Model = model;
}

// The flat buff is added before the percentage, so the percentage raises it too. HP is left alone;
// callers decide whether it follows the new maximum.
void MonsterProperty::RecomputeMaxHP() {
    PanelHp = configHP * panelHPRate;
    MaxHP = (PanelHp + hpValueBuff) * PercentFactor(hpRateBuff);
}

Fix64 MonsterProperty::HPShare() const {
    // With no maximum there is no share to keep; zero is the one answer every peer gives.
    if (MaxHP == Fix64::Zero) return Fix64::Zero;
    return HP / MaxHP;
}

// Unlike the two buff setters below, this one and PanelHPRate do not rescale HP.
void MonsterProperty::ConfigHP(Fix64 value) {
    configHP = value;
    RecomputeMaxHP();
}

void MonsterProperty::PanelHPRate(Fix64 value) {
    panelHPRate = value;
    RecomputeMaxHP();
}

void MonsterProperty::HPValueBuff(Fix64 value) {
    // The share has to be taken while MaxHP is still the old one. At 50 of 100, a buff that lifts
    // the maximum to 150 gives HP 75. If the old maximum was zero, HP becomes zero whatever the
    // new one is.
    const Fix64 share = HPShare();
    hpValueBuff = value;
    RecomputeMaxHP();
    HP = share * MaxHP;
}

void MonsterProperty::HPRateBuff(Fix64 value) {
    const Fix64 share = HPShare();
    hpRateBuff = value;
    RecomputeMaxHP();
    HP = share * MaxHP;
}

Fix64 MonsterProperty::HPPercent() const { return HPShare() * Fix64(100); }

void MonsterProperty::AddSpdBuff(Fix64 value) {
    spdBuffs.push_back(value);
    SetMoveSpd();
}

// Entries are told apart only by value, so of two equal buffs one is removed and the other stays
// in force.
void MonsterProperty::RemoveSpdBuff(Fix64 value) {
    for (size_t i = 0; i < spdBuffs.size(); ++i)
        if (spdBuffs[i] == value) {
            spdBuffs.erase(spdBuffs.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    SetMoveSpd();
}

void MonsterProperty::SetMoveSpd() {
    // Sorts from highest to lowest, which puts the strongest boost at the front and the strongest
    // slow at the back. The stored list itself is reordered, and WriteSyncState writes it in that
    // order.
    BattleFunc::XSort<Fix64>(spdBuffs,
                             [](const Fix64& a, const Fix64& b) -> int32_t { return b < a ? -1 : (b > a ? 1 : 0); });
    Fix64 speed = PanelMoveSpd;
    if (spdBuffs.size() == 1) {
        speed = PanelMoveSpd * (Fix64::One + spdBuffs[0]);
    } else if (spdBuffs.size() >= 2) {
        // The sign tests cover lists that hold only boosts or only slows, where the missing side
        // counts as zero. With a base of 4, the entries 0.5, 0.25 and -0.5 give 4 x 1.5 x 0.5 = 3;
        // without the slow the result is 6.
        const Fix64 up = spdBuffs.front() > Fix64::Zero ? spdBuffs.front() : Fix64::Zero;
        const Fix64 down = spdBuffs.back() < Fix64::Zero ? spdBuffs.back() : Fix64::Zero;
        speed = (PanelMoveSpd * (Fix64::One + up)) * (Fix64::One + down);
    }
    // A percentage of the unbuffed speed, where zero means no such limit: 50 with a base of 4
    // keeps the speed at 2 or more. The common row's floor follows, and the higher of the two
    // holds.
    if (SpeedLimitRate != Fix64::Zero) speed = BattleFunc::Max(speed, (PanelMoveSpd * SpeedLimitRate) / Fix64(100));
    if (const table::CommonDefine* c = battle().Config().GetCommon())
        speed = BattleFunc::Max(speed, table::CommonRules::MinMoveSpeed(*c, PanelMoveSpd));
    MoveSpd = speed;
    // MoveSpd is already stored, so the walk state and the listeners read the new speed. The event
    // is raised even when the speed comes out the same.
    if (unit() && unit()->Kind() == UnitKind::Monster) {
        auto* monster = static_cast<Monster*>(unit());
        // The walk plays its animation at the new speed; without a view there is nothing to play.
        if (monster->View && monster->Fsm)
            if (auto* run = dynamic_cast<MonsterRunState*>(monster->Fsm->CurrentClassState())) run->SpeedChanged();
        monster->DispatchSpeedChanged();
    }
}

// The flat buff joins the base before the ratio is applied: base 20, buff 10 and ratio 0.5 give
// 45.
void MonsterProperty::RecomputePDEF() { PDEFRate = (panelPDEFRate + pdefRateBuff) * (Fix64::One + pdefRatio); }

void MonsterProperty::RecomputeMDEF() { MDEFRate = (panelMDEFRate + mdefRateBuff) * (Fix64::One + mdefRatio); }

// A plain sum of three parts, with no ratio and no limits applied here.
void MonsterProperty::RecomputeMiss() { MissRate = panelMissRate + panelMissRateBuff + missRateBuff; }

void MonsterProperty::PDEFRateBuff(Fix64 value) {
    pdefRateBuff = value;
    RecomputePDEF();
}
void MonsterProperty::PDEFRatio(Fix64 value) {
    pdefRatio = value;
    RecomputePDEF();
}
void MonsterProperty::PanelPDEFRate(Fix64 value) {
    panelPDEFRate = value;
    RecomputePDEF();
}
void MonsterProperty::MDEFRateBuff(Fix64 value) {
    mdefRateBuff = value;
    RecomputeMDEF();
}
void MonsterProperty::MDEFRatio(Fix64 value) {
    mdefRatio = value;
    RecomputeMDEF();
}
void MonsterProperty::PanelMDEFRate(Fix64 value) {
    panelMDEFRate = value;
    RecomputeMDEF();
}
void MonsterProperty::PanelMissRate(Fix64 value) {
    panelMissRate = value;
    RecomputeMiss();
}
void MonsterProperty::PanelMissRateBuff(Fix64 value) {
    panelMissRateBuff = value;
    RecomputeMiss();
}
void MonsterProperty::MissRateBuff(Fix64 value) {
    missRateBuff = value;
    RecomputeMiss();
}

void MonsterProperty::WriteSyncState(BattleStateWriter& w) const {
    // The place and the hit points change at every step and hit; the numbers between and after
    // them seldom do, so they are remembered runs inside one run of fields.
    // Members only, without the padding after the int32 ones or the lists' own pointers, so that
    // monsters of the same numbers share what is remembered.
    const auto raw = [&](StateHashMemo::Raw & r) __attribute__((always_inline)) {
        // Takes the members from configHP to Knockback in declaration order as one block. A field
        // added to the remembered numbers below must be declared inside that range or added here,
        // or a change to it would not show in these bytes.
        r.Members(configHP, Knockback);
        // The size goes before the data, so that the end of the list and the start of the text
        // cannot be confused.
        r.Add(spdBuffs.size());
        r.Add(spdBuffs.data(), spdBuffs.size() * sizeof(Fix64));
        r.Add(Model.size());
        r.Add(Model.data(), Model.size());
    };
    const auto numbers = [&](auto& f) __attribute__((always_inline)) {
        f.Fix("configHP", configHP);
        f.Fix("panelHPRate", panelHPRate);
        f.Fix("hpValueBuff", hpValueBuff);
        f.Fix("hpRateBuff", hpRateBuff);
        f.Fix("MaxHP", MaxHP);
        f.Fix("PanelHp", PanelHp);
        f.Int("goingBack", goingBack);
        f.Fix("SpeedLimitRate", SpeedLimitRate);
        f.Fix("PanelMoveSpd", PanelMoveSpd);
        f.BeginList("spdBuffs"_kind, spdBuffs.size());
        for (size_t i = 0; i < spdBuffs.size(); ++i) f.FixAt(i, spdBuffs[i]);
        f.End();
        f.Fix("pdefRateBuff", pdefRateBuff);
        f.Fix("pdefRatio", pdefRatio);
        f.Fix("panelPDEFRate", panelPDEFRate);
        f.Fix("PDEFRate", PDEFRate);
        f.Fix("mdefRateBuff", mdefRateBuff);
        f.Fix("mdefRatio", mdefRatio);
        f.Fix("panelMDEFRate", panelMDEFRate);
        f.Fix("MDEFRate", MDEFRate);
        f.Fix("ExtraDamageRate", ExtraDamageRate);
        f.Fix("IgnorePDEFRate", IgnorePDEFRate);
        f.Fix("IgnoreMDEFRate", IgnoreMDEFRate);
        f.Fix("HealRateBuff", HealRateBuff);
        f.Fix("GoldRateBuff", GoldRateBuff);
        f.Fix("HpGrowUp", HpGrowUp);
        f.Fix("GoldGrowUp", GoldGrowUp);
        f.Fix("panelMissRate", panelMissRate);
        f.Fix("panelMissRateBuff", panelMissRateBuff);
        f.Fix("missRateBuff", missRateBuff);
        f.Fix("MissRate", MissRate);
        f.Int("Way", Way);
        f.Text("Model", Model);
        f.Fix("Knockback", Knockback);
        // Closes the MonsterProp block opened in the outer function below, so the two must be
        // changed together.
        f.End();
    };
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        WriteState(f);
        f.Begin("MonsterProp"_kind);
        f.Int("row", MonsterDefine->id);
        f.Fix("HP", HP);
        f.Fields(battle().HashMemos(), "MonsterProperty", m_hashMemo, raw, numbers);
    });
}

// ---- Monster -------------------------------------------------------------------------------------

Monster::Monster(UnitBattle& owner, const table::MonsterDefine& monsterDefine, const std::string& model, Fix64 hpGrowUp,
                 Fix64 goldGrowUp)
    : Unit(owner) {
    // The level is fixed at 1; stronger monsters come from the two growth factors.
    auto prop = std::make_unique<MonsterProperty>(battle, this, 1, monsterDefine, model, hpGrowUp, goldGrowUp);
    Prop = prop.get();
    SetProp(std::move(prop));
}

void Monster::Init() {
    const table::MonsterDefine& row = *Prop->MonsterDefine;
    // Nothing is checked against the unlocked skills here, unlike for heroes and god towers: the
    // last argument is false for every skill.
    for (int32_t id : row.ActiveSkill) AddActiveSkill(id, 1, false);

    const bool sandBug = row.id == SandBugID;
    // A skill or a stun goes back to the walk (the sand bug's stand). The two lists are made
    // once: every monster of a kind configures the same one.
    const auto triggersBackTo = [](int32_t back) {
        return std::vector<StateMachine::Trigger>{
            {std::string(SkillCompleteTrigger), static_cast<int32_t>(MonsterState::Skill), back},
            {std::string(StunCompleteTrigger), static_cast<int32_t>(MonsterState::Stun), back}};
    };
    static const std::vector<StateMachine::Trigger> kRunTriggers =
        triggersBackTo(static_cast<int32_t>(MonsterState::MonsterRun));
    static const std::vector<StateMachine::Trigger> kSandBugTriggers =
        triggersBackTo(static_cast<int32_t>(SandBugState::SandBugStand));
    const std::vector<StateMachine::Trigger>& triggers = sandBug ? kSandBugTriggers : kRunTriggers;
    // The first state (value 1: MonsterRun or SandBugRun) is entered now, after the active skills
    // and before the passive skills and the row's tags.
    // SelfArgs in a borrowed list: monsters are made by the thousand.
    ScratchList<std::any> self;
    // The cast matters: std::any gives a value back only as the exact type stored, so a state that
    // asks for Unit* would fail on a stored Monster*.
    self->emplace_back(static_cast<Unit*>(this));
    Fsm = sandBug ? StateMachine::CreateWithInitState(SandBugState::SandBugRun, *self, battle.States())
                  : StateMachine::CreateWithInitState(MonsterState::MonsterRun, *self, battle.States());
    Fsm->Configure(triggers);

    for (int32_t id : row.PassiveSkill) AddPassiveSkill(id, 1);
    Tags.AddTags(row.Tag);
}

// The result tells the caller about death; this method only sets IsDead and does not remove the
// monster.
bool Monster::ChangeHP(Fix64 hp) {
    // Only negative changes are refused, so an invincible monster can still be healed.
    if (Tags.HasTag(static_cast<int32_t>(table::Tag::Invincible)) && hp < Fix64::Zero) return false;
    const Fix64 old = Prop->HP;
    // A hit of 50 on 30 hit points stops at 0, and a heal of 50 at 80 of 100 stops at 100.
    Prop->HP = BattleFunc::Clamp(Prop->HP + hp, Fix64::Zero, Prop->MaxHP);
    // The value after the change decides, so even a change of 0 reports death when HP is already
    // zero. The health bar is not updated on this path.
    if (Prop->HP == Fix64::Zero) {
        IsDead = true;
        return true;
    }
    battle.BattleLog().LogFile("change HP");
    // Healing at full hit points changes nothing and skips the bar. The conversion to float serves
    // the display alone; the stored HP remains fixed-point.
    if (BloodBar && Prop->HP != old)
        BloodBar->UpdateBar(static_cast<float>(Prop->HP), static_cast<int32_t>(Prop->MaxHP));
    return false;
}

// The buffed and floored speed that SetMoveSpd stores, not the base speed.
Fix64 Monster::MoveSpeed() const { return Prop->MoveSpd; }

bool Monster::TurnsWhileMoving() const { return Prop->MonsterDefine->Rotate; }

// Left out: BloodBar (presentation) and the handlers of the monster's events.
void Monster::WriteSyncState(BattleStateWriter& w) const {
    // The base property's fields are not forgotten: Prop->WriteSyncState writes them through its
    // own WriteState call.
    WriteUnitFields(w);
    Prop->WriteSyncState(w);
}
