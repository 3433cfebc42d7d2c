#pragma once
// Three active-action kinds of hero skills. OdinGungnir and SmallMonkey turn one cast into a short
// series of strikes, each strike searching again at the skill's fire position and dealing its
// damage a fixed delay later (a target that is not a monster is killed outright). OdinStormAnger
// only shows a storm and plays a looping sound while its skill lasts.
//
// A series runs on the battle's timer wheel: its state is the action's nowCount, so a cast while a
// series still runs resets it and every pending strike counts down the same field. Effect
// rotations and offsets come from the view's own random numbers, never the battle's.
#include <cstdint>
#include <vector>

#include "base/Fix64.h"
#include "battle/skills/SkillAction.h"
#include "config/gen/TableEnums.h"

class EffectObject;
class FxSound;

class OdinGungnir final : public ActiveSkillAction {
public:
    // Between the strikes of a series: raw 1228 (0.2998046875 s).
    static constexpr int64_t StrikeIntervalRaw = 1228;
    // Damage delay: raw 1024 with the hero's initial skin, raw 2300 with another.
    static constexpr int64_t InitialSkinDelayRaw = 1024;
    static constexpr int64_t OtherSkinDelayRaw = 2300;

    // Base Init; the series on the skill's action start; the numbers copied once.
    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void DoSkillAction();
    void DoOneSkillAction();
    // The delay of a strike's damage, by the battle's hero's skin.
    Fix64 DamageDelay() const;
    STATE_WRITERS(override);

    Fix64 damage;
    table::DamageType damageType = table::DamageType::None;
    int32_t count = 0;
    int32_t nowCount = 0;
};

class SmallMonkey final : public ActiveSkillAction {
public:
    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void DoSkillAction();
    // A series ends after 5 strikes, or after 4 strikes in a row without a target.
    void DoOneSkillAction();
    STATE_WRITERS(override);

    table::DamageType damageType = table::DamageType::None;
    int32_t count = 5;
    int32_t nowCount = 0;
    Fix64 stayTime;
};

class OdinStormAnger final : public ActiveSkillAction {
public:
    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void OnSkillStart();
    void OnSkillEnd();

    EffectObject* stormEffect = nullptr;
    EffectObject* fxEffect = nullptr;
    FxSound* audioSouce = nullptr;
};

// The damage of one strike when its delay has passed: a monster takes the hub's damage, any other
// unit is killed.
void StrikeDamage(Battle& battle, Unit* source, const std::vector<Unit*>& targets, Fix64 damage,
                  table::DamageType damageType);
