#pragma once
// The target searches of skills and actions. Every search of battle/skills goes through these two
// calls, so the rules of target finding live in one place for this library.
#include <cstdint>
#include <vector>

#include "base/FixVector2.h"

class Battle;
class Unit;
namespace table {
struct TargetArgs;
}

class TargetSearch {
public:
    // The units targetArgs reach at level from source (may be none), around firePos or the centre
    // the arguments name; optionTargets may be none. R1 grows with the source's range buff when
    // addRangeBuff is set. Draws (when a rule draws) come straight from the battle's generator.
    static std::vector<Unit*> FindTarget(Battle& battle, Unit* source, const table::TargetArgs& targetArgs,
                                         int32_t level, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                                         FixVector2 firePos);
    // The same into `targets` (emptied first), whose buffer the next search reuses.
    static void FindTargetInto(std::vector<Unit*>& targets, Battle& battle, Unit* source,
                               const table::TargetArgs& targetArgs, int32_t level,
                               const std::vector<Unit*>* optionTargets, bool addRangeBuff, FixVector2 firePos);
    // Whether the current targets may stand without a new search.
    static bool CheckTarget(Battle& battle, Unit* source, const table::TargetArgs& targetArgs, int32_t level,
                            const std::vector<Unit*>* current, bool addRangeBuff);
};
