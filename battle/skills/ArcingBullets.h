#pragma once
// The bullets that fly on a parabola computed once when they are fired. PointParabolaBullet lobs
// at the point where its target was, with the row's launch angle, and lands there after a fixed
// flight time whatever the target did since. TraceParabolaBullet starts on a parabola aimed at its
// target's position and, past the top of the arc or late in the flight, blends into homing on the
// target's current position. Both count their flight time t0 in logic frames; every product and
// quotient is a truncating Fix64 operation in the order written.
//
// The parabola at flight time t: x = orig.x + t * spd.x, y = (orig.y + t * spd.y) + ((g * t) * t)
// halved (the raw value divided by 2), z = orig.z + t * spd.z.
#include "base/Fix64.h"
#include "base/FixVector3.h"
#include "battle/skills/Bullet.h"

class ParabolaBullet : public Bullet {
public:
    using Bullet::Bullet;
    void WriteSyncState(BattleStateWriter& writer) const override;

    FixVector3 targetPos;
    FixVector3 origPos;
    Fix64 g;
    // Flight time to the target and so far.
    Fix64 t1;
    Fix64 t0;
    FixVector3 spd;
    Fix64 time;

protected:
    FixVector3 At(Fix64 t) const;
};

class PointParabolaBullet final : public ParabolaBullet {
public:
    using ParabolaBullet::ParabolaBullet;
    void Build() override;
    // Lands in the step whose flight time reaches t1, at the point fixed when it was fired.
    void Update() override;
    StateKind KindName() const override { return "PointParabolaBullet"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    Fix64 angle;
};

class TraceParabolaBullet final : public ParabolaBullet {
public:
    using ParabolaBullet::ParabolaBullet;
    void Build() override;
    void Update() override;
    StateKind KindName() const override { return "TraceParabolaBullet"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    Fix64 speed;
    // Homing has begun (decided at the end of an arc step, acting from the next one).
    bool isTurn = false;
    // The share of the homing position, 0 to 1, and its growth per second.
    Fix64 factor;
    Fix64 factorLen;
};
