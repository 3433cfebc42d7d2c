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
#include <string>
#include <string_view>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "base/Wrap32.h"
#include "base/XRect.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/setup/SheetInfo.h"

class ActiveSkillBase;
class BaseSkillAction;
class Battle;
class BattleInfo;
class BattleStateWriter;
class Bullet;
class GodTower;
class Hero;
class IDungeonLevels;
class Map;
class HandCard;
class HandTechCard;
class Monster;
class ObjEventInfo;
class Tower;
class Unit;
namespace table {
struct GridsDefine;
}  // namespace table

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

    // ---- the road, as units and the spawner walk it -------------------------------------------
    // The path from the monsters' door (index 0) through the hero's cell and his planned route.
    virtual const std::vector<BattleGrid>& Path() const = 0;
    // Whether a cell is on the path (a key of its path index).
    virtual bool IsOnPath(BattleGrid grid) const = 0;
    // The path index of a position's cell, or of the path cell nearest to it.
    virtual int32_t InPathIndex(FixVector2 pos) const = 0;
    // The cell of the path becomes the valid end (the hero reached it).
    virtual void MoveTo(BattleGrid grid) = 0;
    // Cuts the path after the valid end and appends route (none: only cuts).
    virtual void Move(const std::vector<BattleGrid>* route) = 0;
    // The map view redraws the path; nothing without a view.
    virtual void RefreshPathView() = 0;
    // Move points the hero pays to step on a cell (1000 for a cell without a brush).
    virtual int32_t GetCostMovePoint(BattleGrid grid) const = 0;
    // Where the monsters of a door come from.
    virtual BattleGrid GetDoor(int32_t doorId) const = 0;
    // The waves as this side scaled them (after Init).
    virtual const std::vector<SheetInfo>& Waves() const = 0;
    // The lane of a monster way kind (0 and 3 the centre lane, 1 one of two, 2 one of three):
    // its corner points, or with `all` one point per path cell. None for way kind 4 or a lane the
    // kind does not have. The lists stay the same objects while the path changes.
    virtual const std::vector<FixVector2>* WayPoints(int32_t wayKind, int32_t lane, bool all) const = 0;
    virtual int32_t GetPrevCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const = 0;
    virtual int32_t GetNextCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const = 0;
    virtual bool IsOnCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const = 0;
    // The cells of a ground-effect brush kind (Posion, Swamp, BlueHoly, PurpleHoly) that lie on
    // the path; empty for any other kind.
    virtual const std::vector<BattleGrid>& GetFunctionGridsOnPath(int32_t brushType) const = 0;
    // The logical map itself, for the systems that live beside it (map events, limits, build
    // rules); none for a map that is not one.
    virtual ::Map* Logical() = 0;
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
    // Whole seconds left before the player-versus-player waves begin (negative once begun); read
    // by the HUD between frames. A spawner without such waves answers -1.
    virtual int32_t PvpSpawnCountTime() const { return -1; }
    // The timer form: the wave index is the argument list's only element.
    virtual void SpawnWave(const std::vector<int32_t>& args) = 0;
    // Starts a wave now; past the last wave it raises GameResult (1).
    virtual void SpawnWave(int32_t wave) = 0;
    // Removes the pending next-wave timer.
    virtual void CancelSpawnTimer() = 0;
    // The wave started last, counted from 0 (-1 before the first), and the number of waves.
    virtual int32_t CurWave() const = 0;
    virtual int32_t TotalWave() const = 0;
    // The spawner's synced fields (current wave, next-wave tick, monsters left per wave).
    virtual void WriteSyncState(BattleStateWriter& writer) const = 0;

    // ---- what the HUD reads between frames ----
    // Seconds until a wave starts.
    virtual Fix64 GetWaveStartLeftTime(int32_t wave) const { return (void)wave, Fix64::Zero; }
    // The logic frame at which the next wave starts by itself; 0 while none is due.
    virtual int32_t SpawnWaveExprieTick() const { return 0; }
    // A wave's definition, for a wave index below TotalWave.
    virtual const SheetInfo& GetWaveDefine(int32_t wave) const {
        (void)wave;
        static const SheetInfo none;
        return none;
    }
    virtual bool IsLastWave(int32_t wave) const { return TotalWave() == wave + 1; }

    ::BattleTimer SpawnTimer;
    // While set, Update does not advance SpawnTimer (the tutorial's pause; its only writer).
    bool PauseSpawn = false;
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
    // A bullet of a row fired by a skill of unit at target (none: aimed at the skill's point);
    // the plain answer fires nothing.
    virtual Bullet* CreateBullet(Unit* unit, Unit* target, ActiveSkillBase* skill, int32_t bulletID) {
        (void)unit, (void)target, (void)skill, (void)bulletID;
        return nullptr;
    }
    // The live bullets' synced state; the plain answer writes nothing.
    virtual void WriteSyncState(BattleStateWriter& writer) const { (void)writer; }
};

// The action hub: spawning and killing. Every spawn gives the unit the battle's next unit id (towers
// and god towers also the next tower number) after its Init and its start of work, and raises the
// unit's spawn event.
class IActions {
public:
    virtual ~IActions() = default;
    // Creates the hero at pos, stores it in the battle's Hero and answers it (none when absent).
    virtual Hero* SpawnHero(int32_t heroID, FixVector2 pos) = 0;
    virtual void Kill(Monster* monster, bool playDeathAnim) = 0;
    // Draws the model, places the monster, assigns its lane, inserts it into the monster list
    // (before the host when there is one), runs its Init and raises MonsterSpawn. None when the
    // row is missing.
    virtual Monster* SpawnMonster(int32_t monsterID, FixVector2 monsterPos, Fix64 duration, Fix64 hpGrowUp,
                                  Fix64 goldGrowUp, bool isPropSpawn, Unit* host) = 0;
    // Builds through the build rules (BuildManager.BuildTower); none when they refuse.
    virtual Tower* SpawnTower(int32_t towerID, FixVector2 towerPos, Fix64 duration, Fix64 needGold, bool neutral,
                              bool needBuildTime) = 0;
    // Places through the build rules (BuildManager.BuildGodTower); none when they refuse.
    virtual GodTower* SpawnGodTower(int32_t godTowerID, FixVector2 towerPos, Fix64 duration, Fix64 cost) = 0;
    // A plain unit at (pos.x, 0, pos.y) in the dummy list; removed after duration when above 0.
    virtual Unit* SpawnDummyUnit(FixVector2 pos, Fix64 duration, std::string_view name) = 0;
    // Removes the tower from the build rules and the battle (tower-despawn event, death, Dispose).
    virtual void DespawnTower(Tower* tower) = 0;
    virtual void DespawnGodTower(GodTower* godTower, bool playDeath) = 0;
    virtual void DespawnMonster(Monster* monster, bool addGold, bool playDeath, bool dispatchDeath,
                                bool playDeadEffect) = 0;
    // Carries out the kind of a skill action from unit on target (may be none); false only for a
    // missed normal-attack hit and a skill that may not be cast.
    virtual bool DoSkillAction(Unit* unit, Unit* target, BaseSkillAction* action) {
        (void)unit, (void)target, (void)action;
        return true;
    }
    // The hub's synced state (its road counters).
    virtual void WriteSyncState(BattleStateWriter& writer) const { (void)writer; }
};

// The build, sell and upgrade rules; made with the battle, asked by the inputs, the action hub and
// the map.
class IBuildManager {
public:
    virtual ~IBuildManager() = default;
    // Charges and creates a tower on a cell; none when the rules refuse. The caller (the action
    // hub's SpawnTower) places it and starts it.
    virtual Tower* BuildTower(int32_t towerID, BattleGrid pos, Fix64 needGold, bool neutral) = 0;
    virtual GodTower* BuildGodTower(int32_t godTowerID, BattleGrid pos, Fix64 cost) = 0;
    // Taken out of the builder's lists by the action hub's despawns.
    virtual void RemoveTower(Tower* tower) = 0;
    virtual void RemoveGodTower(GodTower* godTower) = 0;
    // By tower number (TowerID, GodTowerID); nothing when no such tower stands.
    virtual void SellTower(int32_t towerID) = 0;
    virtual void SellGodTower(int32_t godTowerID) = 0;
    virtual void UpgradeTower(int32_t towerID) = 0;
    virtual void UpgradeTower(Tower* tower, Fix64 cost) = 0;
    // The tower, else the god tower, one of whose footprint cells is (x, y).
    virtual Unit* HasPlacedUnit(int32_t x, int32_t y) const = 0;
    // The towers and god towers the builder registered, in build order: towers still under
    // construction are in, sprite towers (never built) are not. The hero features walk these.
    virtual const std::vector<Tower*>& towers() const = 0;
    virtual const std::vector<GodTower*>& godTowers() const = 0;
    // The builder's tower and god-tower lists, as tower numbers.
    virtual void WriteSyncState(BattleStateWriter& writer) const = 0;

    // ---- the questions the input view asks while a card is dragged (the builder answers them;
    // the plain answers refuse everything) ----
    // Another tower of the row may still be built; otherwise the red tip "Battle_Tower_Max".
    virtual bool IsTowerCountLimit(int32_t towerID) {
        (void)towerID;
        return false;
    }
    virtual bool HasEnoughGoldToBuild(int32_t towerID) const {
        (void)towerID;
        return false;
    }
    virtual bool HasEnoughMovePointToBuild(int32_t godTowerID) const {
        (void)godTowerID;
        return false;
    }
    virtual bool HasGodTower(int32_t godTowerID) const {
        (void)godTowerID;
        return false;
    }
    virtual int32_t GetSameTypeTowerCount(int32_t towerType) const {
        (void)towerType;
        return 0;
    }
    // The footprint stays on the map and on one platform type.
    virtual bool IsSamePlatform(const table::GridsDefine& gridDefine, int32_t x, int32_t y) const {
        (void)gridDefine, (void)x, (void)y;
        return false;
    }
    virtual bool CheckBuildPoint(const table::GridsDefine& gridDefine, int32_t x, int32_t y, bool isOnRoad) const {
        (void)gridDefine, (void)x, (void)y, (void)isOnRoad;
        return false;
    }
};

class IMapEventManager {
public:
    virtual ~IMapEventManager() = default;
    // Creates the map's object events from the parsed map's list.
    virtual void Init(const std::vector<std::shared_ptr<ObjEventInfo>>& events) = 0;
    virtual bool HasUfoEvent() const = 0;
    // The events' synced states.
    virtual void WriteSyncState(BattleStateWriter& writer) const = 0;
};

class IMapLimit {
public:
    virtual ~IMapLimit() = default;
    virtual void Init() = 0;
};

// The hero's talents applied in battle.
// One hero feature that changes a battle item: the feature's level and the item actions it adds.
struct PropFeatureArg {
    int32_t level = 0;
    std::vector<int32_t> IDList;
};

class IHeroFeature {
public:
    virtual ~IHeroFeature() = default;
    virtual void Init() = 0;
    // The active skills the hero's features have unlocked for this battle.
    virtual const std::vector<int32_t>& UnlockedSkilled() const = 0;
    // The effect and sprite-tower model names with the hero's skin replacements applied.
    // The plain answers replace nothing.
    virtual std::string ReplaceEffect(const std::string& effect) const { return effect; }
    virtual std::string ReplaceSpriteTowerModel(const std::string& model) const { return model; }
    // The features that change a battle item, in the order applied; none for an item without.
    virtual const std::vector<PropFeatureArg>* PropFeature(int32_t /*propID*/) const { return nullptr; }
    // The features' synced state (counters their timers keep); the plain answer writes nothing.
    virtual void WriteSyncState(BattleStateWriter& writer) const { (void)writer; }
    // A feature at a level, and a rune, applied during the battle (the card dungeon's techs); the
    // plain answers apply nothing.
    virtual void AddFeature(int32_t id, int32_t level) { (void)id, (void)level; }
    virtual void AddRune(int32_t runeId) { (void)runeId; }
};

// The card dungeon's deck (card-dungeon battles only).
class IDungenCard {
public:
    virtual ~IDungenCard() = default;
    virtual void Init() = 0;
    // The deck's current levels, which the techs read; none until the deck has them.
    virtual const IDungeonLevels* Levels() const = 0;
    // The card inputs.
    virtual void UseCard(int32_t cardId, int32_t x, int32_t y) = 0;
    virtual void DeleteCard(int32_t cardId) = 0;
    virtual void ChooseTech(int32_t cardId) = 0;

    // What the dungeon page reads: the hand in draw order, the open offer, the chosen techs in
    // choice order, the skill cards' level and price cut, the hand limit. The plain answers are an
    // empty deck.
    virtual const std::vector<HandCard*>& HandCards() const {
        static const std::vector<HandCard*> none;
        return none;
    }
    virtual const std::vector<HandTechCard*>& OfferedTechs() const {
        static const std::vector<HandTechCard*> none;
        return none;
    }
    virtual const std::vector<HandTechCard*>& ChosenTechs() const {
        static const std::vector<HandTechCard*> none;
        return none;
    }
    virtual int32_t SkillLevel() const { return 1; }
    virtual int32_t ReducedSkillPrice() const { return 0; }
    virtual int32_t MaxCardNum() const { return 0; }
    // The level caps that level cards raise to (a tower style's, the god towers').
    virtual int32_t GetMaxTowerLevel(int32_t towerStyle) { return (void)towerStyle, 1; }
    virtual int32_t GetMaxGodTowerLevel() const { return 1; }
    // A draw of cards and a tech offer out of turn (the developer console).
    virtual void DrawCard() {}
    virtual void DrawTech() {}
    // The deck's synced state; the plain answer writes nothing.
    virtual void WriteSyncState(BattleStateWriter& writer) const { (void)writer; }
};

// The battle item bar of player-versus-player battles.
class IPropController {
public:
    virtual ~IPropController() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    // The item inputs: the whole argument list (item id, then optionally raw x, raw y).
    virtual void UseItem(const std::vector<int32_t>& args) = 0;
    virtual bool BuySlot() = 0;
    virtual void BuyTimeCount() = 0;
    // The bar's synced state (slots, recharge, ban, counts); the plain answer writes nothing.
    virtual void WriteSyncState(BattleStateWriter& writer) const { (void)writer; }
};

// The automatic player.
class IDefenseAI {
public:
    virtual ~IDefenseAI() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void SetStartAI(bool start) = 0;
    // The hero walked a route.
    virtual void DoHeroWalk(const std::vector<BattleGrid>& route) = 0;
    // Ids of the god towers already placed.
    virtual std::vector<int32_t>& AlreadyBuildHero() = 0;
};

// The index of the side's towers, rebuilt from the tower list.
class IQuadTreeManager {
public:
    virtual ~IQuadTreeManager() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    // The towers whose bodies the index gives for rect, in the index's order.
    virtual std::vector<Unit*> RetrieveTowers(const XRect& rect) const = 0;
    // The same into `towers`, whose buffer stays.
    virtual void RetrieveTowersInto(const XRect& rect, std::vector<Unit*>& towers) const {
        towers = RetrieveTowers(rect);
    }
};

// Per-battle counters that skills write (the end report reads them). Sums wrap as 32-bit
// integers do. The tower maps are keyed by the line-up's own tower types: a type that a hero
// feature put in place of a line-up tower counts under the type it replaced.
struct BattleStatData {
    int32_t HeroUseSkillCount = 0;
    int32_t HeroAttackCount = 0;
    int32_t HeroAttackDamage = 0;
    // Tower type -> count or damage, in the order the types first counted.
    base::OrderedMap<int32_t, int32_t> TowerUseSkillCount;
    base::OrderedMap<int32_t, int32_t> TowerAttackCount;
    base::OrderedMap<int32_t, int32_t> TowerAttackDamage;
    // The side's set-up, whose replacements map the types; none counts every type as given.
    const BattleInfo* info = nullptr;

    void AddTowerUseSkillCount(int32_t towerType, int32_t count) { Add(TowerUseSkillCount, OwnType(towerType), count); }
    void AddTowerAttackCount(int32_t towerType, int32_t count) { Add(TowerAttackCount, OwnType(towerType), count); }
    void AddTowerAttackDamage(int32_t towerType, int32_t damage) { Add(TowerAttackDamage, OwnType(towerType), damage); }
    // The line-up's type the given one stands for (itself unless it replaced one).
    int32_t OwnType(int32_t towerType) const;

private:
    static void Add(base::OrderedMap<int32_t, int32_t>& map, int32_t key, int32_t value) {
        auto it = map.find(key);
        if (it == map.end())
            map.insert({key, value});
        else
            it.value() = base::WrapAdd(it->second, value);
    }
};

// Result counters of the end flow, written by the simulation.
class IBattleResult {
public:
    virtual ~IBattleResult() = default;
    // The counters that skills write and the score of killed monsters (the plain ones keep them).
    virtual BattleStatData& StatData() { return m_statData; }
    virtual void AddKillMonsterScore(Fix64 score) { m_killMonsterScore += score; }
    virtual Fix64 KillMonsterScore() const { return m_killMonsterScore; }
    // Gold gained (the starting gold counts).
    virtual void AddGetGold(Fix64 gold) = 0;
    // The hero's net lost life (Stat.HeroDropHpPoint) is lowered by `life`: damage raises it,
    // heals lower it.
    virtual void HeroDropHpPoint(int32_t life) = 0;
    // Gold spent on builds.
    virtual void AddSpendGold(Fix64 gold) = 0;
    // The time bonus: the waiting time an early wave call saved.
    virtual void AddKillTime(Fix64 time) = 0;
    // Cells the hero walked (Stat.HeroMoveCount).
    virtual void AddHeroMoveCount(int32_t cells) = 0;
    virtual void WriteSyncState(BattleStateWriter& writer) const = 0;
    // The star rating 0 to 3 read at the end; a result that does not know its battle gives 3, as a
    // battle that has not finished initialising does.
    virtual int32_t Star() const { return 3; }

private:
    BattleStatData m_statData;
    Fix64 m_killMonsterScore;
};
