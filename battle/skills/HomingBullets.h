#pragma once
// The bullets that act on one chosen unit at a time: EmptyBullet hits its target in its first step
// without flying; TraceBullet flies straight at its target's current hit position every frame
// until it reaches it; SpringBullet homes the same way and after each hit bounces to a further
// unit near the one it hit, up to BulletParam.JumpCount times, never to a unit twice. None of them
// checks that its target still lives: a dead target keeps its place and is hit there.
#include <cstdint>
#include <vector>

#include "battle/skills/Bullet.h"
#include "config/gen/TableRecords.h"

class EmptyBullet final : public Bullet {
public:
    using Bullet::Bullet;
    // Once: the report, then OnHit, then dead without Destroy (no destroyed event, no death effect).
    void Update() override;
    StateKind KindName() const override { return "EmptyBullet"_kind; }
};

class TraceBullet final : public Bullet {
public:
    using Bullet::Bullet;
    void Build() override;
    void Update() override;
    StateKind KindName() const override { return "TraceBullet"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    Fix64 spd;
    Fix64 time;
    // A bullet of speed 0 has reported its one hit.
    bool hit = false;
};

class SpringBullet final : public Bullet {
public:
    using Bullet::Bullet;
    void Build() override;
    void Update() override;
    StateKind KindName() const override { return "SpringBullet"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    // The end of one leg at the current target: the report, then a bounce or the end.
    void Hit(FixVector3 targetPos);

    Fix64 spd;
    Fix64 time;
    // Units hit or aimed at, in order.
    std::vector<Unit*> targets;
    int32_t jumpCount = 0;
    std::shared_ptr<const table::TargetArgs> targetArgs;
};
