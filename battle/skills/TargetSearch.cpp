/*
 * Forwards each search to BattleFunc with the battle narrowed to its Units(). It adds no check,
 * default or state of its own, so null option lists and empty results pass through as they are.
 */
#include "battle/skills/TargetSearch.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"

std::vector<Unit*> TargetSearch::FindTarget(Battle& battle, Unit* source, const table::TargetArgs& targetArgs,
                                            int32_t level, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                                            FixVector2 firePos) {
    return BattleFunc::FindTarget(battle.Units(), source, targetArgs, level, optionTargets, addRangeBuff, firePos);
}

// The caller's vector goes straight through, with no list built in between.
void TargetSearch::FindTargetInto(std::vector<Unit*>& targets, Battle& battle, Unit* source,
                                  const table::TargetArgs& targetArgs, int32_t level,
                                  const std::vector<Unit*>* optionTargets, bool addRangeBuff, FixVector2 firePos) {
    BattleFunc::FindTargetInto(targets, battle.Units(), source, targetArgs, level, optionTargets, addRangeBuff,
                               firePos);
}

// Takes no firePos, unlike the searches, so a moved fire position can't be passed in here.
bool TargetSearch::CheckTarget(Battle& battle, Unit* source, const table::TargetArgs& targetArgs, int32_t level,
                               const std::vector<Unit*>* current, bool addRangeBuff) {
    return BattleFunc::CheckTarget(battle.Units(), source, targetArgs, level, current, addRangeBuff);
}
