#pragma once
// One side of a battle: it owns the side's managers, keeps its unit lists, gold and logic-frame
// counter, and runs one logic frame at a time in a fixed order. Everything that happens in a battle
// happens inside a logic frame, driven only by the set-up record, the recorded inputs, the seeded
// random source and the frame-counted timer wheel; views read the battle between frames.
//
//   BattleInfo info;                         // filled by the battle starter
//   Battle battle(info, config, systems);    // systems: every rule slot filled (battle/run's
//   battle.Init();                           // standard rules do that), views optional
//   while (!battle.IsOver) battle.Update();
//   uint64_t h = battle.StateHash();
//
// Errors. Update and InnerUpdate are the one step every driver reaches (the stepper, the facade,
// tools, a verifier), and the one place where an error raised inside a logic frame is caught: the
// frame ends there (what ran of it stays), the error is logged, the frame counts as done and the
// next frame runs, the same on every peer. Nothing else in the battle catches.
//
// Units. A unit family (battle/sim/units) creates its units with Units(), hands them to
// Adopt (the battle keeps every unit alive until it is destroyed itself, so skills, bullets and
// timers may keep pointers to dead units) and puts them into its list. The lists hold every unit
// of their kind in creation order; a dead unit stays in its list until the dead-unit removal of the
// same or a later frame. Every unit gets its id from NextUnitID (first unit 1), towers and god
// towers their tower number from NextTowerUnitID.
//
// Each unit family writes its synced fields (id, position, life, state, ...) in its
// WriteSyncState; the battle combines them in list order for the state hash and the dump.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "battle/sim/battle/BattleSystems.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleTech.h"

namespace table {
class Config;
}
class Unit;
class Hero;
class Monster;
class BattleUpdate;
class UnitBattle;
class IInputHandlerView;

class Battle {
public:
    // Builds the side in its fixed order (tower replacement, then the managers). `info` and
    // `config` must outlive the battle. The record's `battle` becomes this battle. A rule slot
    // left empty (or whose maker makes nothing) raises std::invalid_argument naming the slot,
    // before anything is changed.
    Battle(::BattleInfo& info, const table::Config& config, BattleSystems systems);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // After the map and unit views are loaded; the own side first, then the opponent's.
    void Init();
    // One logic frame when not paused.
    void Update();
    // One logic frame regardless of the pause flag. An error raised inside ends the frame (see
    // above).
    void InnerUpdate();
    // Logic frames that an error ended, since the battle was made.
    int32_t FrameErrors() const { return m_frameErrors; }
    // Two logic frames at once while paused (an input given while paused acts at once); nothing
    // while running.
    void ForceUpdate();

    bool Pause() const { return isPause; }
    void Pause(bool value) { isPause = value; }
    Fix64 Gold() const { return gold; }
    // Negative values are stored as 0; raises GoldChanged with the stored value.
    void Gold(Fix64 value);
    int32_t Frame() const { return battleFrame; }
    // Frames 3, 6, 9, ...: the frames on which player-versus-player inputs apply.
    bool IsKeyFrame() const;
    bool CheckInput();

    // Views between frames: each monster, the hero, then the bullets, by t in (0, 1].
    void UpdateView(float interpolation);
    void RecordLastPos();

    void AllMonsterStun();
    void AllMonsterRun();
    void AllMonsterDie();
    bool IsAllMonsterDie() const;
    // Scheduled by the spawner on its own timer wheel once the last wave has spawned.
    void CheckGameWin();
    // 1 win, 0 draw, negative loss. Only the first call counts.
    void GameResult(int32_t ret);
    // "uid:{0},path:{1},gold:{2},life:{3},frame{4}".
    static std::string GetResultStatus(const Battle& battle);
    // The status line of this side's end (both sides' lines in a match), whatever the record
    // held before; empty until the battle ended.
    const std::string& EndLine() const { return m_endLine; }

    // Keeps a subscription for the battle's life: for a handler that outlives the object that
    // added it (some skill handlers do). It ends with the battle, or with the event's owner.
    void Hold(base::Subscription subscription) { m_held.push_back(std::move(subscription)); }

    // The opponent's battle in a player-versus-player match, or none.
    Battle* Opponent() const { return BattleInfo->OpponentBattle; }
    const table::Config& Config() const { return *m_config; }

    // ---- units ---------------------------------------------------------------------------------
    // What the units read and ask of this side; units are created with it.
    UnitBattle& Units() { return *m_unitBattle; }
    // Keeps the unit alive for the battle's life and answers it.
    template <class T>
    T* Adopt(std::shared_ptr<T> unit) {
        T* raw = unit.get();
        m_units.push_back(std::shared_ptr<Unit>(std::move(unit)));
        return raw;
    }
    // The next unit id (the first is 1) and the next tower / god-tower number.
    int32_t NextUnitID() { return ++unitID; }
    int32_t NextTowerUnitID() { return ++towerUnitID; }
    int32_t UnitCount() const { return unitID; }

    // ---- state hash ----------------------------------------------------------------------------
    // The side's synced state: frame, random state, timers, gold, result fields, the map, then every
    // unit list in update order (towers, monsters, dummies, god towers, robbers, hero), each unit
    // through its family's WriteSyncState, then the live bullets.
    void WriteSyncState(BattleStateWriter& writer) const;
    uint64_t StateHash() const;
    std::string StateDump() const;

    // ---- managers, in construction order -------------------------------------------------------
    ::BattleInfo* BattleInfo;
    std::unique_ptr<IBattleInputs> Inputs;
    std::unique_ptr<::BattleEvent> BattleEvent;
    std::unique_ptr<IBattleMap> Map;
    std::unique_ptr<IBuildManager> BuildManager;
    std::unique_ptr<ISpawnManager> SpawnManager;
    std::unique_ptr<::BattleTimer> BattleTimer;
    std::unique_ptr<::BattleLog> BattleLog;
    std::unique_ptr<IBulletManager> BulletManager;
    std::unique_ptr<IActions> Actions;
    std::unique_ptr<BattleRandom> Random;
    std::unique_ptr<::BattleProperty> BattleProperty;
    std::unique_ptr<::BattleTech> BattleTech;
    std::unique_ptr<IMapEventManager> MapEventManager;
    std::unique_ptr<IMapLimit> MapLimit;
    std::unique_ptr<IHeroFeature> HeroFeature;
    std::unique_ptr<IQuadTreeManager> QuadTreeManager;
    std::unique_ptr<IDungenCard> DungenCard;          // card-dungeon battles only
    std::unique_ptr<IPropController> PropController;  // player-versus-player only
    std::unique_ptr<IDefenseAI> DefenseAI;            // none in card-dungeon battles without UseDefenseAI
    std::unique_ptr<IStatBattleEnd> StatBattleEnd;
    std::unique_ptr<IBattleResult> BattleResult;
    std::unique_ptr<IBattleGuide> BattleGuide;
    std::shared_ptr<ISkillFactory> Skills;
    std::shared_ptr<const StateRegistry> States;
    // The battle-wide view; silent when the battle was made without one.
    std::shared_ptr<IBattleFx> Fx;
    // The views of spawned and removed units; silent (no views) when the battle was made without.
    std::shared_ptr<IUnitSpawnView> UnitViews;
    // The battle screen's build icons; silent when the battle was made without a screen.
    std::shared_ptr<IBattlePresentation> Presentation;
    // The shown side's touch input, owned by the view (it expires with it); none without a screen.
    std::weak_ptr<const IInputHandlerView> InputHandler;
    // The stepper on the battle's root object; set by BattleUpdate::Init, switched off by the end.
    BattleUpdate* Stepper = nullptr;

    bool IsOver = false;
    ::Hero* Hero = nullptr;
    std::vector<Unit*> Monsters;
    std::vector<Unit*> Towers;
    std::vector<Unit*> Dummys;
    std::vector<Unit*> Robbers;
    std::vector<Unit*> GodTowers;
    bool Inited = false;
    bool playingBossBgm = false;

private:
    // Whether the side gets the automatic player.
    static bool HasDefenseAI(const ::BattleInfo& info);
    static void CheckRules(const ::BattleInfo& info, const BattleRules& rules);
    void Build(::BattleInfo& info, BattleSystems& systems);
    void OpenLogFile(const BattleMaker<BattleLogFile>& maker);
    void ReplaceTower(::BattleInfo& info);
    void RunFrame();
    void RegisterGameOver();
    void RegisterMonsterSpawn();
    void OnMonsterSpawn(Monster* monster);
    void CheckBossBgm();
    void UpdateDefenseAI();
    void OnOpponentGameOver(bool opponentWon);
    void OnOwnGameOver(bool isWin);
    void ConfirmGameWin();
    void UpdateUnit();
    void RemoveDeadUnit();
    int32_t CountBossMonsters() const;
    bool IsBossMonster(const Monster& monster) const;
    void RecordUnitLastPos();
    void UpdatePositionView(Unit& unit, float t);
    int32_t HeroLife() const;

    const table::Config* m_config;
    std::unique_ptr<UnitBattle> m_unitBattle;
    std::vector<std::shared_ptr<Unit>> m_units;
    // This side's handler on the opponent's game over, taken back when this side goes first.
    base::Subscription m_opponentGameOver;
    // Handlers that outlive the objects that added them (Hold).
    std::vector<base::Subscription> m_held;
    bool isPause = false;
    Fix64 gold;
    int32_t battleFrame = 0;
    int32_t unitID = 0;
    int32_t towerUnitID = 0;
    int32_t m_frameErrors = 0;
    std::string m_endLine;
};
