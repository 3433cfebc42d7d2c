#pragma once
// An enemy unit: walks a road of the map, takes damage, and dies when its hit points reach zero.
// MonsterProperty adds the monster row, hit points and their growth, speed with its modifiers,
// defences, miss chance and the bookkeeping of movement, buffs and kill rewards.
//
//   Monster monster(battle, *row, model, hpGrowUp, goldGrowUp);
//   // placed, view attached, inserted into the monster list, then:
//   monster.Init();      // active skills, state machine (first state entered), passives, tags
#include <cstdint>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitProperty.h"

namespace table {
struct MonsterDefine;
}

class MonsterProperty : public UnitProperty {
public:
    MonsterProperty(UnitBattle& battle, Unit* unit, int32_t level, const table::MonsterDefine& monsterDefine,
                    const std::string& model, Fix64 hpGrowUp, Fix64 goldGrowUp);

    // ---- hit points ---------------------------------------------------------------------------
    void ConfigHP(Fix64 value);
    Fix64 PanelHPRate() const { return panelHPRate; }
    void PanelHPRate(Fix64 value);
    // These keep the share of hit points: share = HP / MaxHP before the change, HP = share x the
    // new MaxHP. While MaxHP is zero the share counts as zero.
    Fix64 HPValueBuff() const { return hpValueBuff; }
    void HPValueBuff(Fix64 value);
    Fix64 HPRateBuff() const { return hpRateBuff; }
    void HPRateBuff(Fix64 value);
    // (HP / MaxHP) x 100; zero while MaxHP is zero.
    Fix64 HPPercent() const;
    void RecomputeMaxHP();

    // ---- speed --------------------------------------------------------------------------------
    void AddSpdBuff(Fix64 value);
    // Removes the first entry equal to value (none: only recomputes).
    void RemoveSpdBuff(Fix64 value);
    // Only the strongest boost and the strongest slow count (a single entry counts whatever its
    // sign); then the speed-limit floor and the common row's floor. Raises OnSpeedChanged.
    void SetMoveSpd();

    // ---- defences and miss chance -------------------------------------------------------------
    Fix64 PDEFRateBuff() const { return pdefRateBuff; }
    void PDEFRateBuff(Fix64 value);
    Fix64 PDEFRatio() const { return pdefRatio; }
    void PDEFRatio(Fix64 value);
    Fix64 PanelPDEFRate() const { return panelPDEFRate; }
    void PanelPDEFRate(Fix64 value);
    Fix64 MDEFRateBuff() const { return mdefRateBuff; }
    void MDEFRateBuff(Fix64 value);
    Fix64 MDEFRatio() const { return mdefRatio; }
    void MDEFRatio(Fix64 value);
    Fix64 PanelMDEFRate() const { return panelMDEFRate; }
    void PanelMDEFRate(Fix64 value);
    Fix64 PanelMissRate() const { return panelMissRate; }
    void PanelMissRate(Fix64 value);
    void PanelMissRateBuff(Fix64 value);
    Fix64 MissRateBuff() const { return missRateBuff; }
    void MissRateBuff(Fix64 value);

    bool IsGoingBack() const { return goingBack > 0; }

    void WriteSyncState(BattleStateWriter& writer) const;

    const table::MonsterDefine* MonsterDefine;
    Fix64 HP;
    Fix64 configHP;
    Fix64 panelHPRate = Fix64::One;
    Fix64 hpValueBuff;
    Fix64 hpRateBuff;
    Fix64 MaxHP;
    Fix64 PanelHp;
    int32_t goingBack = 0;
    // Fills what would be padding, so that the members from configHP to Knockback hold no byte of
    // undefined value and the state hash compares them as one run.
    int32_t m_rawFiller = 0;
    Fix64 SpeedLimitRate;
    Fix64 PanelMoveSpd;
    Fix64 pdefRateBuff;
    Fix64 pdefRatio;
    Fix64 panelPDEFRate;
    Fix64 PDEFRate;
    Fix64 mdefRateBuff;
    Fix64 mdefRatio;
    Fix64 panelMDEFRate;
    Fix64 MDEFRate;
    Fix64 ExtraDamageRate;
    // Chances (percent) that a normal-attack hit on this monster ignores its defences.
    Fix64 IgnorePDEFRate;
    Fix64 IgnoreMDEFRate;
    Fix64 HealRateBuff;
    Fix64 GoldRateBuff;
    Fix64 HpGrowUp;
    Fix64 GoldGrowUp;
    Fix64 panelMissRate;
    Fix64 panelMissRateBuff;
    Fix64 missRateBuff;
    Fix64 MissRate;
    int32_t Way = 0;
    // As m_rawFiller: the members from configHP to Knockback are one run of the state hash's raw
    // bytes, the two lists, declared after them, follow it.
    int32_t m_wayFiller = 0;
    Fix64 Knockback;
    std::vector<Fix64> spdBuffs;
    std::string Model;

private:
    mutable StateHashMemo m_hashMemo;

    void RecomputePDEF();
    void RecomputeMDEF();
    void RecomputeMiss();
    Fix64 HPShare() const;
};

class Monster : public Unit {
public:
    // The sand bug's row id: it runs on SandBugState.
    static constexpr int32_t SandBugID = 50;

    Monster(UnitBattle& battle, const table::MonsterDefine& monsterDefine, const std::string& model, Fix64 hpGrowUp,
            Fix64 goldGrowUp);

    void Init();
    // Adds hp (negative for damage) within 0 .. MaxHP; true when the monster died of it (IsDead is
    // then set). An invincible monster ignores damage.
    bool ChangeHP(Fix64 hp);

    void DispatchAttacked(Unit* source) { OnAttacked.Raise(source); }
    void DispatchAcrossCorner() { OnAcrossCorner.Raise(); }
    void DispatchSpeedChanged() { OnSpeedChanged.Raise(); }
    void DispatchDieWithSoulFire() { OnDieWithSoulFire.Raise(); }

    UnitKind Kind() const override { return UnitKind::Monster; }
    StateKind KindName() const override { return "Monster"_kind; }
    Fix64 MoveSpeed() const override;
    bool TurnsWhileMoving() const override;
    void WriteSyncState(BattleStateWriter& writer) const override;

    MonsterProperty* Prop = nullptr;
    ::BloodBar* BloodBar = nullptr;
    base::Event<Unit*> OnAttacked;
    base::Event<> OnAcrossCorner;
    base::Event<> OnSpeedChanged;
    base::Event<> OnDieWithSoulFire;
};
