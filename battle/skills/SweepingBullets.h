#pragma once
// The bullets that pass through units: in every step they search the area around their own
// position and report each unit found there once. LinearBullet flies in a straight line for a
// fixed distance (toward its target, or without one in the host's facing direction) and ends on
// the ground at the end of it. TracePathBullet aims at no unit and flies backwards along the first
// road, corner to corner toward the road's start, until it gets there or has flown its distance.
#include <vector>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "battle/skills/Bullet.h"
#include "config/gen/TableRecords.h"

class IBattleMap;

class SweepingBullet : public Bullet {
public:
    using Bullet::Bullet;
    void WriteSyncState(BattleStateWriter& writer) const override;

    std::shared_ptr<const table::TargetArgs> targetArgs;
    // Units already reported, in report order; never reported again.
    std::vector<Unit*> targets;
    Fix64 spd;
    FixVector3 targetPos;
    Fix64 time;

protected:
    // The search at the current position: the new units in one report, then one OnHit each.
    void Sweep();
};

class LinearBullet final : public SweepingBullet {
public:
    using SweepingBullet::SweepingBullet;
    void Build() override;
    void Update() override;
    StateKind KindName() const override { return "LinearBullet"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    FixVector3 flyDir;
};

class TracePathBullet final : public SweepingBullet {
public:
    using SweepingBullet::SweepingBullet;
    void Build() override;
    void Update() override;
    // Plays the model's death clip, when it has one, before the model goes back.
    void Destroy() override;
    StateKind KindName() const override { return "TracePathBullet"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    void SetNewTarget();
    // True when the corner was reached in this step (no distance counts then).
    bool MoveToTarget();

    IBattleMap* way = nullptr;
    const std::vector<FixVector2>* wayPoint = nullptr;
    Fix64 maxFlyDist = Fix64(5000);
    Fix64 nowFlyDist;
    // Distance since the last trail piece.
    Fix64 flyDist;
};
