#pragma once
// The actions of skills. BaseSkillAction is the common part of every action, active or passive:
// its level, battle and four per-level arguments. ActiveSkillAction is one action of an active
// skill: hooked by its trigger time to an event of its skill, gated by its own chance, searching
// its own targets and handing each to the hub's Actions::DoSkillAction, which does what the row's
// kind says.
//
//   skill.AddSkillAction(id, level);   // NewActiveSkillAction(kind), then Init subscribes it
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "config/gen/TableEnums.h"

class ActiveSkill;
class ActiveSkillAction;
class Battle;
class Bullet;
class Unit;
namespace table {
struct ActiveSkillActionDefine;
struct TargetArgs;
}  // namespace table

class BaseSkillAction {
public:
    virtual ~BaseSkillAction() = default;
    // The kind the hub carries out, read from the action's row.
    virtual table::SkillAction SkillActionKind() const = 0;
    // The active form of the action, none for a passive one.
    virtual ActiveSkillAction* Active() { return nullptr; }

    // Level, then the four arguments at it from the row's columns (an empty column gives 0).
    void TakeLevel(int32_t level, const std::vector<Fix64>& args1, const std::vector<Fix64>& args2,
                   const std::vector<Fix64>& args3, const std::vector<Fix64>& args4);

    // A passive action's chained run (the hub's Delay and DoAction kinds): the action of that row
    // id of the same passive skill runs its DoAction with its dead flag ignored and these option
    // targets (none: no option list). False when the skill has no action of that id. The passive
    // action class answers it; the plain answer finds none.
    virtual bool RunPassiveAction(int32_t actionID, const std::vector<Unit*>* optionTargets) {
        (void)actionID;
        (void)optionTargets;
        return false;
    }

    int32_t Level = 0;
    Battle* battle = nullptr;
    std::array<Fix64, 4> ActionArgs{};
};

class ActiveSkillAction : public BaseSkillAction {
public:
    // ---- virtual operations, in slot order ----------------------------------------------------
    // Stores the references, takes the level and subscribes by the row's trigger time; then the
    // skill-action-inited event.
    virtual void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill,
                      const table::ActiveSkillActionDefine* actionDefine, int32_t level);
    // Runs the action on the skill's targets unless it is dead.
    virtual void DoAction();
    // Runs the action on the units a bullet hit unless it is dead.
    virtual void OnBulletHit(::Bullet* bullet, const std::vector<Unit*>& optionTargetList, int32_t bulletJumpCount);
    virtual void Destroy() {}

    table::SkillAction SkillActionKind() const override;
    ActiveSkillAction* Active() override { return this; }

    void SetLevel(int32_t level);
    void LevelUp(int32_t level) { SetLevel(level); }
    // Runs the action on the skill's targets, dead or not (the argument is not read).
    void DoAction(bool ignoreDead);
    // The chance, the search and one hub call per living target (or one without a target).
    void InnerDoAction(const std::vector<Unit*>& optionTargetList);
    // The tick of an OnUpdate action: it runs, then schedules itself after UpdateInterval, until
    // the unit or the action is dead.
    void OnUpdateAction();
    // The action's synced fields; a class with more of them writes these first.
    virtual void WriteSyncState(BattleStateWriter& writer) const;
    virtual uint64_t HashSyncState(uint64_t chain) const;
    virtual uint64_t DigestSyncState(uint64_t chain) const;
    template <class W>
    void WriteState(W& w) const;

    const table::ActiveSkillActionDefine* ActionDefine = nullptr;
    ActiveSkill* activeSkill = nullptr;
    Unit* unit = nullptr;
    bool IsDead = false;
    int32_t BulletJumpCount = 0;
    // The bullet whose hit ran the action last; held, so that a later action may still reach it.
    std::shared_ptr<::Bullet> Bullet;
};

// The class of an action kind: OdinStormAnger, OdinGungnir, SmallMonkey (StrikeActions.h),
// CarShootGoblin, SandBugSpawnMonster (SummonActions.h), PosionEarth, UfoEscape, ForbidTower,
// Riding (SelfWiredActions.h), MasterRay (MasterRay.h) and FrogJump (FrogJump.h) have classes of
// their own; every other kind is a plain ActiveSkillAction.
std::unique_ptr<ActiveSkillAction> NewActiveSkillAction(table::SkillAction kind);
