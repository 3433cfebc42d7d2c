#include "battle/sim/setup/UnitSkills.h"

#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/UnitBattle.h"
#include "config/gen/TableRecords.h"

void ActiveSkillBase::Init(UnitBattle& battle, Unit* owner, const table::ActiveSkillDefine* row, int32_t level) {
    unit = owner;
    ActiveSkillDefine = row;
    if (row) TargetArgs = row->TargetArgs;
    Level = level;
    battle.BattleEvent().DispatchActiveSkillInit(this);
}

void PassiveSkillBase::Init(UnitBattle& battle, Unit* owner, const table::PassiveSkillDefine* row, int32_t level) {
    unit = owner;
    passiveSkillDefine = row;
    Level = level;
    battle.BattleEvent().DispatchPassiveSkillInit(this);
}

// Left out: the row (its id stands for it) and the owner; of the targets only their number, since
// the targets themselves are units of the battle's lists. The battle's active skill (ActiveSkill)
// hashes these fields through steps made from the same fields in the same order: a change here is
// a change there.
template <class W>
void ActiveSkillBase::WriteState(W& w) const {
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Int("id", ActiveSkillDefine ? ActiveSkillDefine->id : 0);
        f.Int("Level", Level);
        f.Bool("Islocked", Islocked);
        f.Fix("CD", CD);
        f.Int("SkillRandomRate", SkillRandomRate);
        f.Int("BulletId", BulletId);
        f.Int("SkillTriggerType", static_cast<int32_t>(SkillTriggerType));
        f.Vec("FirePos"_kind, FirePos);
        f.Int("Targets", static_cast<int64_t>(Targets.size()));
    });
}
STATE_WRITERS_OF(ActiveSkillBase);

// The battle's passive skill (PassiveSkill) hashes these fields through steps made from the same
// fields in the same order: a change here is a change there.
template <class W>
void PassiveSkillBase::WriteState(W& w) const {
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Int("id", passiveSkillDefine ? passiveSkillDefine->id : 0);
        f.Int("Level", Level);
        f.Bool("Islocked", Islocked);
        f.Bool("IsDead", IsDead);
        f.BeginList("Actions"_kind, PassiveSkillActions.size());
        for (size_t i = 0; i < PassiveSkillActions.size(); ++i)
            f.IntAt(i, PassiveSkillActions[i] ? PassiveSkillActions[i]->ActionID : 0);
        f.End();
    });
}
STATE_WRITERS_OF(PassiveSkillBase);
