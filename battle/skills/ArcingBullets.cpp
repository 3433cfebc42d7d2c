#include "battle/skills/ArcingBullets.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Unit.h"
#include "config/gen/TableRecords.h"

namespace {

// The time share past which a homing arc starts homing: 0.7998046875.
constexpr Fix64 kTurnShare = Fix64::FromRaw(3276);

Fix64 Twice(Fix64 x) { return Fix64::FromRaw(Fix64::Mul(x.RawValue(), 2)); }
// The raw value halved, truncating toward zero.
Fix64 HalfRaw(Fix64 x) { return Fix64::FromRaw(x.RawValue() / 2); }

}  // namespace

FixVector3 ParabolaBullet::At(Fix64 t) const {
    return FixVector3(origPos.x + t * spd.x, (origPos.y + t * spd.y) + HalfRaw((g * t) * t), origPos.z + t * spd.z);
}

void ParabolaBullet::WriteSyncState(BattleStateWriter& w) const {
    Bullet::WriteSyncState(w);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Vec("targetPos"_kind, targetPos);
        f.Vec("origPos"_kind, origPos);
        f.Fix("g", g);
        f.Fix("t1", t1);
        f.Fix("t0", t0);
        f.Vec("spd"_kind, spd);
        f.Fix("time", time);
    });
}

// A t1 of 0 (the target's hit point at the start, or speed 0) divides as the battle's numbers do:
// a quotient of raw 0.

// ---- PointParabolaBullet -----------------------------------------------------------------------------

void PointParabolaBullet::Build() {
    const table::BulletParam& p = bulletDefine->BulletParam;
    targetPos = HitPos(*target);
    angle = p.Angle;
    t1 = Fix64::Sqrt(FixVector3::SqrMagnitude(targetPos - pos)) / p.Speed;
    t0 = Fix64::Zero;
    origPos = host->Prop->AttackPos();
    Pos(origPos);
    spd.x = (targetPos.x - origPos.x) / t1;
    spd.z = (targetPos.z - origPos.z) / t1;
    spd.y = p.Speed * Fix64::Tan(angle * BattleDefine::Deg2Rad);
    g = ((Twice((targetPos.y - origPos.y) - spd.y * t1)) / t1) / t1;
    SpawnFlightModel();
    time = Fix64::Zero;
}

void PointParabolaBullet::Update() {
    if (isDead) return;
    t0 = t0 + BattleDefine::FrameLen;
    Pos(At(t0));
    Face(pos);
    time = time + BattleDefine::FrameLen;
    Reveal(time);
    if (t0 >= t1) {
        OnHit(targetPos);
        ReportOne(target, 0);
        Destroy();
        LogFile("PointParabolaBullet hit");
    }
}

void PointParabolaBullet::WriteSyncState(BattleStateWriter& w) const {
    ParabolaBullet::WriteSyncState(w);
    w.Fix("angle", angle);
}

// ---- TraceParabolaBullet -----------------------------------------------------------------------------

void TraceParabolaBullet::Build() {
    const table::BulletParam& p = bulletDefine->BulletParam;
    factor = Fix64::Zero;
    factorLen = Fix64::Zero;
    targetPos = HitPos(*target);
    g = -p.Angle;
    speed = p.Speed;
    t1 = Fix64::Sqrt(FixVector3::SqrMagnitude(targetPos - pos)) / p.Speed;
    t0 = Fix64::Zero;
    origPos = host->Prop->AttackPos();
    spd.x = (targetPos.x - pos.x) / t1;
    spd.z = (targetPos.z - pos.z) / t1;
    spd.y = ((targetPos.y - pos.y) - ((g * t1) * t1) / Fix64(2)) / t1;
    SpawnFlightModel();
    time = Fix64::Zero;
}

void TraceParabolaBullet::Update() {
    if (isDead) return;
    if (!isTurn) {
        Pos(At(t0));
        const Fix64 vy = spd.y + g * t0;
        if (vy * spd.y < Fix64::Zero || t0 / t1 > kTurnShare) {
            isTurn = true;
            factor = Fix64::Zero;
            factorLen = (1 / t1) - t0;
        }
    } else {
        const FixVector3 fp = HitPos(*target);
        const HomingStep s = Homing(pos, fp, speed);
        if (s.arrives) {
            // Ends where it is: the position is not moved onto the target.
            OnHit(fp);
            ReportOne(target, 0);
            Destroy();
            LogFile("PointParabolaBullet hit");
        } else {
            const FixVector3 q = pos + s.step;
            Pos(q);
            const FixVector3 arc = At(t0);
            // A factorLen of 0 or less keeps factor at 0: the bullet follows its parabola while
            // its arrival is tested against the target, and flies on until its lifetime ends when
            // the target has left the arc (deliberate: battle results depend on it).
            factor = BattleFunc::Clamp(factor + factorLen * BattleDefine::FrameLen, Fix64::Zero, Fix64::One);
            Pos(FixVector3::Lerp(arc, q, factor));
        }
    }
    if (!isDead) {
        Face(pos);
        time = time + BattleDefine::FrameLen;
        Reveal(time);
    }
    t0 = t0 + BattleDefine::FrameLen;
}

void TraceParabolaBullet::WriteSyncState(BattleStateWriter& w) const {
    ParabolaBullet::WriteSyncState(w);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Fix("speed", speed);
        f.Bool("isTurn", isTurn);
        f.Fix("factor", factor);
        f.Fix("factorLen", factorLen);
    });
}
