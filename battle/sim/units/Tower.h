#pragma once
// A tower the player builds on the map; the same class serves for towers that skills summon for a
// time (sprite towers) and for the drag preview (the sample tower, never started). TowerProperty
// adds the tower row, build cost, placement cell, hit points and tower number.
//
//   Tower tower(battle, *row, /*sampleTower*/ false, /*neutral*/ false, /*lv*/ -1);
//   tower.Init();         // after the view is attached: row tags, then the TowerType tag
//   tower.StartWork();    // stand state, appended to the tower list, quad tree rebuilt
#include <cstdint>

#include "base/BattleGrid.h"
#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/sim/core/StateHashMemo.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitProperty.h"

namespace table {
struct TowerDefine;
}

class TowerProperty : public UnitProperty {
public:
    TowerProperty(UnitBattle& battle, Unit* unit, int32_t level, const table::TowerDefine& towerDefine,
                  bool sampleTower);

    // Level, then the attack bounds again from the row at the new level plus the weapon bonus at
    // the current weapon value. Range, hit points, crit values and cost stay.
    void LevelUp(int32_t level);
    table::DamageType GetNormalDamageType() const override;

    const table::TowerDefine* TowerDefine;
    Fix64 CostGold;
    // The placement cell of the build input (set by the spawn operation); not the position cell.
    BattleGrid GridPos;
    bool CanUpgrade = false;
    // Fill what would be padding, so that the members from TowerDefine to the last filler hold no
    // byte of undefined value and the state hash compares them in two pieces.
    uint8_t m_rawFiller[7] = {};
    Fix64 Hp;
    Fix64 MaxHP;
    int32_t TowerID = 0;
    bool IsSampleTower = false;
    uint8_t m_rawFiller2[3] = {};

private:
    // WeaponFocus x (weapon value / 100).
    Fix64 WeaponBonus() const;
    void SetAttackFromRow();
};

class Tower : public Unit {
public:
    // lv -1: the side's tower level of the row's TowerType, skills at the unit level only in card
    // dungeon battles; any other lv: that level, skills always at it. A neutral tower gets every
    // skill of its row, locked ones included.
    Tower(UnitBattle& battle, const table::TowerDefine& towerDefine, bool sampleTower, bool neutral, int32_t lv);

    void Init();
    // Nothing for a dead tower.
    void StartWork();
    bool IsStartWork() const { return isStartWork; }
    // Adds hp (negative for damage) within 0 .. MaxHP; true when the tower is at zero or below.
    // An invincible tower ignores damage. Hit points alone never kill a tower.
    bool ChangeHP(Fix64 hp);
    void DispatchAttacked(Unit* source) { OnAttacked.Raise(source); }
    // Up to the side's current tower level; nothing when already there or above.
    void LevelUp();

    UnitKind Kind() const override { return UnitKind::Tower; }
    StateKind KindName() const override { return "Tower"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    bool isStartWork = false;
    base::Event<Unit*> OnAttacked;
    TowerProperty* Prop = nullptr;
    ::BloodBar* BloodBar = nullptr;

private:
    mutable StateHashMemo m_hashMemo;
    mutable bool m_hashed = false;
};
