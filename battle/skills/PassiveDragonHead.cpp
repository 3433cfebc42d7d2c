// The dragon head (DragonHead): a monster that records its path, spawns its body segments one
// after another at the start of that path and drags each along it at a fixed spacing.
#include <algorithm>
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Monster.h"
#include "battle/skills/PassiveSkillKinds.h"
#include "config/Config.h"

namespace {

Monster* AsMonster(Unit* u) { return u && u->Kind() == UnitKind::Monster ? static_cast<Monster*>(u) : nullptr; }

constexpr int32_t kInvincible = 17;
constexpr int32_t kUnselectable = 33;

}  // namespace

DragonHead::DragonHead(Battle& battle, Unit* unit, PassiveSkill* passiveSkill,
                       const table::PassiveSkillActionDefine* actionDefine, int32_t level)
    : PassiveSkillAction(battle, unit, passiveSkill, actionDefine, level) {
    // The whole column, not one level's value.
    for (Fix64 v : actionDefine->ActionArgs1) spawnList.push_back(static_cast<int32_t>(v));
}

int32_t& DragonHead::TraceIndex(Monster* monster) {
    for (auto& entry : monsterTraceIndex)
        if (entry.first == monster) return entry.second;
    monsterTraceIndex.emplace_back(monster, 0);
    return monsterTraceIndex.back().second;
}

void DragonHead::Init() {
    Monster* head = AsMonster(unit);
    if (!head) {
        // Only a monster walks a road to lead a chain.
        BattleLog::LogError("dragon head on a unit that is not a monster: " + std::to_string(ActionID));
        return;
    }
    const Fix64 speed = head->Prop->MoveSpd;
    spawnSpaceTime = spaceDist / speed;
    spaceCnt = static_cast<int32_t>(spaceDist / (speed * BattleDefine::FrameLen));
    lastPos = head->Prop->Pos();
    battle->BattleTimer->TimeOut(spawnSpaceTime, [this] { SpawnDragon(); });
    battle->BattleTimer->TimeOut(Fix64::Zero, [this] { OnUpdate(); });
}

void DragonHead::SpawnDragon() {
    if (static_cast<size_t>(spawnIndex) >= spawnList.size()) {
        // An empty list has nothing to spawn.
        spawnAllMonsters = true;
        return;
    }
    auto* head = static_cast<Monster*>(unit);
    const int32_t id = spawnList[static_cast<size_t>(spawnIndex)];
    // Before the head has moved no point is recorded: the segment starts where the head stands.
    const FixVector3 start = moveTrace.empty() ? head->Prop->Pos() : moveTrace[0];
    Monster* monster = battle->Actions->SpawnMonster(id, BattleFunc::ToFixVector2(start), Fix64::Zero,
                                                     head->Prop->HpGrowUp, head->Prop->GoldGrowUp, false, nullptr);
    if (monster) {
        TraceIndex(monster) = 0;
        monsters.push_back(monster);
    }
    ++spawnIndex;
    if (static_cast<size_t>(spawnIndex) < spawnList.size())
        battle->BattleTimer->TimeOut(spawnSpaceTime, [this] { SpawnDragon(); });
    else
        spawnAllMonsters = true;
}

void DragonHead::OnUpdate() {
    auto* head = static_cast<Monster*>(unit);
    monsters.erase(std::remove_if(monsters.begin(), monsters.end(), [](Monster* m) { return m->IsDead; }),
                   monsters.end());
    // When the last two die in one frame the count goes straight to 0 and the head keeps its
    // protection (deliberate).
    if (monsters.size() == 1 && spawnAllMonsters) head->Tags.RemoveTags({kInvincible, kUnselectable});
    const FixVector3 pos = head->Prop->Pos();
    if (!(pos == lastPos)) {
        lastPos = pos;
        moveTrace.push_back(pos);
    }
    const int64_t n = static_cast<int64_t>(moveTrace.size());
    for (size_t i = 1; i <= monsters.size(); ++i) {
        Monster* m = monsters[i - 1];
        int32_t& idx = TraceIndex(m);
        const int64_t behind = n - idx;
        const int64_t spacing = static_cast<int64_t>(spaceCnt) * static_cast<int64_t>(i);
        // Every segment sets it again: the last one decides.
        head->Prop->MoveSpd = behind > spacing + 1 ? Fix64::Zero : head->Prop->MonsterDefine->MoveSpeed;
        // A spacing of 0 frames would step past the newest point: the segment waits on it.
        if (behind > spacing && idx + 1 < n) {
            ++idx;
            const FixVector3& to = moveTrace[static_cast<size_t>(idx)];
            if (m->View) m->View->FaceToPos(BattleFunc::ToFixVector2(to), false, false);
            m->Prop->Pos(to);
        }
    }
    battle->BattleTimer->TimeOut(Fix64::Zero, [this] { OnUpdate(); });
}

template <class W>
void DragonHead::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    w.Fix("spaceDist", spaceDist);
    w.Int("spaceCnt", spaceCnt);
    w.Fix("spawnSpaceTime", spawnSpaceTime);
    w.Int("spawnIndex", spawnIndex);
    w.BeginList("spawnList"_kind, spawnList.size());
    for (size_t i = 0; i < spawnList.size(); ++i) w.IntAt(i, spawnList[i]);
    w.End();
    // The path grows by one point for every frame the head walked: its length and newest point
    // stand for it (an older point was the newest once and was written then).
    w.Int("moveTrace", static_cast<int64_t>(moveTrace.size()));
    if (!moveTrace.empty()) w.Vec("moveTraceLast"_kind, moveTrace.back());
    w.BeginList("monsters"_kind, monsters.size());
    for (size_t i = 0; i < monsters.size(); ++i) {
        w.BeginElement("Segment"_kind, i);
        w.Int("ID", monsters[i]->Prop->ID);
        int32_t idx = 0;
        for (const auto& entry : monsterTraceIndex)
            if (entry.first == monsters[i]) idx = entry.second;
        w.Int("traceIndex", idx);
        w.End();
    }
    w.End();
    w.Vec("lastPos"_kind, lastPos);
    w.Bool("spawnAllMonsters", spawnAllMonsters);
}
STATE_WRITERS_OF(DragonHead);
