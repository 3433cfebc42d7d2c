// The monsters' walk along their lanes (and the sand bug's), and the sand bug's routine between
// casts. Random draws, in order within a call: the step of a way-3 monster, then dx, then dy.
#include <any>
#include <string>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/setup/UnitView.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "config/CommonRules.h"
#include "config/Config.h"

namespace {

constexpr int32_t GobackTag = static_cast<int32_t>(table::Tag::Goback);
// 0.5 of a cell: a monster closer than this to the hero hits him.
constexpr Fix64 kHitDistance = Fix64::FromRaw(2048);

Monster& MonsterOf(Unit* unit) { return *static_cast<Monster*>(unit); }

FixVector2 HeroPlanePos(const Hero& hero) { return BattleFunc::ToFixVector2(hero.Prop->Pos()); }

}  // namespace

// ---- MonsterRunState -----------------------------------------------------------------------------

int32_t MonsterRunState::WayKind() const { return Prop->MonsterDefine->Way; }

FixVector2 MonsterRunState::PlanePos() const { return BattleFunc::ToFixVector2(unit->Prop->Pos()); }

// Expects the Unit* as the first argument; another type or an empty list throws. Way kind 4 has no
// road to look up, so neither point list is set for it.
void MonsterRunState::OnInit(const StateArgs& args) {
    unit = std::any_cast<Unit*>(args.at(0));
    battle = &unit->battle;
    Prop = MonsterOf(unit).Prop;
    way = &battle->Map();
    const int32_t kind = WayKind();
    if (kind != 4) {
        wayPoint = way->WayPoints(kind, Prop->Way, false);
        allWayPoint = way->WayPoints(kind, Prop->Way, true);
    }
    // Taken before the first step, since fliers going back and TranMonster head for this point.
    spawnPos = unit->Prop->Pos();
    SetNewTarget();
    if (unit->View) {
        unit->View->UpdatePos();
        if (Prop->MonsterDefine->Rotate) unit->View->FaceToPos(targetPos, true, false);
    }
}

void MonsterRunState::OnEnter(const StateArgs&) {
    PlayRun();
    IsGoingBack = Prop->goingBack > 0;
    m_entered = true;
    // Position and direction may have changed while another state ran, so the earlier target is
    // dropped. For a way-3 monster on a road this costs three more draws.
    SetNewTarget();
}

void MonsterRunState::OnExit() { m_entered = false; }

// While another state is active the run clip must not replace its animation; the next OnEnter
// reads the new speed anyway.
void MonsterRunState::SpeedChanged() {
    if (m_entered) PlayRun();
}

// Also guards the road: code that dereferences wayPoint or allWayPoint relies on a false answer
// here, which means that both exist and are not empty.
bool MonsterRunState::IsFlyToHero() const {
    // A monster whose lane the map lacks (no such way kind, an empty road) flies as well.
    if (WayKind() == 4 || way->ValidEndIndex() == 0) return true;
    return !wayPoint || wayPoint->empty() || !allWayPoint || allWayPoint->empty();
}

void MonsterRunState::SetNewTarget() {
    if (IsFlyToHero()) return;
    const FixVector2 pos = PlanePos();
    const auto corners = static_cast<int32_t>(wayPoint->size());
    const auto cornerOf = [&]() {
        const int32_t c =
            Prop->goingBack >= 1 ? way->GetPrevCorner(pos, *wayPoint) : way->GetNextCorner(pos, *wayPoint);
        // Keeps a corner number from outside the list within it: with 5 corners, -1 becomes 0 and
        // 5 becomes 4.
        return BattleFunc::Clamp(c, 0, corners - 1);
    };
    if (WayKind() == 3) {
        const table::CommonDefine* common = battle->Config().GetCommon();
        const auto range =
            common ? table::CommonRules::SpawnRandomGridRange(*common) : std::pair<int32_t, int32_t>{0, 0};
        int32_t step = battle->Random().Next(range.first, range.second);
        const int32_t idx = way->InPathIndex(pos);
        // Negated only after the draw, so going back uses up the same random numbers as going
        // forward.
        if (Prop->goingBack > 0) step = -step;
        const int32_t corner = cornerOf();
        const int32_t cornerIdx = way->InPathIndex((*wayPoint)[static_cast<size_t>(corner)]);
        int32_t t = idx + step;
        // The corner ahead caps the step. From index 10 with step 4 and the corner at 12, min(14,
        // 12) gives 12; going back with the corner at 8, max(6, 8) gives 8.
        t = Prop->goingBack >= 1 ? BattleFunc::Max(t, cornerIdx) : BattleFunc::Min(t, cornerIdx);
        t = BattleFunc::Clamp(t, 0, way->ValidEndIndex());
        targetPos = GetRandomPos(t);
        return;
    }
    // The other way kinds walk to the corner itself and draw nothing.
    targetPos = (*wayPoint)[static_cast<size_t>(cornerOf())];
}

FixVector2 MonsterRunState::GetRandomPos(int32_t index) {
    // 1900 raw is about 0.46 of a cell (2048 is 0.5), so the shifted point stays less than half a
    // cell from the road point on each axis.
    const Fix64 lo = Fix64::FromRaw(-1900), hi = Fix64::FromRaw(1900);
    // Two statements fix the order of the draws, which C++ leaves open between function arguments.
    // They come before the index check, so an index past the list uses up just as many.
    const Fix64 dx = battle->Random().Next(lo, hi);
    const Fix64 dy = battle->Random().Next(lo, hi);
    const auto count = static_cast<int32_t>(allWayPoint->size());
    if (index >= count) {
        const ::BattleInfo& info = battle->BattleInfo();
        BattleLog::LogError(
            base::Format("GetRandomPos: cnt{0} index{1} mode{2} log{3}", count, index, info.Mode, info.LogID));
        // Past the list: the last point, the same on every peer.
        index = count - 1;
    }
    if (index < 0) index = 0;
    return (*allWayPoint)[static_cast<size_t>(index)] + FixVector2(dx, dy);
}

// The clip speed is the ratio of current to panel speed: 3 against 2 plays at 1.5. A zero panel
// speed cannot be divided by and keeps 1. The float goes to the view alone, not into the
// simulation.
void MonsterRunState::PlayRun() {
    if (!unit->View) return;
    float speed = 1.0f;
    if (Prop->PanelMoveSpd != Fix64::Zero) speed = static_cast<float>(Prop->MoveSpd / Prop->PanelMoveSpd);
    unit->View->PlayState(table::AnimState::run, speed);
}

void MonsterRunState::OnUpdate() {
    UpdateMove();
    UpdateSkill();
}

void MonsterRunState::UpdateMove() {
    if (Prop->MonsterDefine->MoveSpeed == Fix64::Zero) return;
    if (IsFlyToHero()) {
        FlyToHero();
        return;
    }
    // goingBack can change between frames. The stored flag shows the turn, after which the old
    // target lies on the wrong side.
    if (IsGoingBack != (Prop->goingBack > 0)) {
        IsGoingBack = Prop->goingBack > 0;
        SetNewTarget();
    }
    const bool arrived = unit->MoveToTarget(targetPos);
    // Tested after every step, not just at a target, since the hero may stand between two targets.
    // A hit takes the monster off the field, so the walk must stop here.
    if (CheckHitHero()) return;
    if (!arrived) return;
    const FixVector2 pos = PlanePos();
    if (way->IsOnCorner(pos, *wayPoint)) MonsterOf(unit).DispatchAcrossCorner();
    const int32_t idx = way->InPathIndex(pos);
    // Without a hero only the road's valid end finishes the walk (otherwise the monster would
    // turn there for ever and its wave never clear).
    const Hero* hero = battle->Hero();
    // Compared by road index: with the hero at 40, arriving at 41 means he was passed and counts
    // as a hit, even if the monster never came within kHitDistance.
    if ((hero && idx > way->InPathIndex(HeroPlanePos(*hero))) || idx == way->ValidEndIndex()) {
        HitHero();
        return;
    }
    // Back at the start of the road the retreat ends. Clearing IsGoingBack together with the count
    // keeps the next frame from seeing a turn and picking a target a second time.
    if (idx == 0) {
        if (unit->BuffManager) unit->BuffManager->RemoveBuff({GobackTag}, 1000);
        Prop->goingBack = 0;
        IsGoingBack = false;
    }
    SetNewTarget();
}

bool MonsterRunState::CheckHitHero() {
    const Hero* hero = battle->Hero();
    if (!hero) return false;
    if (FixVector2::MagnitudeLess(PlanePos() - HeroPlanePos(*hero), kHitDistance)) {
        HitHero();
        return true;
    }
    return false;
}

// Ends a walk or flight, also when there is no hero to lose life. The unit is still used after
// DespawnMonster, so that call must not destroy it.
void MonsterRunState::HitHero() {
    if (Hero* hero = battle->Hero()) hero->ChangeLife(base::WrapNeg(Prop->MonsterDefine->Damage), false);
    // Off the field without gold, death animation, announcement or effect.
    battle->Actions().DespawnMonster(&MonsterOf(unit), false, false, false, false);
    // Makes searches such as MonsterCellIndex::ForEachIn pass over the unit while it is still in a
    // list.
    unit->IsDead = true;
    battle->BattleLog().LogFileUnit(unit->Prop->ID, "move end");
}

void MonsterRunState::FlyToHero() {
    IsGoingBack = Prop->goingBack > 0;
    const Hero* hero = battle->Hero();
    // Set anew each frame, so the flight follows a moving hero. With no hero and no retreat, the
    // last target stays.
    if (IsGoingBack)
        targetPos = BattleFunc::ToFixVector2(spawnPos);
    else if (hero)
        targetPos = HeroPlanePos(*hero);
    const bool arrived = unit->MoveToTarget(targetPos);
    if (CheckHitHero()) return;
    if (IsGoingBack && arrived) {
        Prop->goingBack = 0;
        IsGoingBack = false;
    } else if (!hero && !IsGoingBack && arrived) {
        // Nothing to fly to: the flight ends where it is, instead of hovering for ever.
        HitHero();
    }
}

void MonsterRunState::UpdateSkill() {
    // Indexed, with the size read again on each pass, so a list that changes during the loop
    // leaves no dangling iterator.
    for (size_t i = 0; i < unit->ActiveSkills.size(); ++i) {
        ActiveSkillBase* skill = unit->ActiveSkills[i];
        // Asked also after a valid one: later requests target the current state and change nothing.
        if (skill->IsValid(false)) {
            fsm->ChangeState(static_cast<int32_t>(MonsterState::Skill), CastArgs(m_castArgs, skill));
        }
    }
}

void MonsterRunState::TranMonster(int32_t offset) {
    const FixVector3 pos = unit->Prop->Pos();
    const Fix64 distance(offset < 0 ? -offset : offset);
    if (IsFlyToHero()) {
        const FixVector3 v = spawnPos - pos;
        // At spawnPos itself the length is zero and this branch is taken, so GetNormalized is not
        // given a zero vector.
        if (FixVector3::Magnitude(v) <= distance)
            unit->Prop->Pos(spawnPos);
        else
            unit->Prop->Pos(pos + v.GetNormalized() * distance);
    } else {
        // The offset counts road points and stops at either end: index 5 with offset -8 gives 0.
        // The next lines cap the index again, in case the point list ends before ValidEndIndex.
        const int32_t i = BattleFunc::Clamp(way->InPathIndex(PlanePos()) + offset, 0, way->ValidEndIndex());
        const int32_t last = static_cast<int32_t>(allWayPoint->size()) - 1;
        const FixVector2 point = (*allWayPoint)[static_cast<size_t>(i > last ? last : i)];
        unit->Prop->Pos(FixVector3(point.x, pos.y, point.y));
    }
    if (unit->View) unit->View->UpdatePos();
    // The old target may now lie behind the monster or several corners away.
    SetNewTarget();
}

// targetPos is written because it may hold earlier random draws, and spawnPos because OnInit alone
// sets it. m_entered just steers the animation and is left out.
template <class W>
void MonsterRunState::WriteState(W& w) const {
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Bool("IsGoingBack", IsGoingBack);
        f.Vec("targetPos"_kind, targetPos);
        f.Vec("spawnPos"_kind, spawnPos);
    });
}
STATE_WRITERS_OF(MonsterRunState);

// ---- SandBugRunState -----------------------------------------------------------------------------

void SandBugRunState::OnEnter(const StateArgs& args) {
    MonsterRunState::OnEnter(args);
    // The distance to the next cast counts from where this walk begins.
    prevPathIdx = way->InPathIndex(PlanePos());
    battle->Fx().SpawnEffect("Effect", "shawu1", unit->Prop->Pos());
}

void SandBugRunState::OnExit() { MonsterRunState::OnExit(); }

void SandBugRunState::OnUpdate() {
    // The reverse of the base order: the cast test sees the position before this frame's step.
    UpdateSkill();
    // Also in a frame in which the cast changed the state.
    UpdateMove();
}

void SandBugRunState::UpdateSkill() {
    const int32_t idx = way->InPathIndex(PlanePos());
    const table::CommonDefine* common = battle->Config().GetCommon();
    const int32_t minDist = common ? common->SandBugMoveMinDist : 0;
    // Waits until enough road is covered, except near the end. From index 10 with a minimum of 5,
    // index 14 waits and 15 goes on; from ValidEndIndex() - 1 onwards the distance no longer
    // matters.
    if (idx - prevPathIdx < minDist && idx < way->ValidEndIndex() - 1) return;
    const std::vector<BattleGrid>& path = way->Path();
    if (idx < 0 || static_cast<size_t>(idx) >= path.size()) return;
    const BattleGrid cell = path[static_cast<size_t>(idx)];
    const FixVector2 centre(Fix64(cell.x), Fix64(cell.y));
    // Waits until the centre is at most one frame's walk away, so that the snap below is no longer
    // than a normal step.
    if (FixVector2::Distance(PlanePos(), centre) > Prop->MoveSpd * BattleDefine::FrameLen) return;
    // A sand bug without its move skill (logged by the lookup) never surfaces.
    ActiveSkillBase* skill = unit->GetActiveSkillByID(MoveSkillID);
    if (!skill || !skill->IsValid(false)) return;
    unit->Prop->Pos(FixVector3(centre.x, unit->Prop->Pos().y, centre.y));
    fsm->ChangeState(static_cast<int32_t>(SandBugState::Skill), StateArgs{std::any(skill)});
    prevPathIdx = idx;
}

template <class W>
void SandBugRunState::WriteState(W& w) const {
    WriteBaseState<MonsterRunState>(w, *this);
    w.Int("prevPathIdx", prevPathIdx);
}
STATE_WRITERS_OF(SandBugRunState);

// ---- SandBugStandState ---------------------------------------------------------------------------

void SandBugStandState::OnInit(const StateArgs& args) {
    unit = std::any_cast<Unit*>(args.at(0));
    battle = &unit->battle;
}

// Takes one step per update. A cast leaves for the Skill state while step and eatHero keep their
// values, so the routine goes on from the same place when this state runs again.
void SandBugStandState::OnUpdate() {
    const auto cast = [this](ActiveSkillBase* skill) {
        fsm->ChangeState(static_cast<int32_t>(SandBugState::Skill), StateArgs{std::any(skill)});
    };
    switch (step) {
        case 0:
            // A missing skill (logged by the lookup) leaves its cast out; the routine goes on.
            if (ActiveSkillBase* skill = unit->GetActiveSkillByID(FirstSkillID)) cast(skill);
            step = 1;
            break;
        case 1: {
            ActiveSkillBase* skill = unit->GetActiveSkillByID(EatSkillID);
            // Stays at step 1 and casts again as long as the skill is valid, until a cast has had
            // the hero as its first target.
            if (skill && skill->IsValid(false) && !eatHero) {
                cast(skill);
                const Unit* hero = battle->Hero();
                eatHero = !skill->Targets.empty() && hero && skill->Targets[0] == hero;
            } else {
                step = 2;
            }
            break;
        }
        case 2:
            if (ActiveSkillBase* skill = unit->GetActiveSkillByID(LastSkillID)) cast(skill);
            step = 3;
            break;
        default:
            // Reset before leaving, so the next stand begins with the first skill. eatHero needs
            // no reset: once true, it leads to the despawn below.
            step = 0;
            if (eatHero) {
                battle->Actions().DespawnMonster(&MonsterOf(unit), false, false, true, true);
                unit->IsDead = true;
            } else {
                fsm->ChangeState(static_cast<int32_t>(SandBugState::SandBugRun), StateArgs{});
            }
            break;
    }
}

template <class W>
void SandBugStandState::WriteState(W& w) const {
    w.Int("step", step);
    w.Bool("eatHero", eatHero);
}
STATE_WRITERS_OF(SandBugStandState);
