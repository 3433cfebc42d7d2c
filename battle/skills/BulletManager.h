#pragma once
// The side's live bullets: made by kind, stepped once per logic frame after the units (a bullet
// made during the step is stepped in the same frame, after the ones before it), removed at the end
// of the step in which they ended, drawn between frames by the view step.
//
//   Bullet* b = battle.BulletManager->CreateBullet(tower, monster, skill, 3001);
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/skills/Bullet.h"

class Battle;

class BulletManager final : public IBulletManager {
public:
    explicit BulletManager(Battle& battle) : battle(battle) {}

    // Looks up the row, makes the kind, lists it, schedules its lifetime end and logs "bullet
    // create". A missing row (KeyNotFoundError) or a type that is none of the eight kinds
    // (ArgumentError, named after the type) raises the battle's error; refused with a log line
    // (none) when there is no active skill to report to or a kind that aims at a unit has no target.
    Bullet* CreateBullet(Unit* host, Unit* target, ActiveSkillBase* skill, int32_t bulletID) override;
    void Update() override;
    bool RecordLastPos() override;
    void UpdateView(float t) override;
    void WriteSyncState(BattleStateWriter& writer) const override;

    // In creation order.
    std::vector<std::shared_ptr<Bullet>> Bullets;
    Battle& battle;
};
