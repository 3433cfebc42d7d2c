#pragma once
// The push of a knockback buff: while its buff lives it moves the carrying monster backwards
// along the monster's own road, one step per logic frame, from corner to corner, at the speed of
// all the monster's knockback buffs together. It moves the logical position directly; the
// monster's walk is not told.
//
// Random draws, in order, for a monster of road kind 3 at every new target: the road offset, then
// x, then y.
#include <cstdint>
#include <vector>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "battle/skills/BuffAction.h"

class IBattleMap;
class MonsterProperty;

class KnockbackBuff final : public BuffAction {
public:
    // Push speed in map units per second (the buff's strengthened value).
    void InitArgs(Fix64 value) { knockbackValue = value; }
    // Adds the speed, chooses the road and the first target and takes the first step at once.
    void Create() override;
    void Destroy() override;
    STATE_WRITERS(override);

    void SetNewTarget();
    // One step, the next one scheduled first; stops once the buff or the monster is dead.
    void Knockback();
    // True when the target was reached in this step.
    bool MoveToTarget(FixVector2 target);
    FixVector2 GetRandomPos(int32_t index);

    Fix64 knockbackValue;
    Monster* monster = nullptr;
    MonsterProperty* Prop = nullptr;
    IBattleMap* way = nullptr;
    // None when the monster has no road.
    const std::vector<FixVector2>* wayPoint = nullptr;
    const std::vector<FixVector2>* allWayPoint = nullptr;
    FixVector2 targetPos;
};
