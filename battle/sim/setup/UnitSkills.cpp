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
// the targets themselves are units of the battle's lists.
void ActiveSkillBase::WriteSyncState(BattleStateWriter& w) const {
    w.Int("id", ActiveSkillDefine ? ActiveSkillDefine->id : 0);
    w.Int("Level", Level);
    w.Bool("Islocked", Islocked);
    w.Fix("CD", CD);
    w.Int("SkillRandomRate", SkillRandomRate);
    w.Int("BulletId", BulletId);
    w.Int("SkillTriggerType", static_cast<int32_t>(SkillTriggerType));
    w.Vec("FirePos"_kind, FirePos);
    w.Int("Targets", static_cast<int64_t>(Targets.size()));
}

void PassiveSkillBase::WriteSyncState(BattleStateWriter& w) const {
    w.Int("id", passiveSkillDefine ? passiveSkillDefine->id : 0);
    w.Int("Level", Level);
    w.Bool("Islocked", Islocked);
    w.Bool("IsDead", IsDead);
    w.BeginList("Actions"_kind, PassiveSkillActions.size());
    for (size_t i = 0; i < PassiveSkillActions.size(); ++i)
        w.IntAt(i, PassiveSkillActions[i] ? PassiveSkillActions[i]->ActionID : 0);
    w.End();
}
