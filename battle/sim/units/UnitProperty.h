#pragma once
// The numbers and the position of one unit: where it stands and in which cell, the heights at which
// it is hit and from which it shoots, its level, range, attack, critical strike, time and cooldown
// rates, control counters and combo chances. Base values come from the unit's rows (the family
// properties TowerProperty, MonsterProperty, HeroProperty, GodTowerProperty); buffs write the
// modifiers through the setters below, and every setter recomputes the total it feeds, so readers
// always find current totals.
//
// Percent values are Fix64 whole percent (20 is 20 %). A percent modifier r enters a product as
// (1 + r / 100), r / 100 being the truncating Fix64 division by the integer 100; products are
// evaluated left to right in the order written, since Fix64 rounding makes the order observable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/FixVector3.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/Body.h"
#include "battle/sim/core/StateHashMemo.h"
#include "config/gen/TableEnums.h"

class Unit;
class UnitBattle;
class BattleStateWriter;
namespace table {
struct ModelDefine;
}

class UnitProperty : public Body {
public:
    UnitProperty(UnitBattle& battle, Unit* unit, int32_t level, Fix64 scale, const std::string& model);
    ~UnitProperty() override = default;
    UnitProperty(const UnitProperty&) = delete;
    UnitProperty& operator=(const UnitProperty&) = delete;

    // ---- position ------------------------------------------------------------------------------
    // Final: the battle's walks read and set positions through the property itself, without a
    // call through the table.
    FixVector3 Pos() const final { return pos; }
    // Stores the position and sets GridPos to the cell of its ground point (x, z), also off the map.
    // Every step of a walking unit sets it, mostly within its cell: that case is inline.
    void Pos(const FixVector3& value) final {
        pos = value;
        const BattleGrid cell = BattleFunc::GetGridPos(value.x, value.z);
        if (!(cell == GridPos)) CellChanged(cell);
    }
    FixVector3 AttackPos() const { return FixVector3(pos.x, pos.y + AttackPoint, pos.z); }
    // Center for 2, Foot for 1, Head for any other hit point.
    Fix64 GetHitY(int32_t hitPoint) const;
    FixVector3 GetHitPos(int32_t hitPoint) const;

    // ---- model ---------------------------------------------------------------------------------
    // A non-empty name makes ModelDefine the model row of that name (none when there is no such
    // row); an empty name changes nothing. The heights keep their construction values.
    void SetModel(const std::string& model);

    Unit* unit() const { return m_unit; }
    void unit(Unit* value) { m_unit = value; }
    UnitBattle& battle() const { return *m_battle; }

    // ---- trigger chances -----------------------------------------------------------------------
    Fix64 GetSkillTriggerProp(Fix64 probability) const { return probability * TotalTriggerProb; }
    Fix64 SkillTriggerProbBuff() const { return skillTriggerProbBuff; }
    void SkillTriggerProbBuff(Fix64 value);
    Fix64 PanelSkillTriggerProbBuff() const { return panelSkillTriggerProbBuff; }
    void PanelSkillTriggerProbBuff(Fix64 value);

    // ---- range ---------------------------------------------------------------------------------
    Fix64 RangeBuff() const { return rangeBuff; }
    void RangeBuff(Fix64 value);
    Fix64 PanelRange() const { return panelRange; }
    void PanelRange(Fix64 value);

    // ---- attack --------------------------------------------------------------------------------
    int32_t MinAttackRateBuff() const { return minAttackRateBuff; }
    // Stores v, then multiplies the current panelMinAttack by (1 + v / 100): each write multiplies
    // again, so the minimum stays raised after a buff that adds and later subtracts v. The rule is
    // deliberate (battle results depend on it); a level-up rewrites the minimum from the row.
    void MinAttackRateBuff(int32_t value);
    Fix64 PanelMinAttack() const { return panelMinAttack; }
    Fix64 PanelMaxAttack() const { return panelMaxAttack; }
    // One draw of the battle's random source between the two bounds; every read draws once. Bounds
    // that do not make a range (minimum not below maximum) still draw once and give the minimum,
    // so the draws after it stay in step on every peer.
    Fix64 PanelAttack() const;
    // (PanelAttack + attackValueBuff) x (1 + attackRateBuff / 100): one draw per read.
    Fix64 Attack() const;
    // (panelMaxAttack + attackValueBuff) x (1 + attackRateBuff / 100): no draw.
    Fix64 MaxAttack() const;
    Fix64 AttackValueBuff() const { return attackValueBuff; }
    void AttackValueBuff(Fix64 value) { attackValueBuff = value; }
    Fix64 AttackRateBuff() const { return attackRateBuff; }
    void AttackRateBuff(Fix64 value) { attackRateBuff = value; }

    // ---- critical strike ----------------------------------------------------------------------
    Fix64 PanelCritRate() const { return panelCritRate; }
    void PanelCritRate(Fix64 value);
    Fix64 CritRateBuff() const { return critRateBuff; }
    void CritRateBuff(Fix64 value);
    Fix64 PanelCritDamageRate() const { return panelCritDamageRate; }
    void PanelCritDamageRate(Fix64 value);
    Fix64 CritDamageRateBuff() const { return critDamageRateBuff; }
    void CritDamageRateBuff(Fix64 value);

    Fix64 SkillCDRateBuff() const { return skillCDRateBuff; }
    void SkillCDRateBuff(Fix64 value) { skillCDRateBuff = value; }

    // ---- rates bounded by the common row -----------------------------------------------------
    // The larger of the field and the common row's limit (a whole percent); ties give the field.
    // The field itself: the bounded rate is a function of it (the battle's rows never change).
    Fix64 NormalAttackCDRateField() const { return normalAttackCDRateBuff; }
    Fix64 BuffTimeRate() const;
    Fix64 DebuffTimeRate() const;
    Fix64 NormalAttackCDRateBuff() const;

    // Where the side's monster cell index last saw this property in its list (kept by the index).
    size_t CellIndexSlot = SIZE_MAX;

    bool IsSilence() const { return Silence > 0; }
    bool IsStun() const { return Stun > 0; }
    bool IsForbidAttack() const { return ForbidAttack > 0; }
    bool IsNoMiss() const { return NoMiss > 0; }

    virtual table::DamageType GetNormalDamageType() const { return table::DamageType::None; }

    // The position and numbers every unit family hashes and dumps (after the unit's own fields).
    void WriteSyncState(BattleStateWriter& writer) const;
    // The same fields through any writer of fields (BattleStateWriter or a StateChain), for a family
    // that writes them inside a remembered run of its own (a tower, whose place and numbers seldom
    // change), with AddRawState adding every byte they are worked out from.
    template <class W>
    void WriteState(W& f) const;
    [[gnu::always_inline]] void AddRawState(StateHashMemo::Raw& r) const {
        r.Add(pos);
        r.Add(GridPos);
        r.Members(Foot, ComboSkillRate);
    }

    // ---- fields, in declaration order --------------------------------------------------------
    int32_t ID = 0;
    BattleGrid GridPos;
    Fix64 Foot;
    Fix64 Center;
    Fix64 Head;
    Fix64 AttackPoint;
    Fix64 Height;
    const table::ModelDefine* ModelDefine = nullptr;
    int32_t Level = 0;
    ::Dir dir = ::Dir::Invalid;
    Fix64 FlyDist;
    Fix64 Scale = Fix64::One;
    Fix64 MoveSpd;
    Fix64 skillTriggerProbBuff;
    Fix64 panelSkillTriggerProbBuff;
    Fix64 TotalTriggerProb;
    Fix64 rangeBuff;
    Fix64 panelRange;
    Fix64 Range;
    int32_t minAttackRateBuff = 0;
    // Fills what would be padding, so that the members from Foot to ComboSkillRate hold no byte of
    // undefined value and the state hash compares them as one run.
    int32_t m_rawFiller = 0;
    Fix64 panelMinAttack;
    Fix64 panelMaxAttack;
    Fix64 MaxAttackPropRateBuff;
    Fix64 attackValueBuff;
    Fix64 attackRateBuff;
    Fix64 panelCritRate;
    Fix64 critRateBuff;
    Fix64 CritRate;
    Fix64 panelCritDamageRate;
    Fix64 critDamageRateBuff;
    Fix64 CritDamageRate;
    Fix64 buffTimeRate;
    Fix64 debuffTimeRate;
    Fix64 skillCDRateBuff;
    Fix64 normalAttackCDRateBuff;
    int32_t Silence = 0;
    int32_t Stun = 0;
    int32_t ForbidAttack = 0;
    int32_t NoMiss = 0;
    Fix64 ComboNormalAttackRate;
    Fix64 ComboSkillRate;

    // (1 + r / 100) with the truncating division by the integer 100.
    static Fix64 PercentFactor(Fix64 r) { return Fix64::One + r / Fix64(100); }

protected:
    // R1 of a normal attack's target description at this unit's Level; 0 when the skill has no row.
    int32_t NormalAttackRange(int32_t skillID) const;
    void RecomputeTriggerProb();
    void RecomputeRange();

    // The pieces of WriteState (battle/sim/units/UnitPropertyState.h): the group's head and the
    // position, then the numbers as a remembered run.
    template <class W>
    void WritePlace(W& f) const;
    template <class W>
    void WriteNumbers(W& f) const;
    template <class W>
    void WriteNumbersRun(W& f) const;

private:
    // The unit stepped into another cell: its side's cell index is told.
    [[gnu::noinline]] void CellChanged(BattleGrid cell);

    UnitBattle* m_battle;
    Unit* m_unit;
    mutable StateHashMemo m_hashMemo;
};
