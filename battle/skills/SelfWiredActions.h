#pragma once
// Four kinds of active skill action that do nothing in the hub's dispatch: each class hangs its own
// handlers on its skill's events when it is initialised (the base subscription by trigger time
// still runs and reaches the hub, where the kind does nothing).
//
//   UfoEscape    skill start: off the field for a drawn number of seconds, back with cooldowns reset
//   Riding       action start: upgrade material, OutOfHand, buff 1010305; released 36 frames after a
//                bullet of the skill ends
//   PosionEarth  action start: a pattern of cells near the unit polluted for a time (no building)
//   ForbidTower  skill start: the targeted tower's build icon forbidden from second 1 to second A1
//
// None of their timer callbacks is cancelled when the skill, the unit or the side changes.
#include <any>
#include <cstdint>
#include <vector>

#include "battle/skills/SkillAction.h"

class EffectObject;
class MapGridInfo;

class UfoEscape final : public ActiveSkillAction {
public:
    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    // One draw of the battle's random source; the unit leaves the monster list and comes back at
    // its end (its place in the update order changes).
    void OnSkillStart();
};

class Riding final : public ActiveSkillAction {
public:
    static constexpr int32_t BuffID = 1010305;
    // Raw 10000: 2.44140625 s, 36 logic frames.
    static constexpr int64_t ReleaseRaw = 10000;

    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void OnActionStart();
    // Each destroyed bullet schedules a release; the first to fire ends the effect.
    void OnBulletDestroyed();
};

class PosionEarth final : public ActiveSkillAction {
public:
    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    // Pollutes the cells of the grids row's (dx, dy) pairs around the unit's cell (cells off the
    // map skipped, a trailing odd element ignored) until A2 seconds later.
    void OnActionStart();
};

class ForbidTower final : public ActiveSkillAction {
public:
    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void OnSkillStart();
    void OnSkillEnd() {}
    // objects[0]: 1 forbids the icons of the skill's first target's row, 0 releases every icon.
    void ForbidCtrlTower(const std::vector<std::any>& objects);
};
