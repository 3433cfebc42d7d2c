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
#include "base/XRect.h"
#include "battle/sim/core/StateHashMemo.h"
#include "battle/sim/core/StateRegistry.h"

class Battle;
class BattleInfo;
class BattleRandom;
class BattleEvent;
class BattleLog;
class BattleProperty;
class BattleTech;
class BattleTimer;
class Hero;
class IActions;
class IBattleMap;
class IBattleResult;
class ISkillFactory;
class IBattleFx;
class MonsterCellIndex;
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
    // The towers the quad tree gives for a rectangle, in its retrieval order.
    virtual std::vector<Unit*> RetrieveTowers(const XRect& rect) const = 0;
    // The same into `towers`, whose buffer stays.
    virtual void RetrieveTowersInto(const XRect& rect, std::vector<Unit*>& towers) const {
        towers = RetrieveTowers(rect);
    }

    // The side's other unit lists and its hero (none on a side without one).
    virtual std::vector<Unit*>& Monsters() = 0;
    // The cell index of Monsters() for the round target searches, told of every cell change of a
    // unit of the side; none where the searches scan the list.
    virtual MonsterCellIndex* MonsterIndex() { return nullptr; }
    virtual std::vector<Unit*>& Dummys() = 0;
    virtual std::vector<Unit*>& Robbers() = 0;
    virtual ::Hero* Hero() = 0;

    // The side's map, its action hub and its own timer wheel (advanced once in every frame).
    virtual IBattleMap& Map() = 0;
    virtual IActions& Actions() = 0;
    virtual ::BattleTimer& BattleTimer() = 0;
    // The current logic frame.
    virtual int32_t Frame() const = 0;
    // The side's gold (a negative value is stored as 0; raises GoldChanged) and result counters.
    virtual Fix64 Gold() const = 0;
    virtual void Gold(Fix64 value) = 0;
    virtual IBattleResult& Result() = 0;
    // The win check (scheduled once the last wave has spawned) and its test.
    virtual void CheckGameWin() = 0;
    virtual bool IsAllMonsterDie() const = 0;

    // The map's ground height of a cell (Map::GetGridHeight).
    virtual Fix64 GetGridHeight(BattleGrid grid) const = 0;
    // Counts the changes of any cell's ground height after the map is read (raising platforms
    // built and sold): a walking unit keeps the height of its cell while the count stands.
    uint32_t GroundStamp() const { return m_groundStamp; }
    void GroundChanged() { ++m_groundStamp; }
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

    // What the state hash remembers of the runs of fields that this side's units share.
    StateHashMemoPool& HashMemos() const { return m_hashMemos; }

private:
    uint32_t m_groundStamp = 0;
    mutable StateHashMemoPool m_hashMemos;
};
