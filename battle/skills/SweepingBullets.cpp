/*
 * Moves two kinds of bullet by spd * FrameLen per step and searches around them after the move.
 * Build sets the search arguments, the speed and the first targetPos; Update then moves, decides
 * whether the flight is over and calls Sweep, which adds new units to the shared targets list. The
 * two differ in their last step: LinearBullet still sweeps after Destroy, while TracePathBullet
 * returns without sweeping.
 */
#include "battle/skills/SweepingBullets.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/ActiveSkill.h"

namespace {

// A path bullet turns toward its next corner over this many seconds (view only).
constexpr float kTurnSeconds = 0.4f;

}  // namespace

// ---- the sweep ---------------------------------------------------------------------------------------

void SweepingBullet::Sweep() {
    // The search uses x and z only, so the bullet's height plays no part. Unknown leaves out what
    // is already in targets.
    const std::vector<Unit*> found = Unknown(Search(*targetArgs, target, FixVector2(pos.x, pos.z)), targets);
    if (found.empty()) return;
    // Recorded before the report goes out, so anything the report sets off already finds these
    // units in the list.
    targets.insert(targets.end(), found.begin(), found.end());
    Report(found, 0);
    // FirePos ends at the last unit's position, after the report.
    for (Unit* unit : found) OnHit(unit->Prop->Pos());
}

void SweepingBullet::WriteSyncState(BattleStateWriter& w) const {
    Bullet::WriteSyncState(w);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Fix("spd", spd);
        f.Vec("targetPos"_kind, targetPos);
        f.Fix("time", time);
    });
    WriteUnits(w, "targets"_kind, targets);
}

// ---- LinearBullet ------------------------------------------------------------------------------------

void LinearBullet::Build() {
    // The target's position is read only here: a target that walks away later is not followed.
    targetArgs = BounceArgs(table::TargetType::None);
    spd = bulletDefine->BulletParam.Speed;
    Fix64 distance = bulletDefine->BulletParam.FlyDist;
    FixVector3 aim;
    if (target) {
        const FixVector3 t = target->Prop->Pos();
        aim = FixVector3(t.x, pos.y, t.z);
    } else {
        // The host's own distance replaces the table's only in a flight without a target, and only
        // when it is above zero.
        if (host->Prop->FlyDist > Fix64::Zero) distance = host->Prop->FlyDist;
        const FixVector3 h = host->Prop->Pos();
        switch (host->Prop->dir) {
            case Dir::Right: aim = FixVector3(h.x + Fix64::One, pos.y, h.z); break;
            case Dir::Up: aim = FixVector3(h.x, pos.y, h.z + Fix64::One); break;
            case Dir::Left: aim = FixVector3(h.x - Fix64::One, pos.y, h.z); break;
            case Dir::Down: aim = FixVector3(h.x, pos.y, h.z - Fix64::One); break;
            case Dir::Invalid: aim = FixVector3(activeSkill->FirePos.x, pos.y, activeSkill->FirePos.y); break;
            // Any other facing leaves the aim at the zero point.
            default: break;
        }
    }
    // The distance is measured along this first direction, before the end point is lowered to the
    // ground. From (0, 2, 0) toward x 3, z 4 with distance 10, the direction is (0.6, 0, 0.8) and
    // the end point (6, 0, 8), so the sloping flight is slightly longer than 10.
    flyDir = (aim - pos).GetNormalized();
    targetPos = pos + flyDir * distance;
    targetPos.y = Fix64::Zero;
    // The final direction runs down to the end point on the ground.
    flyDir = (targetPos - pos).GetNormalized();
    SpawnFlightModel();
    time = Fix64::Zero;
    Face(targetPos);
}

void LinearBullet::Update() {
    if (isDead) return;
    const FixVector3 step = (flyDir * spd) * BattleDefine::FrameLen;
    const Fix64 dist2 = FixVector3::SqrMagnitude(targetPos - pos);
    // Compares squares, which needs no root. A step that would reach or pass the end lands exactly
    // on it: with a step of 0.5 and 0.4 left, 0.25 < 0.16 fails and the flight ends.
    if (FixVector3::SqrMagnitude(step) < dist2) {
        Pos(pos + step);
        time = time + BattleDefine::FrameLen;
        Reveal(time);
        Face(pos);
    } else {
        Pos(targetPos);
        Destroy();
        LogFile("traceBullet hit");
    }
    // Also in the step that ended it, after the destroyed event.
    Sweep();
}

void LinearBullet::WriteSyncState(BattleStateWriter& w) const {
    SweepingBullet::WriteSyncState(w);
    w.Fields([&](auto& f) __attribute__((always_inline)) { f.Vec("flyDir"_kind, flyDir); });
}

// ---- TracePathBullet ---------------------------------------------------------------------------------

void TracePathBullet::Build() {
    spd = bulletDefine->BulletParam.Speed;
    // The map and its corner list must be set before SetNewTarget, which reads both. They are
    // borrowed pointers, so the map has to outlive the bullet.
    way = battle->Map.get();
    wayPoint = way->WayPoints(0, 0, false);
    SetNewTarget();
    targetArgs = CircleArgs();
    // A distance of zero or less in the table keeps the member's default of 5000.
    if (bulletDefine->BulletParam.FlyDist > Fix64::Zero) maxFlyDist = bulletDefine->BulletParam.FlyDist;
    SpawnFlightModel();
    time = Fix64::Zero;
    flyDist = Fix64::Zero;
}

void TracePathBullet::SetNewTarget() {
    // A map without corners gives nothing to fly to: the target stays where it was.
    if (!wayPoint || wayPoint->empty()) return;
    const auto last = static_cast<int32_t>(wayPoint->size()) - 1;
    // The clamp keeps the index inside the list: with 4 corners, -1 would become 0 and 4 would
    // become 3.
    const int32_t i = BattleFunc::Clamp(way->GetPrevCorner(FixVector2(pos.x, pos.z), *wayPoint), 0, last);
    const FixVector2 corner = (*wayPoint)[static_cast<size_t>(i)];
    targetPos = FixVector3(corner.x, Fix64::Zero, corner.y);
}

bool TracePathBullet::MoveToTarget() {
    const FixVector3 d = targetPos - pos;
    const FixVector3 n = d.GetNormalized();
    const Fix64 dist2 = FixVector3::SqrMagnitude(d);
    const Fix64 len = spd * BattleDefine::FrameLen;
    const FixVector3 step = n * len;
    // Also true when the bullet already stands on the corner, as both sides are then zero. What is
    // left of the step is dropped; the next leg starts from the corner in the next step.
    if (FixVector3::SqrMagnitude(step) >= dist2) {
        Pos(targetPos);
        return true;
    }
    Pos(pos + step);
    nowFlyDist = nowFlyDist + len;
    Face(targetPos, kTurnSeconds);
    flyDist = flyDist + FixVector3::Magnitude(step);
    // The remainder is carried over: 0.9 plus a step of 0.3 gives 1.2, which leaves one piece and
    // 0.2 for the next.
    if (flyDist > Fix64::One) {
        flyDist = flyDist - Fix64::One;
        // One trail piece at most per step, left to its pool.
        if (const std::string* trail = ModelName(1)) Fx().SpawnEffect("Effect", *trail, pos);
    }
    return false;
}

void TracePathBullet::Update() {
    if (isDead) return;
    const bool arrived = MoveToTarget();
    // Checked before the corner, so a spent distance ends the flight first.
    if (nowFlyDist >= maxFlyDist) {
        Destroy();
        return;
    }
    if (arrived) {
        // Index 0 is the road's first cell: no corner is left to fly to. At any other corner the
        // next one is chosen and the sweep still runs.
        if (way->InPathIndex(FixVector2(targetPos.x, targetPos.z)) == 0) {
            Destroy();
            return;
        }
        SetNewTarget();
    }
    Sweep();
}

void TracePathBullet::Destroy() {
    if (isDead) return;
    // Set before the event goes out, so a handler that calls Destroy again returns at once.
    isDead = true;
    activeSkill->DispatchBulletDestroyed(this);
    if (bulletTr) {
        const float length = bulletTr->PlayDeath();
        // A negative length means no clip to wait for, and the model goes back right away.
        if (length >= 0.0f) {
            // Only the model waits for its clip; nothing of the battle changes then.
            EffectObject* model = bulletTr;
            std::shared_ptr<IBattleFx> fx = battle->Fx;
            // Captures the view and the model, not this, so the bullet may be gone when the timer
            // fires. Clearing bulletTr then leaves the model to the timer alone.
            battle->BattleTimer->TimeOut(Fix64(length), [fx, model] { fx->DespawnEffectObject("Effect", model); });
            bulletTr = nullptr;
        } else {
            ReturnFlightModel();
        }
    }
    ShowDeathEffect();
}

// The map and corner pointers are not written; targetPos, written by the base, carries the current
// corner.
void TracePathBullet::WriteSyncState(BattleStateWriter& w) const {
    SweepingBullet::WriteSyncState(w);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Fix("maxFlyDist", maxFlyDist);
        f.Fix("nowFlyDist", nowFlyDist);
        f.Fix("flyDist", flyDist);
    });
}
