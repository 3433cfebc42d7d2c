#pragma once
// Two active-action kinds of monster skills that summon monsters along the road; every summon is
// spawned through the hub with the caster as host, so it goes before the caster in the monster
// list.
//
//   SandBugSpawnMonster  skill start: one monster from every road cell the burrowing caster passed
//                        under ground, each after its own delay (all drawn at the cast, in road order)
//   CarShootGoblin       action start: a volley of bullets at drawn points around a road cell ahead
//                        of (or behind) the caster; a monster where each bullet of the latest
//                        volley lands
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/BattleGrid.h"
#include "battle/skills/SkillAction.h"

class SandBugSpawnMonster final : public ActiveSkillAction {
public:
    // Delays are drawn from raw 0 up to raw 6144 (1.5 s).
    static constexpr int64_t MaxDelayRaw = 6144;

    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void OnSkillStart();
    // The monster of A1 (read now) at the cell, placed by its road kind.
    void SpawnAt(BattleGrid cell);
};

class CarShootGoblin final : public ActiveSkillAction {
public:
    // Each target point is drawn x then z from raw -1900 up to raw 1900 around the road cell.
    static constexpr int64_t SpreadRaw = 1900;

    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void Volley();
    void OnLanding(::Bullet* bullet, const std::vector<Unit*>& targets);
    STATE_WRITERS(override);

    // The bullets of the latest volley (none before the first); hits of other bullets spawn nothing.
    std::optional<std::vector<std::shared_ptr<::Bullet>>> bulletIDList;
    int32_t monsterID = 0;
    int32_t grid = 0;
    int32_t bulletID = 0;
};
