#include "battle/sim/setup/UnitSkills.h"

#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/setup/UnitBattle.h"

void ActiveSkillBase::Init(UnitBattle& battle, Unit* owner, const table::ActiveSkillDefine* row, int32_t level) {
    unit = owner;
    ActiveSkillDefine = row;
    Level = level;
    battle.BattleEvent().DispatchActiveSkillInit(this);
}

void PassiveSkillBase::Init(UnitBattle& battle, Unit* owner, const table::PassiveSkillDefine* row, int32_t level) {
    unit = owner;
    passiveSkillDefine = row;
    Level = level;
    battle.BattleEvent().DispatchPassiveSkillInit(this);
}
