#pragma once
// The rule slots of one battle side: the systems that act inside its logic frame, each held by the
// battle through one of these interfaces. They live below units/ and map/, so that the real
// systems (the spawner and the unit states in units/, the map events and limits in map/, the
// build rules and the input step in battle/, skills, bullets and the action hub in battle/skills,
// the automatic player in battle/ai) implement them where they belong.
//
// A rule decides the battle, so none has a silent default: every slot is filled, by the facade's
// standard rules (battle/run) or by a test that says which system it plugs in. Interfaces grow
// as the systems that call them land.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/XRect.h"
#include "battle/sim/core/BattleTimer.h"

class Battle;
class BattleStateWriter;
class Hero;
class IDungeonLevels;
class Monster;
class ObjEventInfo;
class Unit;

// The extent of a map: size and lower-left corner, in cells.
struct MapBounds {
    int32_t MapX = 0;
    int32_t MapY = 0;
    int32_t MapLeft = 0;
    int32_t MapDown = 0;
};

// The side's map grid, roads and brushes over its parsed map.
class IBattleMap {
public:
    virtual ~IBattleMap() = default;
    virtual void Init() = 0;
    virtual MapBounds Bounds() const = 0;
    // Starting gold written in the map file.
    virtual int32_t InitGold() const = 0;
    // Grid of the hero's end of the road.
    virtual BattleGrid GetHeroPathPos() const = 0;
    // Furthest road index the monsters reached (the result line's "path").
    virtual int32_t ValidEndIndex() const = 0;
    // Ground height of a cell.
    virtual Fix64 GetGridHeight(BattleGrid grid) const = 0;
    // Difficulty of the map's wave data, as stored.
    virtual int32_t DifficultValue() const = 0;
    // The parsed map's object events, for the map events' set-up.
    virtual const std::vector<std::shared_ptr<ObjEventInfo>>& GetObjEventInfoList() const = 0;
    // The map's synced state (road, valid end, the waves as this side scaled them).
    virtual void WriteSyncState(BattleStateWriter& writer) const = 0;
};

// Applies the recorded inputs of the current frame; false when they have not arrived yet.
class IBattleInputs {
public:
    virtual ~IBattleInputs() = default;
    virtual bool CheckInput() = 0;
};

// The wave spawner, with its own timer wheel (advanced by its Update, later in the frame than the
// battle's own). The win check runs on that wheel.
class ISpawnManager {
public:
    virtual ~ISpawnManager() = default;
    virtual void Init() = 0;
    // Advances the spawner one frame, its wheel included.
    virtual void Update() = 0;
    // Seconds after start at which player-versus-player waves begin.
    virtual Fix64 PvpSpawnTime() const = 0;
    virtual void SpawnWave(const std::vector<int32_t>& args) = 0;

    ::BattleTimer SpawnTimer;
};

// Live bullets.
class IBulletManager {
public:
    virtual ~IBulletManager() = default;
    virtual void Update() = 0;
    // Copies every bullet's position and rotation into its last ones; false when there is no
    // bullet list (the battle logs it).
    virtual bool RecordLastPos() = 0;
    // Moves the bullet views between the last and current positions by t.
    virtual void UpdateView(float t) = 0;
};

// The action hub: spawning and killing.
class IActions {
public:
    virtual ~IActions() = default;
    // Creates the hero at pos, stores it in the battle's Hero and answers it (none when absent).
    virtual Hero* SpawnHero(int32_t heroID, FixVector2 pos) = 0;
    virtual void Kill(Monster* monster, bool playDeathAnim) = 0;
};

// The build, sell and upgrade rules; made with the battle, asked by the inputs and the map.
class IBuildManager {
public:
    virtual ~IBuildManager() = default;
};

class IMapEventManager {
public:
    virtual ~IMapEventManager() = default;
    // Creates the map's object events from the parsed map's list.
    virtual void Init(const std::vector<std::shared_ptr<ObjEventInfo>>& events) = 0;
    virtual bool HasUfoEvent() const = 0;
};

class IMapLimit {
public:
    virtual ~IMapLimit() = default;
    virtual void Init() = 0;
};

// The hero's talents applied in battle.
class IHeroFeature {
public:
    virtual ~IHeroFeature() = default;
    virtual void Init() = 0;
    // The active skills the hero's features have unlocked for this battle.
    virtual const std::vector<int32_t>& UnlockedSkilled() const = 0;
};

// The card dungeon's deck (card-dungeon battles only).
class IDungenCard {
public:
    virtual ~IDungenCard() = default;
    virtual void Init() = 0;
    // The deck's current levels, which the techs read; none until the deck has them.
    virtual const IDungeonLevels* Levels() const = 0;
};

// The battle item bar of player-versus-player battles.
class IPropController {
public:
    virtual ~IPropController() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
};

// The automatic player.
class IDefenseAI {
public:
    virtual ~IDefenseAI() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void SetStartAI(bool start) = 0;
};

// The index of the side's towers, rebuilt from the tower list.
class IQuadTreeManager {
public:
    virtual ~IQuadTreeManager() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    // The towers whose bodies the index gives for rect, in the index's order.
    virtual std::vector<Unit*> RetrieveTowers(const XRect& rect) const = 0;
};

// Result counters of the end flow, written by the simulation.
class IBattleResult {
public:
    virtual ~IBattleResult() = default;
    // Gold gained (the starting gold counts).
    virtual void AddGetGold(Fix64 gold) = 0;
    // The hero's net lost life (Stat.HeroDropHpPoint) is lowered by `life`: damage raises it,
    // heals lower it.
    virtual void HeroDropHpPoint(int32_t life) = 0;
};
