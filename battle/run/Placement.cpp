/*
 * Puts single units on the field directly, without going through the build manager. Each method
 * looks up the row, hands the new unit to the battle, places it, runs Init and then sets its ids.
 * A missing row is logged and answers null before the battle is changed.
 */
#include "battle/run/Placement.h"

#include <memory>
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"

Tower* Placement::PlaceTower(Battle& battle, int32_t towerRowID, BattleGrid cell) {
    const table::TowerDefine* row = battle.Config().GetTowerByid(towerRowID);
    if (!row) {
        BattleLog::LogError("no tower row to place: " + std::to_string(towerRowID));
        return nullptr;
    }
    Tower* tower = battle.Adopt(std::make_shared<Tower>(battle.Units(), *row, false, false, -1));
    tower->Prop->GridPos = cell;
    tower->Prop->Pos(FixVector3(Fix64(cell.x), battle.Map->GetGridHeight(cell), Fix64(cell.y)));
    tower->Init();
    tower->StartWork();
    tower->Prop->ID = battle.NextUnitID();
    tower->Prop->TowerID = battle.NextTowerUnitID();
    return tower;
}

Monster* Placement::PlaceMonster(Battle& battle, int32_t monsterRowID, FixVector2 pos) {
    const table::MonsterDefine* row = battle.Config().GetMonsterByid(monsterRowID);
    if (!row) {
        BattleLog::LogError("no monster row to place: " + std::to_string(monsterRowID));
        return nullptr;
    }
    // No model is drawn here, unlike in PendingActions::SpawnMonster: the name stays empty, and no
    // lane is set from the row's Way.
    Monster* monster = battle.Adopt(std::make_shared<Monster>(battle.Units(), *row, "", Fix64::One, Fix64::One));
    monster->Prop->Pos(FixVector3(pos.x, Fix64(), pos.y));
    battle.Monsters.push_back(monster);
    monster->Init();
    monster->Prop->ID = battle.NextUnitID();
    battle.BattleEvent->DispatchMonsterSpawn(monster);
    return monster;
}

Hero* Placement::PlaceHero(Battle& battle, int32_t heroRowID, FixVector2 pos) {
    const table::HeroDefine* row = battle.Config().GetHeroByid(heroRowID);
    if (!row) {
        BattleLog::LogError("no hero row to place: " + std::to_string(heroRowID));
        return nullptr;
    }
    Hero* hero = battle.Adopt(std::make_shared<Hero>(battle.Units(), *row));
    hero->Prop->Pos(FixVector3(pos.x, Fix64(), pos.y));
    // Stored before Init runs, so code reached from Init already finds the battle's hero; an
    // earlier hero pointer is replaced.
    battle.Hero = hero;
    hero->Init();
    hero->Prop->ID = battle.NextUnitID();
    return hero;
}
