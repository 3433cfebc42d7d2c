#pragma once
// The monster's leap forward along the road to the farthest road cell within its jump distance,
// covering the distance in about one second of battle time (the speed is the distance itself)
// while it cannot be controlled, then walking on from there.
#include <cstdint>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "battle/skills/SkillAction.h"

class FrogJump final : public ActiveSkillAction {
public:
    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void TakeOff();
    // One step of the flight, once per logic frame on the battle's timer wheel.
    void Jump();
    void Land();
    STATE_WRITERS(override);

    Fix64 jumpSpd;
    // Kept from jump to jump.
    FixVector2 targetPos;
    FixVector2 jumpDir;
    // The squared jump distance, read once.
    Fix64 sqrDistance;
};
