#pragma once
// What a unit reads and asks of its battle side. The battle object implements it (or hands out an
// adapter that does); tests use a small fake. Units keep a reference to it for their whole life.
//
// Every call is part of the battle contract: the timer, the random source, the event hub, the
// rules and techs, the side's tower lists and the map answer exactly what the battle holds.
#include <cstdint>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "battle/sim/core/StateRegistry.h"

class Battle;
class BattleInfo;
class BattleRandom;
class BattleEvent;
class BattleLog;
class BattleProperty;
class BattleTech;
class ISkillFactory;
class IBattleFx;
class Unit;
namespace table {
class Config;
}

class UnitBattle {
public:
    virtual ~UnitBattle() = default;

    // The battle object itself, for the systems above the units; none in plain tests.
    virtual Battle* Owner() { return nullptr; }

    virtual const table::Config& Config() const = 0;
    virtual ::BattleInfo& BattleInfo() = 0;
    virtual BattleRandom& Random() = 0;
    virtual ::BattleEvent& BattleEvent() = 0;
    virtual ::BattleLog& BattleLog() = 0;
    virtual ::BattleProperty& BattleProperty() = 0;
    virtual ::BattleTech& BattleTech() = 0;

    // The side's tower and god-tower lists; a tower or god tower that starts work appends itself.
    virtual std::vector<Unit*>& Towers() = 0;
    virtual std::vector<Unit*>& GodTowers() = 0;
    // Rebuilds the tower quad tree from Towers().
    virtual void UpdateTowerQuadTree() = 0;

    // The map's ground height of a cell (Map::GetGridHeight).
    virtual Fix64 GetGridHeight(BattleGrid grid) const = 0;
    // The difficulty of the map's wave data (MapEnemyInfos::DifficultValue), as stored.
    virtual int32_t DifficultValue() const = 0;

    // The active skills the hero's features have unlocked for this battle.
    virtual const std::vector<int32_t>& UnlockedSkilled() const = 0;

    // End-of-battle statistics of a tower that started work, and the result counters' lost life
    // of the hero (Stat.HeroDropHpPoint is lowered by `life`: damage raises it, heals lower it).
    virtual void StatAddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue) = 0;
    virtual void StatHeroDropHpPoint(int32_t life) = 0;

    // Makers of skills and buff managers, and the presentation helpers.
    virtual ISkillFactory& Skills() = 0;
    virtual IBattleFx& Fx() = 0;
    // The state classes of the units' state machines.
    virtual const StateRegistry& States() const = 0;
};
