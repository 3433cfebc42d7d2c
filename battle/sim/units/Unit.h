#pragma once
// The base of everything that acts on a battle side: towers, monsters, the hero, god towers and the
// plain ("dummy") units that skills and map events create. A unit owns its skills, its buff
// manager, its tag set, its state machine and its numbers and position (Prop). The battle keeps
// its units in per-kind lists, calls Update once per logic frame and drops dead ones.
//
//   auto tower = std::make_shared<Tower>(battle, *row, false, false, -1);
//   tower->Prop->Pos(FixVector3(x, 0, y));   // then view, Init, StartWork, ids
//   ...
//   unit.Update();                           // once per logic frame
//   unit.WriteSyncState(writer);             // the unit's synced fields, for the hash and the dump
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Event.h"
#include "base/FixVector2.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/setup/UnitView.h"
#include "battle/sim/units/TagMrg.h"
#include "battle/sim/units/UnitProperty.h"

class UnitBattle;
class BattleStateWriter;
namespace table {
struct TargetArgs;
}

// The family of a unit, for the few rules that differ by family (movement speed, facing).
enum class UnitKind : int32_t { Dummy = 0, Tower = 1, Monster = 2, Hero = 3, GodTower = 4 };

class Unit {
public:
    // Creates the skill lists, the tag set and the buff manager (initialised with the battle and
    // this unit). The state machine, the property set and the view are left unset.
    explicit Unit(UnitBattle& battle);
    virtual ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // ---- virtual operations, in slot order ----------------------------------------------------
    // One logic frame: nothing when dead or paused; else the state machine, each active skill by
    // index (the count read again before each step), the buff manager.
    virtual void Update();
    virtual void Dispose();
    virtual void DestroyAllSkill();
    // A skill id without a row is logged by the row lookup and skipped: these answer none.
    virtual ActiveSkillBase* AddActiveSkill(int32_t skillID, int32_t level, bool locked);
    virtual NormalAttackBase* AddNormalAttack(int32_t skillID, int32_t level);
    virtual PassiveSkillBase* AddPassiveSkill(int32_t skillID, int32_t level);
    virtual void RemovePassiveSkill(int32_t skillID);
    virtual void RemoveActiveSkill(int32_t skillID);
    virtual void SkillLevelUp(int32_t level);

    // The family, its name in the state hash and the dump, and its synced fields: one function per
    // family, starting with WriteUnitState (the battle opens and closes the unit's group).
    virtual UnitKind Kind() const { return UnitKind::Dummy; }
    virtual StateKind KindName() const { return "Unit"_kind; }
    // KindName asked once: the battle's lists write every unit's kind every frame of a traced run,
    // and a unit's family does not change.
    [[gnu::always_inline]] StateKind WrittenKind() const {
        if (!m_kindKnown) [[unlikely]] {
            m_kind = KindName();
            m_kindKnown = true;
        }
        return m_kind;
    }
    virtual void WriteSyncState(BattleStateWriter& writer) const;

    // ---- skills -------------------------------------------------------------------------------
    // Descending Priority of the skills' rows with the battle's sort (not stable; the order of equal
    // priorities is the one that sort gives).
    void SortAcitveSkill();
    void ResetSkillCD();
    // One draw of the battle's random source per active skill, in list order.
    void ResetSkillRandomRate();
    bool IsMatchTags(const table::TargetArgs& targetArgs, const Unit* source) const;
    ActiveSkillBase* GetActiveSkillByID(int32_t skillID) const;
    PassiveSkillActionBase* GetPassiveSkillActionByID(int32_t passSkillActionID) const;

    // ---- movement -----------------------------------------------------------------------------
    // One logic frame of straight movement toward a ground point; true when the unit arrived.
    bool MoveToTarget(FixVector2 targetPos);
    void WatchTarget();
    // The speed MoveToTarget uses: monsters their buffed MoveSpd, the hero its row's MoveSpeed,
    // every other unit zero.
    virtual Fix64 MoveSpeed() const { return Fix64::Zero; }
    // Whether the view turns toward where the unit walks.
    virtual bool TurnsWhileMoving() const { return true; }

    // ---- events -------------------------------------------------------------------------------
    void DispathNormalAttackCDChanged() { OnNormalAttackCDChanged.Raise(); }
    void DispatchDead() { OnDead.Raise(); }
    void DispatchKill(Unit* target) { OnKill.Raise(target); }
    void DispathHeal() { OnHeal.Raise(); }
    void DispatchTowerHpZero() { OnTowerHpZero.Raise(); }

    UnitBattle& battle;
    bool IsDead = false;
    bool IsPause = false;
    UnitView* View = nullptr;
    std::vector<ActiveSkillBase*> ActiveSkills;
    NormalAttackBase* NormalAttack = nullptr;
    std::vector<PassiveSkillBase*> PassiveSkills;
    std::unique_ptr<StateMachine> Fsm;
    TagMrg Tags;
    std::vector<Unit*> Targets;
    std::unique_ptr<BuffManagerBase> BuffManager;
    UnitProperty* Prop = nullptr;

    base::Event<> OnNormalAttackCDChanged;
    base::Event<> OnDead;
    base::Event<Unit*> OnKill;
    base::Event<> OnHeal;
    base::Event<> OnTowerHpZero;

    // Owns Prop: the family's property set, or the plain one a dummy unit's creator makes.
    void SetProp(std::unique_ptr<UnitProperty> prop);

protected:
    // The state machine arguments of this unit: the unit itself.
    StateArgs SelfArgs() { return StateArgs{std::any(this)}; }
    // The base fields: id, flags, state, tags, skills, targets and buffs, then the property
    // numbers. Left out: View (presentation) and the event handlers (subscriptions, not state).
    void WriteUnitState(BattleStateWriter& writer) const;
    // The same without the property numbers, for a family that writes them itself.
    void WriteUnitFields(BattleStateWriter& writer) const;

private:
    // Every skill the unit made (kept and locked ones); the lists refer to them. Skills outlive
    // their removal from a list, so a skill that removes itself while stepping stays valid.
    std::vector<std::unique_ptr<ActiveSkillBase>> m_activeSkills;
    std::vector<std::unique_ptr<PassiveSkillBase>> m_passiveSkills;
    std::unique_ptr<UnitProperty> m_prop;
    // The ground height of the cell the unit last walked in, read from the map again only when
    // the cell or the battle's ground stamp changes (the lookup passes through the map's cells).
    Fix64 GroundHeight(BattleGrid cell);
    [[gnu::noinline]] void ReadGroundHeight(BattleGrid cell);
    BattleGrid m_groundCell;
    Fix64 m_groundHeight;
    uint32_t m_groundStamp = 0;
    bool m_groundKnown = false;
    // The state hash's remembered run over the tags, shared by the units of equal tags.
    mutable StateHashMemo m_tagsMemo;
    mutable StateKind m_kind{std::string_view()};
    mutable bool m_kindKnown = false;
};
