#include "battle/skills/FrogJump.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/ActiveSkill.h"

namespace {

const std::vector<int32_t> kImmuneControl{static_cast<int32_t>(table::Tag::ImmuneControl)};

}  // namespace

void FrogJump::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                    int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    sqrDistance = ActionArgs[0] * ActionArgs[0];
    skill->OnSkillStart.Add([this] { TakeOff(); });
    skill->OnSkillEnd.Add([this] { Land(); });
}

void FrogJump::TakeOff() {
    unit->Tags.AddTags(kImmuneControl);
    const FixVector2 p = BattleFunc::ToFixVector2(unit->Prop->Pos());
    const std::vector<BattleGrid>& path = battle->Map->Path();
    const int32_t s = battle->Map->InPathIndex(p);
    // From the road's end backwards: the farthest cell within reach, else the caster's own cell.
    // A caster beyond the valid end examines no cell and keeps the previous landing point, or
    // (0, 0) for a first jump (deliberate).
    for (int32_t i = battle->Map->ValidEndIndex(); i >= s; --i) {
        if (i < 0 || static_cast<size_t>(i) >= path.size()) continue;
        const BattleGrid cell = path[static_cast<size_t>(i)];
        targetPos = FixVector2(Fix64(cell.x), Fix64(cell.y));
        if (FixVector2::SqrMagnitude(targetPos - p) <= sqrDistance) break;
    }
    jumpSpd = FixVector2::Magnitude(targetPos - p);
    jumpDir = (targetPos - p).GetNormalized();
    if (unit->View) unit->View->FaceToPos(targetPos, false, false);
    Jump();
}

void FrogJump::Jump() {
    const Fix64 l = jumpSpd * BattleDefine::FrameLen;
    const FixVector2 p = BattleFunc::ToFixVector2(unit->Prop->Pos());
    const FixVector3 now = unit->Prop->Pos();
    if (FixVector2::Magnitude(targetPos - p) < l) {
        unit->Prop->Pos(FixVector3(targetPos.x, now.y, targetPos.y));
        return;
    }
    const FixVector2 step = jumpDir * l;
    if (step == FixVector2::Zero) {
        // A step that moves nothing (a raw-0 step length among them) would never land and would
        // run the chain forever: the flight ends where the caster stands.
        BattleLog::LogError("FrogJump stopped: its step does not move the caster");
        return;
    }
    const FixVector2 next = p + step;
    unit->Prop->Pos(FixVector3(next.x, now.y, next.y));
    battle->BattleTimer->TimeOut(BattleDefine::FrameLen, [this] { Jump(); });
}

void FrogJump::Land() {
    unit->Tags.RemoveTags(kImmuneControl);
    auto* run =
        unit->Fsm ? unit->Fsm->GetState<MonsterRunState>(static_cast<int32_t>(MonsterState::MonsterRun)) : nullptr;
    if (run) run->SetNewTarget();
}

template <class W>
void FrogJump::WriteState(W& w) const {
    WriteBaseState<ActiveSkillAction>(w, *this);
    w.Fix("jumpSpd", jumpSpd);
    w.Vec("targetPos"_kind, targetPos);
    w.Vec("jumpDir"_kind, jumpDir);
    w.Fix("sqrDistance", sqrDistance);
}
STATE_WRITERS_OF(FrogJump);
