/*
 * Moves homing bullets one frame per Update and decides when they hit, report to the skill and
 * end. The flying kinds aim afresh at the target's hit position each frame, so a moving target
 * bends the path. Build must run before the first Update, since it sets the speed and, for the
 * bouncing kind, the list of units already used.
 */
#include "battle/skills/HomingBullets.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/ActiveSkill.h"

// ---- EmptyBullet -------------------------------------------------------------------------------------

void EmptyBullet::Update() {
    // The skill sees the hit before its FirePos moves to the target.
    ReportOne(target, 0);
    OnHit(HitPos(*target));
    isDead = true;
}

// ---- TraceBullet -------------------------------------------------------------------------------------

void TraceBullet::Build() {
    spd = bulletDefine->BulletParam.Speed;
    hit = false;
    SpawnFlightModel();
    time = Fix64::Zero;
}

void TraceBullet::Update() {
    if (isDead) return;
    // The aim point and the step are fixed before any report, so whatever a report changes does
    // not alter this frame's move.
    const FixVector3 fp = HitPos(*target);
    const HomingStep s = Homing(pos, fp, spd);
    if (bulletDefine->BulletParam.Speed == Fix64::Zero && !hit) {
        // A bullet that does not fly reports its hit at once, then OnHit; the step goes on.
        hit = true;
        ReportOne(target, 0);
        OnHit(fp);
    }
    if (s.arrives) {
        Pos(fp);
        // Here OnHit comes before the report, the reverse of EmptyBullet, so the skill's FirePos
        // is already at the target when the hit is reported.
        OnHit(fp);
        ReportOne(target, 0);
        Destroy();
        LogFile("traceBullet hit");
        return;
    }
    Pos(pos + s.step);
    Face(fp);
    time = time + BattleDefine::FrameLen;
    Reveal(time);
}

void TraceBullet::WriteSyncState(BattleStateWriter& w) const {
    Bullet::WriteSyncState(w);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Fix("spd", spd);
        f.Fix("time", time);
        f.Bool("hit", hit);
    });
}

// ---- SpringBullet ------------------------------------------------------------------------------------

void SpringBullet::Build() {
    targets.clear();
    targetArgs = BounceArgs(table::TargetType::Target);
    spd = bulletDefine->BulletParam.Speed;
    // The first target counts as used, so no bounce can return to it.
    targets.push_back(target);
    SpawnFlightModel();
    time = Fix64::Zero;
}

void SpringBullet::Update() {
    if (isDead) return;
    const FixVector3 fp = HitPos(*target);
    const HomingStep s = Homing(pos, fp, spd);
    if (s.arrives) {
        // A bounce only picks the next target; its flight starts in the following Update.
        Hit(fp);
        return;
    }
    Pos(pos + s.step);
    Face(fp);
    time = time + BattleDefine::FrameLen;
    Reveal(time);
}

void SpringBullet::Hit(FixVector3 targetPos) {
    Pos(targetPos);
    OnHit(targetPos);
    ReportOne(target, jumpCount);
    // With JumpCount 2 the hits are reported as 0, 1 and 2, and the third ends the bullet. Finding
    // no new unit ends it sooner.
    if (jumpCount < static_cast<int32_t>(bulletDefine->BulletParam.JumpCount)) {
        if (Unit* next = FirstUnknown(*targetArgs, target, BattleFunc::ToFixVector2(target->Prop->Pos()), targets)) {
            // The bounce model shows at once, whatever the row's delay.
            ReturnFlightModel();
            if (const std::string* name = ModelName(1)) bulletTr = Fx().SpawnEffectObject("Effect", *name, pos);
            target = next;
            targets.push_back(next);
            ++jumpCount;
            return;
        }
    }
    Destroy();
    LogFile("traceBullet hit");
}

void SpringBullet::WriteSyncState(BattleStateWriter& w) const {
    Bullet::WriteSyncState(w);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Fix("spd", spd);
        f.Fix("time", time);
        f.Int("jumpCount", jumpCount);
    });
    WriteUnits(w, "targets"_kind, targets);
}
