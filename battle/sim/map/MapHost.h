#pragma once
// What the map and its rules (ground effects, treasures, map events, map limits) ask of their
// battle side, and the map view. The map lives beside the units and never includes them: the
// battle implements IMapHost and does the unit work the map's rules ask for. To the map a unit is
// an opaque pointer it only hands back. Every hook has a silent default, so a plain map test
// plugs in only what it reads; without a side (Side() none) the map's rules install nothing.
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "config/gen/TableEnums.h"

class Unit;
class UnitBattle;
class IMapSceneObject;
namespace table {
struct TargetArgs;
struct TowerDefine;
}  // namespace table

class IMapHost {
public:
    enum class PlacedUnit { None, Blocking, WalkableTower };
    // The unit spawn events the map's rules listen to.
    enum class SpawnKind { Hero, Monster, Tower, GodTower };
    virtual ~IMapHost() = default;

    // ---- the map's own questions --------------------------------------------------------------
    // The unit placed on a grid (BuildManager.HasPlacedUnit): a tower whose row has CanSetWalk
    // lets the hero walk over it.
    virtual PlacedUnit PlacedUnitAt(BattleGrid) const { return PlacedUnit::None; }
    virtual int32_t HeroMovePoint() const { return 0; }
    // Through the hero's move-point setter (which stops at 0).
    virtual void AddHeroMovePoint(int32_t) {}
    // Whether the side's automatic player is running (for the map's error lines).
    virtual bool AIStarted() const { return false; }

    // ---- the side's services (events, timer wheel, random source, log, rules, record, effects) --
    virtual UnitBattle* Side() { return nullptr; }

    // ---- units, as the map's rules touch them ------------------------------------------------------
    // The action hub's spawns; none when the spawn is refused or impossible.
    virtual Unit* SpawnDummyUnit(FixVector2 pos, Fix64 duration, std::string_view name) {
        (void)pos, (void)duration, (void)name;
        return nullptr;
    }
    virtual Unit* SpawnTower(int32_t towerID, FixVector2 pos, Fix64 duration, Fix64 needGold, bool neutral,
                             bool needBuildTime) {
        (void)towerID, (void)pos, (void)duration, (void)needGold, (void)neutral, (void)needBuildTime;
        return nullptr;
    }
    // A monster not from an item and without a host.
    virtual Unit* SpawnMonster(int32_t monsterID, FixVector2 pos, Fix64 duration, Fix64 hpGrowUp, Fix64 goldGrowUp) {
        (void)monsterID, (void)pos, (void)duration, (void)hpGrowUp, (void)goldGrowUp;
        return nullptr;
    }
    // The snowball of a map event: a unit built by hand at a cell, casting the skill of brush 31.
    virtual void SpawnSnowBall(BattleGrid cell, int32_t type, int32_t dir, int32_t dist) {
        (void)cell, (void)type, (void)dir, (void)dist;
    }
    virtual void AddPassiveSkill(Unit* unit, int32_t skillID, int32_t level) { (void)unit, (void)skillID, (void)level; }
    virtual void AddTag(Unit* unit, int32_t tag) { (void)unit, (void)tag; }
    virtual bool HasTag(const Unit* unit, int32_t tag) const {
        (void)unit, (void)tag;
        return false;
    }
    virtual bool IsMatchTags(const Unit* unit, const table::TargetArgs& args, const Unit* source) const {
        (void)unit, (void)args, (void)source;
        return false;
    }
    virtual FixVector3 Position(const Unit* unit) const {
        (void)unit;
        return FixVector3::Zero;
    }
    // A tower's row; none for any other unit.
    virtual const table::TowerDefine* TowerRow(const Unit* unit) const {
        (void)unit;
        return nullptr;
    }
    // BuffManager.AddBuff of the unit.
    virtual void AddBuff(Unit* unit, Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) {
        (void)unit, (void)source, (void)buffID, (void)duration, (void)level, (void)rate;
    }
    // The range type of the unit's normal attack's targets; nothing for a unit without one.
    virtual void SetNormalAttackRangeType(Unit* unit, table::TargetRangeType type) { (void)unit, (void)type; }
    // The configured hit points of a monster, then its hit points to the maximum.
    virtual void SetMonsterHP(Unit* monster, Fix64 hp) { (void)monster, (void)hp; }
    // Handlers for the rest of the battle: a unit's death, and the spawn events (the unit passed).
    virtual void OnUnitDead(Unit* unit, std::function<void()> handler) { (void)unit, (void)handler; }
    virtual void OnSpawn(SpawnKind kind, std::function<void(Unit*)> handler) { (void)kind, (void)handler; }
    // Appends the unit to the side's robber list (targets of skills whose team holds Robber).
    virtual void AddRobber(Unit* unit) { (void)unit; }

    // ---- the hero and the side's purse ----------------------------------------------------------
    virtual Unit* HeroUnit() { return nullptr; }
    // Hero::ChangeLife.
    virtual void ChangeHeroLife(int32_t life, bool force) { (void)life, (void)force; }
    // Sets the hero's life and maximum directly (no event).
    virtual void SetHeroLife(int32_t life, int32_t maxLife) { (void)life, (void)maxLife; }
    virtual Fix64 Gold() const { return Fix64::Zero; }
    virtual void Gold(Fix64 value) { (void)value; }
    // The result counters' gold gained.
    virtual void AddGetGold(Fix64 gold) { (void)gold; }

    // ---- presentation (never changes the battle) ---------------------------------------------------
    // A shown battle (it has an input handler).
    virtual bool IsShown() const { return false; }
    // Whether this side is the local player's (its pick-ups fly to the HUD in a match).
    virtual bool IsLocalPlayerSide() const { return false; }
};

// The map view (drawing the path and the hero's road sign, the objects of map events); absent in
// headless battles.
class IMapView {
public:
    virtual ~IMapView() = default;
    virtual void Init() {}
    virtual void RefreshPath() {}
    virtual void SetRoadSignVisible(bool) {}
    // A scene object of a pool ("Effect", "Unit") or of the tile combiner (pool empty) at a world
    // position; none headless.
    virtual IMapSceneObject* ShowObject(std::string_view pool, std::string_view name, FixVector3 position) {
        (void)pool, (void)name, (void)position;
        return nullptr;
    }
};
