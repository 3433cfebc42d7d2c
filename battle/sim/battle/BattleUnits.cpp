// The battle's work on its unit lists: the unit step, dead-unit removal, view positions, the
// monster switches of the end and the developer panel, the win test and the synced state.
#include "battle/sim/battle/Battle.h"

#include <algorithm>

#include "battle/sim/core/StateElementList.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/gen/TableRecords.h"

namespace {

// Removes the dead in one stable pass. Most frames nobody died: the list is only read up to its
// first dead unit, and written from there on.
void RemoveDead(std::vector<Unit*>& list) {
    const auto dead = [](const Unit* unit) { return unit->IsDead; };
    const auto first = std::find_if(list.begin(), list.end(), dead);
    if (first == list.end()) return;
    list.erase(std::remove_if(first, list.end(), dead), list.end());
}

// Steps every unit of the list, the length read again before every step (a unit appended
// meanwhile is updated this frame). The walk waits on fetching each unit's separate blocks, so
// the cache is asked for them ahead, a step apart: the unit three places ahead, the state
// machine and numbers of the one two places ahead, the current state of the next. A few plain
// reads per unit; nothing read here changes what the step does.
void UpdateAll(const std::vector<Unit*>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (i + 3 < list.size()) __builtin_prefetch(list[i + 3]);
        if (i + 2 < list.size()) {
            const Unit* u = list[i + 2];
            __builtin_prefetch(u->Fsm.get());
            __builtin_prefetch(u->Prop);
        }
        if (i + 1 < list.size())
            if (const StateMachine* fsm = list[i + 1]->Fsm.get()) __builtin_prefetch(fsm->CurrentClassState());
        list[i]->Update();
    }
}

}  // namespace

void Battle::UpdateUnit() {
    UpdateAll(Towers);
    UpdateAll(Monsters);
    UpdateAll(Dummys);
    UpdateAll(GodTowers);
    if (Hero) Hero->Update();
}

void Battle::RemoveDeadUnit() {
    RemoveDead(Towers);
    QuadTreeManager->Update();
    RemoveDead(Monsters);
    RemoveDead(Dummys);
    RemoveDead(Robbers);
    RemoveDead(GodTowers);
}

void Battle::RecordUnitLastPos() {
    for (Unit* monster : Monsters) monster->Prop->LastPos = monster->Prop->Pos();
    if (Hero && Hero->Prop)
        Hero->Prop->LastPos = Hero->Prop->Pos();
    else
        BattleLog::LogError("Hero or Prop is null");
}

void Battle::UpdatePositionView(Unit& unit, float t) {
    UnitProperty& prop = *unit.Prop;
    const FixVector3 pos = prop.Pos();
    // A body that has not been through a frame yet starts where it is.
    if (prop.LastPos == FixVector3::Zero) prop.LastPos = pos;
    const float ax = static_cast<float>(prop.LastPos.x), ay = static_cast<float>(prop.LastPos.y),
                az = static_cast<float>(prop.LastPos.z);
    const float bx = static_cast<float>(pos.x), by = static_cast<float>(pos.y), bz = static_cast<float>(pos.z);
    // The engine's linear interpolation: a + (b - a) * t.
    Fx->SetUnitViewPosition(unit, ax + (bx - ax) * t, ay + (by - ay) * t, az + (bz - az) * t);
}

void Battle::UpdateView(float interpolation) {
    for (Unit* monster : Monsters) UpdatePositionView(*monster, interpolation);
    if (Hero) UpdatePositionView(*Hero, interpolation);
    BulletManager->UpdateView(interpolation);
}

void Battle::AllMonsterStun() {
    for (Unit* monster : Monsters) {
        if (!monster->Fsm) continue;
        monster->Fsm->ForceChangeState(MonsterState::Stun);
        monster->Fsm->Update();
    }
}

void Battle::AllMonsterRun() {
    for (Unit* monster : Monsters) {
        if (!monster->Fsm) continue;
        monster->Fsm->ForceChangeState(MonsterState::MonsterRun);
        monster->Fsm->Update();
    }
}

void Battle::AllMonsterDie() {
    for (size_t i = 0; i < Monsters.size(); ++i)
        if (!Monsters[i]->IsDead) Actions->Kill(static_cast<Monster*>(Monsters[i]), true);
}

bool Battle::IsAllMonsterDie() const {
    if (!MapEventManager->HasUfoEvent()) return Monsters.empty();
    for (Unit* unit : Monsters) {
        const auto* monster = static_cast<const Monster*>(unit);
        if (!monster->Prop->MonsterDefine || monster->Prop->MonsterDefine->id != BattleTableID::UFO) return false;
    }
    return true;
}

bool Battle::IsBossMonster(const Monster& monster) const {
    return monster.Tags.HasTag(static_cast<int32_t>(table::Tag::Boss));
}

int32_t Battle::CountBossMonsters() const {
    int32_t count = 0;
    for (Unit* unit : Monsters)
        if (IsBossMonster(*static_cast<const Monster*>(unit))) ++count;
    return count;
}

int32_t Battle::HeroLife() const {
    if (Hero && Hero->Prop) return Hero->Prop->Life;
    return 0;
}

// Left out: the record's Result and LastFrameID (a replay holds the expected line and files no
// inputs, so they differ between the peers of one battle), the timer wheels' pending callbacks
// (code, not data: their effects show in the state they change) and the managers that write no
// state yet.
void Battle::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("Battle"_kind);
    w.Int("Frame", battleFrame);
    w.Int("RandSeed", static_cast<int64_t>(Random->random.randSeed));
    w.Int("TimerIndex", BattleTimer->Index());
    w.Int("SpawnTimerIndex", SpawnManager->SpawnTimer.Index());
    w.Fix("Gold", gold);
    w.Bool("Pause", isPause);
    w.Bool("IsOver", IsOver);
    w.Bool("Inited", Inited);
    w.Int("GameState", static_cast<int32_t>(BattleInfo->GameState));
    w.Int("UnitID", unitID);
    w.Int("TowerUnitID", towerUnitID);
    w.Bool("playingBossBgm", playingBossBgm);
    Map->WriteSyncState(w);
    SpawnManager->WriteSyncState(w);
    BuildManager->WriteSyncState(w);
    MapEventManager->WriteSyncState(w);
    BattleResult->WriteSyncState(w);
    Actions->WriteSyncState(w);
    if (HeroFeature) HeroFeature->WriteSyncState(w);
    if (PropController) PropController->WriteSyncState(w);
    if (DungenCard) DungenCard->WriteSyncState(w);
    const auto list = [&w](StateKind name, const std::vector<Unit*>& units) {
        WriteElementList(
            w, name, units.size(), [&](size_t i) { return units[i]->WrittenKind(); },
            [&](size_t i) { units[i]->WriteSyncState(w); });
    };
    list("Towers"_kind, Towers);
    list("Monsters"_kind, Monsters);
    list("Dummys"_kind, Dummys);
    list("GodTowers"_kind, GodTowers);
    list("Robbers"_kind, Robbers);
    w.Begin("Hero"_kind);
    w.Bool("Present", Hero != nullptr);
    if (Hero) Hero->WriteSyncState(w);
    w.End();
    BulletManager->WriteSyncState(w);
    w.End();
}
