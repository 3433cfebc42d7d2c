/*
 * Spawns units into the battle and takes them out again. A spawn places the unit and then gives it
 * its ids, with Init in between for all but dummies; a monster, tower or dummy with a duration
 * above zero also gets a timer that ends it. Ending ranges from just setting IsDead to a full
 * despawn, which also disposes the unit and sends events.
 */
#include "battle/run/PendingSystems.h"

#include <algorithm>
#include <string>

#include "base/Wrap32.h"
#include "battle/run/Placement.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"

Hero* PendingActions::SpawnHero(int32_t heroID, FixVector2 pos) { return Placement::PlaceHero(m_battle, heroID, pos); }

// Sets the flag only: the gold, the events and Dispose belong to DespawnMonster.
void PendingActions::Kill(Monster* monster, bool) {
    if (monster) monster->IsDead = true;
}

Monster* PendingActions::SpawnMonster(int32_t monsterID, FixVector2 monsterPos, Fix64 duration, Fix64 hpGrowUp,
                                      Fix64 goldGrowUp, bool, Unit* host) {
    const table::MonsterDefine* row = m_battle.Config().GetMonsterByid(monsterID);
    if (!row) return nullptr;
    // Drawn before the empty check, so a row without models makes this call too, with 0. Moving it
    // would change the order of draws.
    const int32_t pick = m_battle.Random->Next(static_cast<int32_t>(row->Model.size()));
    const std::string model = row->Model.empty() ? std::string() : row->Model[static_cast<size_t>(pick)];
    Monster* monster = m_battle.Adopt(std::make_shared<Monster>(m_battle.Units(), *row, model, hpGrowUp, goldGrowUp));
    monster->Prop->Pos(FixVector3(monsterPos.x, Fix64(), monsterPos.y));
    // Each way has its own running counter, taken modulo its lane count. Way 2 has 3 lanes, so a
    // counter at 0 gives lanes 1, 2, 0, 1. A Way outside 0 to 4 has no counter and leaves the
    // property as it was.
    if (row->Way >= 0 && row->Way <= 4) {
        static constexpr int32_t kLaneCounts[] = {1, 2, 3, 1, 1};
        const auto way = static_cast<size_t>(row->Way);
        monster->Prop->Way = base::WrapAdd(m_lanes[way], 1) % kLaneCounts[way];
        m_lanes[way] = base::WrapAdd(m_lanes[way], 1);
    }
    // The new monster goes in just before its host, moving the host and those after it up one
    // index. When the host is not listed, find answers end() and the monster is appended.
    auto at = std::find(m_battle.Monsters.begin(), m_battle.Monsters.end(), host);
    m_battle.Monsters.insert(at, monster);
    monster->Init();
    monster->Prop->ID = m_battle.NextUnitID();
    if (duration > Fix64()) m_battle.BattleTimer->TimeOut(duration, [monster] { monster->IsDead = true; });
    m_battle.BattleEvent->DispatchMonsterSpawn(monster);
    m_battle.BattleLog->LogFile("spawnMonster " + std::to_string(monster->Prop->ID));
    return monster;
}

Tower* PendingActions::SpawnTower(int32_t towerID, FixVector2 towerPos, Fix64 duration, Fix64 needGold, bool neutral,
                                  bool) {
    const BattleGrid cell(static_cast<int32_t>(towerPos.x), static_cast<int32_t>(towerPos.y));
    Tower* tower = m_battle.BuildManager->BuildTower(towerID, cell, needGold, neutral);
    if (!tower) return nullptr;
    // Uses the whole cell, not towerPos, so the tower stands on the grid at the cell's height.
    tower->Prop->Pos(FixVector3(Fix64(cell.x), m_battle.Map->GetGridHeight(cell), Fix64(cell.y)));
    tower->Prop->GridPos = cell;
    tower->Init();
    tower->StartWork();
    tower->Prop->ID = m_battle.NextUnitID();
    tower->Prop->TowerID = m_battle.NextTowerUnitID();
    // Ends in a full despawn, unlike the monster timer; if the tower is already dead by then,
    // DespawnTower returns at once.
    if (duration > Fix64()) m_battle.BattleTimer->TimeOut(duration, [this, tower] { DespawnTower(tower); });
    m_battle.BattleEvent->DispatchTowerBuild(tower);
    return tower;
}

// The duration is ignored, so no timer is set, and no build event is sent from here.
GodTower* PendingActions::SpawnGodTower(int32_t godTowerID, FixVector2 towerPos, Fix64, Fix64 cost) {
    const BattleGrid cell(static_cast<int32_t>(towerPos.x), static_cast<int32_t>(towerPos.y));
    GodTower* godTower = m_battle.BuildManager->BuildGodTower(godTowerID, cell, cost);
    if (!godTower) return nullptr;
    godTower->Prop->Pos(FixVector3(Fix64(cell.x), m_battle.Map->GetGridHeight(cell), Fix64(cell.y)));
    godTower->Prop->GridPos = cell;
    godTower->Init();
    godTower->StartWork();
    godTower->Prop->ID = m_battle.NextUnitID();
    godTower->Prop->GodTowerID = m_battle.NextTowerUnitID();
    return godTower;
}

Unit* PendingActions::SpawnDummyUnit(FixVector2 pos, Fix64 duration, std::string_view) {
    auto unit = std::make_shared<Unit>(m_battle.Units());
    unit->SetProp(std::make_unique<UnitProperty>(m_battle.Units(), unit.get(), 1, Fix64::One, ""));
    Unit* dummy = m_battle.Adopt(std::move(unit));
    dummy->Prop->Pos(FixVector3(pos.x, Fix64(), pos.y));
    m_battle.Dummys.push_back(dummy);
    dummy->Prop->ID = m_battle.NextUnitID();
    m_battle.BattleLog->LogFile("spawnDummyUnit " + std::to_string(dummy->Prop->ID));
    if (duration > Fix64()) m_battle.BattleTimer->TimeOut(duration, [dummy] { dummy->IsDead = true; });
    return dummy;
}

void PendingActions::DespawnTower(Tower* tower) {
    // IsDead is set last, and a repeated call then stops here.
    if (!tower || tower->IsDead) return;
    m_battle.BuildManager->RemoveTower(tower);
    m_battle.BattleEvent->DispatchTowerDespawn(tower);
    tower->DispatchDead();
    tower->Dispose();
    tower->IsDead = true;
}

void PendingActions::DespawnGodTower(GodTower* godTower, bool) {
    if (!godTower) return;
    godTower->DispatchDead();
    godTower->Dispose();
    m_battle.BuildManager->RemoveGodTower(godTower);
    godTower->IsDead = true;
}

// dispatchDeath covers only the unit's own DispatchDead; the battle's DispatchMonsterDead is sent
// either way, once IsDead is set. Gold needs addGold on and NoGold off, and is read through Prop
// after Dispose, so Prop must still be there.
void PendingActions::DespawnMonster(Monster* monster, bool addGold, bool, bool dispatchDeath, bool) {
    if (!monster) return;
    if (dispatchDeath) monster->DispatchDead();
    monster->Dispose();
    if (addGold && !m_battle.BattleProperty->NoGold)
        m_battle.Gold(m_battle.Gold() + Fix64(monster->Prop->MonsterDefine->Gold));
    monster->IsDead = true;
    m_battle.BattleEvent->DispatchMonsterDead(monster);
}
