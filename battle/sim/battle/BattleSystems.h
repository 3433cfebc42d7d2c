#pragma once
// What one battle side asks of the systems that act inside its logic frame but are built in other
// libraries or later: recorded inputs, the wave spawner, bullets and the action hub, map events and
// limits, hero features, the automatic player, the item bar, the dungeon cards, the map, the quad
// tree, result counters and the presentation (views, sounds, time scale, the stepper switch).
//
// The battle holds each through a narrow interface. A slot left empty gets a no-op, so a battle
// runs in a plain test or a command-line tool with nothing attached. Each maker is called with the
// battle, in the battle's fixed construction order, so a system may read what was made before it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/core/StateRegistry.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/UnitSkills.h"

class Battle;
class Unit;
class Hero;
class Monster;

// The extent of a map: size and lower-left corner, in cells.
struct MapBounds {
    int32_t MapX = 0;
    int32_t MapY = 0;
    int32_t MapLeft = 0;
    int32_t MapDown = 0;
};

// The side's map grid, roads and brushes.
class IBattleMap {
public:
    virtual ~IBattleMap() = default;
    virtual void Init() {}
    virtual MapBounds Bounds() const { return {}; }
    // Starting gold written in the map file.
    virtual int32_t InitGold() const { return 0; }
    // Grid of the hero's end of the road.
    virtual BattleGrid GetHeroPathPos() const { return {}; }
    // Furthest road index the monsters reached (the result line's "path").
    virtual int32_t ValidEndIndex() const { return 0; }
    // Ground height of a cell.
    virtual Fix64 GetGridHeight(BattleGrid grid) const {
        (void)grid;
        return Fix64();
    }
    // Difficulty of the map's wave data; 10000 when unset.
    virtual int32_t DifficultValue() const { return 10000; }
};

// Applies the recorded inputs of the current frame; false when they have not arrived yet.
class IBattleInputs {
public:
    virtual ~IBattleInputs() = default;
    virtual bool CheckInput() { return true; }
    // Frame entries of the side's input log: the network frames whose inputs have arrived.
    virtual int32_t ReceivedFrameCount() const { return 0; }
};

// The wave spawner, with its own timer wheel (advanced by its Update, later in the frame than the
// battle's own). A spawner with no waves still keeps and advances its wheel, since the win check
// runs on it.
class ISpawnManager {
public:
    virtual ~ISpawnManager() = default;
    virtual void Init() {}
    virtual void Update() { SpawnTimer.Update(); }
    // Seconds after start at which player-versus-player waves begin.
    virtual Fix64 PvpSpawnTime() const { return Fix64(); }
    virtual void SpawnWave(const std::vector<int32_t>& args) { (void)args; }

    ::BattleTimer SpawnTimer;
};

// Live bullets.
class IBulletManager {
public:
    virtual ~IBulletManager() = default;
    virtual void Update() {}
    // Copies every bullet's position and rotation into its last ones; false when there is no
    // bullet list (the battle logs it).
    virtual bool RecordLastPos() { return true; }
    // Moves the bullet views between the last and current positions by t.
    virtual void UpdateView(float t) { (void)t; }
};

// The action hub: spawning and killing.
class IActions {
public:
    virtual ~IActions() = default;
    // Creates the hero at pos, stores it in the battle's Hero and answers it (none when absent).
    virtual Hero* SpawnHero(int32_t heroID, FixVector2 pos) {
        (void)heroID;
        (void)pos;
        return nullptr;
    }
    virtual void Kill(Monster* monster, bool playDeathAnim) {
        (void)monster;
        (void)playDeathAnim;
    }
};

class IMapEventManager {
public:
    virtual ~IMapEventManager() = default;
    virtual void Init() {}
    virtual bool HasUfoEvent() const { return false; }
};

// A system whose only part in the battle's own flow is its Init (map limits, hero features,
// dungeon cards) or its constructor (statistics, tutorial hooks).
class IBattlePart {
public:
    virtual ~IBattlePart() = default;
    virtual void Init() {}
};

// The hero's talents applied in battle.
class IHeroFeature : public IBattlePart {
public:
    // The active skills the hero's features have unlocked for this battle.
    virtual const std::vector<int32_t>& UnlockedSkilled() const { return m_none; }

private:
    std::vector<int32_t> m_none;
};

// End-of-battle statistics.
class IStatBattleEnd : public IBattlePart {
public:
    virtual void AddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue) {
        (void)towerID;
        (void)level;
        (void)weaponLevel;
        (void)weaponValue;
    }
    // The hero's lost life: lowered by `life` (damage raises it, heals lower it).
    virtual void HeroDropHpPoint(int32_t life) { (void)life; }
};

// The battle item bar of player-versus-player battles.
class IPropController : public IBattlePart {
public:
    virtual void Update() {}
};

// The automatic player.
class IDefenseAI : public IBattlePart {
public:
    virtual void Update() {}
    virtual void SetStartAI(bool start) { (void)start; }
};

class IQuadTreeManager {
public:
    virtual ~IQuadTreeManager() = default;
    virtual void Init() {}
    virtual void Update() {}
};

// Result counters of the end flow.
class IBattleResult {
public:
    virtual ~IBattleResult() = default;
    virtual void AddGetGold(Fix64 gold) { (void)gold; }
};

// Views, sound and engine switches. Nothing here may change the battle.
class IBattlePresentation {
public:
    virtual ~IBattlePresentation() = default;
    virtual void SetTimeScale(float scale) { (void)scale; }
    virtual void PlaySound(std::string_view name) { (void)name; }
    // Plays the music row of that id; false when there is no such row.
    virtual bool PlayMusic(std::string_view rowID, bool loop) {
        (void)rowID;
        (void)loop;
        return false;
    }
    virtual void HideHeroView() {}
    // Switches the stepper on the battle's root object off: no further frames run.
    virtual void DisableStepper() {}
    // A unit view's local position for this engine frame.
    virtual void SetUnitViewPosition(Unit& unit, float x, float y, float z) {
        (void)unit;
        (void)x;
        (void)y;
        (void)z;
    }
};

// Makers of the systems of one side; each empty slot becomes its no-op.
struct BattleSystems {
    template <class T>
    using Maker = std::function<std::unique_ptr<T>(Battle&)>;

    Maker<IBattleMap> Map;
    Maker<IBattlePart> BuildManager;
    Maker<ISpawnManager> SpawnManager;
    Maker<IBulletManager> BulletManager;
    Maker<IActions> Actions;
    Maker<IMapEventManager> MapEventManager;
    Maker<IBattlePart> MapLimit;
    Maker<IHeroFeature> HeroFeature;
    Maker<IQuadTreeManager> QuadTreeManager;
    Maker<IBattlePart> DungenCard;
    Maker<IPropController> PropController;
    Maker<IDefenseAI> DefenseAI;
    Maker<IStatBattleEnd> StatBattleEnd;
    Maker<IBattleResult> BattleResult;
    Maker<IBattlePart> BattleGuide;
    Maker<IBattleInputs> Inputs;
    // Shared by both sides of a match; none gives a silent one.
    std::shared_ptr<IBattlePresentation> Presentation;
    // Makers of the units' skills and buff managers; none gives the plain ones.
    std::shared_ptr<ISkillFactory> Skills;
    // The units' effects and sounds; none gives a silent one.
    std::shared_ptr<IBattleFx> Fx;
    // The state classes of the units' state machines; none gives the program's own registry.
    std::shared_ptr<const StateRegistry> States;
};
