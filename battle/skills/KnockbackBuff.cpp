#include "battle/skills/KnockbackBuff.h"

#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Monster.h"
#include "battle/skills/Buff.h"
#include "config/CommonRules.h"
#include "config/Config.h"

namespace {

// The spread of a road point drawn for a monster of road kind 3: about 0.464 of a cell each way.
constexpr Fix64 kSpreadMin = Fix64::FromRaw(-1900);
constexpr Fix64 kSpreadMax = Fix64::FromRaw(1900);

}  // namespace

void KnockbackBuff::Create() {
    BuffAction::Create();
    monster = static_cast<Monster*>(unit);
    Prop = monster->Prop;
    Prop->Knockback = Prop->Knockback + knockbackValue;
    way = battle->Map.get();
    const int32_t kind = Prop->MonsterDefine->Way;
    if (kind >= 0 && kind <= 3) {
        // Road kinds 0 and 3 walk the first road, which has one lane.
        const int32_t lane = kind == 0 || kind == 3 ? 0 : Prop->Way;
        wayPoint = way->WayPoints(kind, lane, false);
        allWayPoint = way->WayPoints(kind, lane, true);
    }
    // An empty road is no road: there is no corner to push toward.
    if (wayPoint && (wayPoint->empty() || !allWayPoint || allWayPoint->empty())) wayPoint = allWayPoint = nullptr;
    SetNewTarget();
    Knockback();
}

void KnockbackBuff::Destroy() {
    BuffAction::Destroy();
    Prop->Knockback = Prop->Knockback - knockbackValue;
}

// Without a road the target stays the zero point and the monster is pushed toward it
// (deliberate: battle results depend on it).
void KnockbackBuff::SetNewTarget() {
    if (!wayPoint) return;
    const FixVector2 pos = BattleFunc::ToFixVector2(Prop->Pos());
    const auto corners = static_cast<int32_t>(wayPoint->size());
    if (Prop->MonsterDefine->Way == 3) {
        const table::CommonDefine* common = battle->Config().GetCommon();
        const auto range =
            common ? table::CommonRules::SpawnRandomGridRange(*common) : std::pair<int32_t, int32_t>{0, 0};
        // The road offset is drawn before the corner is looked up.
        const int32_t a = battle->Random->Next(range.first, range.second);
        const int32_t c = BattleFunc::Clamp(way->GetPrevCorner(pos, *wayPoint), 0, corners - 1);
        int32_t p = way->InPathIndex(pos);
        const int32_t q = way->InPathIndex((*wayPoint)[static_cast<size_t>(c)]);
        const bool back = Prop->IsGoingBack();
        p = back ? p - a : p + a;
        const int32_t f = back ? BattleFunc::Max(p, q) : BattleFunc::Min(p, q);
        targetPos = GetRandomPos(BattleFunc::Clamp(f, 0, way->ValidEndIndex()));
        return;
    }
    const int32_t c = BattleFunc::Clamp(way->GetPrevCorner(pos, *wayPoint), 0, corners - 1);
    targetPos = (*wayPoint)[static_cast<size_t>(c)];
}

FixVector2 KnockbackBuff::GetRandomPos(int32_t index) {
    const Fix64 dx = battle->Random->Next(kSpreadMin, kSpreadMax);
    const Fix64 dy = battle->Random->Next(kSpreadMin, kSpreadMax);
    const auto count = static_cast<int32_t>(allWayPoint->size());
    if (index >= count) {
        // Past the road's points: the last one, the same on every peer.
        BattleLog::LogError(base::Format("knockback: road point {0} of {1}", index, count));
        index = count - 1;
    }
    if (index < 0) index = 0;
    const FixVector2 point = (*allWayPoint)[static_cast<size_t>(index)];
    return FixVector2(point.x + dx, point.y + dy);
}

void KnockbackBuff::Knockback() {
    if (unit->IsDead || buff->IsDead) return;
    NextFrame([this] { Knockback(); });
    if (MoveToTarget(targetPos)) SetNewTarget();
}

bool KnockbackBuff::MoveToTarget(FixVector2 target) {
    const FixVector3 now = Prop->Pos();
    const FixVector2 pos(now.x, now.z);
    const FixVector2 d = target - pos;
    const Fix64 dist2 = FixVector2::SqrMagnitude(d);
    // The speed of every knockback buff of the monster, together.
    const FixVector2 step = (d.GetNormalized() * Prop->Knockback) * BattleDefine::FrameLen;
    if (FixVector2::SqrMagnitude(step) >= dist2) {
        Prop->Pos(FixVector3(target.x, now.y, target.y));
        return true;
    }
    const FixVector2 next = pos + step;
    const Fix64 height = Prop->Height + battle->Units().GetGridHeight(BattleFunc::GetGridPos(next));
    Prop->Pos(FixVector3(next.x, height, next.y));
    if (unit->View) unit->View->FaceToPos(target, true, true);
    return false;
}

template <class W>
void KnockbackBuff::WriteState(W& w) const {
    w.Text("kind", "KnockbackBuff"_text);
    w.Fix("knockbackValue", knockbackValue);
    w.Vec("targetPos"_kind, targetPos);
}
STATE_WRITERS_OF(KnockbackBuff);
