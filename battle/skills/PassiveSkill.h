#pragma once
// The reactive skills of units. A PassiveSkill is never cast: each of its actions waits for
// something to happen to its unit or the battle (the unit is created, lands a normal attack, is
// attacked, kills, stands idle, a wave starts, the hero moves ...), rolls its own chance, finds its
// own targets and hands each to the hub's Actions::DoSkillAction. The actions of one skill share
// one cooldown: after any of them fires, none fires again until the skill's cd has passed.
//
//   unit.AddPassiveSkill(id, level);   // the factory makes a PassiveSkill, Init adds its actions
//   // each action: listed, Init (the skill-action-inited event), Create (its trigger)
//
// Twelve kinds have classes of their own (PassiveSkillKinds.h); NewPassiveSkillAction picks them.
// Subscriptions hold raw pointers to the skill and its actions: the battle keeps its units, and a
// unit its skills, until the battle ends, so handlers and timers that outlive a Destroy stay valid
// (they test the dead flags the rules give).
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/skills/SkillAction.h"

class Battle;
class PassiveSkill;
class Unit;
namespace table {
struct PassiveSkillActionDefine;
struct PassiveSkillDefine;
struct TargetArgs;
}  // namespace table

struct PassiveActionHashRuns;

class PassiveSkillAction : public BaseSkillAction, public PassiveSkillActionBase, public IRange {
public:
    // Stores the references, takes the level; the trigger chance is the row's at that level and
    // stays so (a level-up re-reads only the arguments).
    PassiveSkillAction(Battle& battle, Unit* unit, PassiveSkill* passiveSkill,
                       const table::PassiveSkillActionDefine* actionDefine, int32_t level);

    // ---- virtual operations, in slot order ----------------------------------------------------
    const table::TargetArgs& TargetArgsGetter() const override { return *TargetArgs; }
    int32_t LevelGetter() const override { return Level; }
    // Raises the skill-action-inited event.
    virtual void Init();
    // Hooks the action to its row's trigger time; nothing when the unit is already dead.
    virtual void Create();
    // Dead; takes back only the dead, wave-start and hero-move subscriptions.
    virtual void Destroy();
    // DoAction(false, none).
    virtual void DoAction();
    virtual void OnAttacked(Unit* source);
    virtual void OnNormalAttackLand(Unit* target, Fix64 damage);
    virtual void OnNormalAttackStart();
    virtual void OnKill(Unit* target);
    // The repeating tick of an OnUpdate action.
    virtual void OnUpdateAction();
    // A tick that repeats while a tower or hero stands (nothing in the battle starts it).
    virtual void OnIdldUpdateAction();
    // This action's synced fields; a kind with more writes these first.
    virtual void WriteSyncState(BattleStateWriter& writer) const;
    virtual uint64_t HashSyncState(uint64_t chain) const;
    virtual uint64_t DigestSyncState(uint64_t chain) const;
    template <class W>
    void WriteState(W& w) const;

    table::SkillAction SkillActionKind() const override;
    // The action of that id of this action's skill runs DoAction(true, optionTargets).
    bool RunPassiveAction(int32_t actionID, const std::vector<Unit*>* optionTargets) override;

    void SetLevel(int32_t level);
    void LevelUp(int32_t level) { SetLevel(level); }
    // The action itself: the dead test (skipped with ignoreDead), readiness, the chance, the
    // search (optionTarget may be none), one hub call per target, then the shared cooldown. The
    // hub's chained kinds call it with ignoreDead set and their target as the option list.
    void DoAction(bool ignoreDead, const std::vector<Unit*>* optionTarget);
    // The attack form: the search runs from the attacker over the attack's target alone.
    void DoAttackAction(Unit* attackCaster, Unit* attackTarget);
    void OnHeroMove(BattleGrid cell, bool& interruptMove);
    void OnWaveStartEvent(int32_t wave);
    // True without a draw at a chance of exactly 0; otherwise one draw.
    bool HitTriggerProbability();
    void TriggerPassiveSkill();
    void OnIdleUpdate(int32_t enterState);
    void OnIdleUpdateAction();
    void OnStunAction(int32_t enterState);

    Unit* unit = nullptr;
    const table::PassiveSkillActionDefine* ActionDefine = nullptr;
    PassiveSkill* passiveSkill = nullptr;
    Fix64 SkillTriggerProp;
    bool IsDead = false;
    TimerNodePtr idleUpdateTimeNode;
    // The row's own target arguments, shared with the row.
    const table::TargetArgs* TargetArgs = nullptr;

protected:
    // Whether a hook may run one more nested action of this skill (it logs when not); the
    // caller's NestedScope leaves it again.
    bool EnterNested();
    // The owner is a tower, hero or god tower (the families that stand).
    bool StandsIdle() const;

private:
    // Tokens of the subscriptions Destroy takes back.
    base::EventToken m_hostDead = 0;
    base::EventToken m_waveStart = 0;
    base::EventToken m_heroMove = 0;
    // The state hash's steps over the fields that stay while the id, level and chance stay.
    mutable std::shared_ptr<const PassiveActionHashRuns> m_hashRuns;
    // None at the owner's first hash (see SharedStateRuns).
    [[gnu::noinline]] const PassiveActionHashRuns* MakeHashRuns() const;
    mutable bool m_hashed = false;
};

struct PassiveSkillHashRuns;

class PassiveSkill final : public PassiveSkillBase {
public:
    // Nested runs of one skill's actions (one action reaching itself through the hub's chained
    // kinds, or two skills answering each other's hits) deeper than this are skipped and logged:
    // no real chain comes near it, and an endless one would exhaust the stack.
    static constexpr int32_t MaxNestedActions = 256;

    PassiveSkill();

    // The hero's features add and remove actions of a skill when it is made.
    friend class HeroFeature;

    // Stores the row and level, adds its actions in row order, then the passive-skill-inited
    // event. The unit's battle must be a Battle.
    void Init(UnitBattle& battle, Unit* unit, const table::PassiveSkillDefine* row, int32_t level) override;
    // Every action takes the new level (arguments only).
    void LevelUp(int32_t level) override;
    // Dead, then every action's Destroy in list order.
    void Destroy() override;
    STATE_WRITERS(override);

    // Makes the action of a row id by its kind and starts it; an id without a row is skipped and
    // logged (none). An id already present makes a second action.
    PassiveSkillAction* AddSkillAction(int32_t actionID, int32_t level);
    // Appends the action; a preview tower lists it only; a tower still being built creates it
    // after its build time.
    void AddAndInitSkillAction(std::unique_ptr<PassiveSkillAction> skillAction);
    // The action becomes dead and stays listed.
    void RemoveSkillAction(int32_t actionID);
    PassiveSkillAction* GetAction(int32_t actionID) const;
    // Starts the shared cooldown (nothing at cd 0 or while it runs).
    void Trigger();
    bool IsReady() const { return isReady; }
    // The actions in list order (the base list, as this skill's class).
    std::vector<PassiveSkillAction*> Actions() const;

    Battle* battle = nullptr;
    Fix64 cd;
    bool isReady = true;
    // Nested action runs now on the stack (never left above 0 between frames).
    int32_t nestedActions = 0;

private:
    // The state hash's steps over the fields that stay while the row, level and actions stay.
    mutable std::shared_ptr<const PassiveSkillHashRuns> hashRuns;
    // None at the owner's first hash (see SharedStateRuns).
    [[gnu::noinline]] const PassiveSkillHashRuns* MakeHashRuns() const;
    mutable bool m_hashed = false;
};

// The class of a passive action kind (twelve kinds have their own).
std::unique_ptr<PassiveSkillAction> NewPassiveSkillAction(Battle& battle, Unit* unit, PassiveSkill* passiveSkill,
                                                          const table::PassiveSkillActionDefine* actionDefine,
                                                          int32_t level);
