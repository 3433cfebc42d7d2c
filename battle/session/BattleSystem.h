#pragma once
// Starts the battles of every mode the player enters from a level window, and keeps the running
// battle's context for the rest of the client: its type, stage, check point, fixed configuration,
// set-up record and the player's battle side.
//
// A start builds the player's set-up record (from the team or from a fixed configuration), fixes
// the mode number, map and seed, hides the campaign map, closes every panel, opens the loading
// panel with the record under "self" and sends the mode's start request through the mode's
// manager. Loading then makes the battle through the facade (battle/run), after filling the
// record's senders (BattleSenders) and with the side's debug log file (BattleLogFiles).
//
// A start that cannot build its record (a team without heroes or whose main hero the player does
// not own, a tower type without a level-1 row, a configured hero the configuration lacks, an
// empty branch line-up, a climbing floor or dungeon row the tables lack, an empty map list) is
// refused before its first step: logged, nothing hidden, closed, opened or sent, false answered.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "battle/sim/setup/BattleInfo.h"
#include "config/gen/TableRecords.h"
#include "core/ManagerComponent.h"
#include "player/CardSetModel.h"

class Battle;
namespace table {
class Config;
}

// The battle screen as the application root's pause rule sees it. The battle screen registers
// itself while its object lives (SetBattleScreen).
class BattleScreenView {
public:
    virtual ~BattleScreenView() = default;
    virtual bool IsOpen() const = 0;
    // A battle exists and is not over.
    virtual bool BattleRunning() const = 0;
    virtual bool IsPvp() const = 0;
    // Opens the pause menu.
    virtual void OnClickOption() = 0;
    // Tears down the screen's battle before another one (a replay) starts; with unloadResources
    // also the loaded bundles and unused assets.
    virtual void CleanBattle(bool /*unloadResources*/) {}
};

class BattleSystem : public ManagerComponent<BattleSystem> {
public:
    enum class BattleStage : int32_t { UnBattle = 0, Battling = 1, Result = 2 };

    // The battle type of the last start.
    table::BattleType m_battle_type = table::BattleType::Pve;
    // UnBattle until a start, Battling from it until the result screen is left (OnResultEnd).
    BattleStage m_stage = BattleStage::UnBattle;
    // The check point of the running campaign or invasion battle; rows of m_config.
    const table::CheckPointDefine* m_check_point_battle = nullptr;
    // The fixed configuration of the running battle, or none when the player's own team plays.
    const table::BattleConfig* m_battle_config = nullptr;
    // The player's battle side, set by loading.
    Battle* m_battle = nullptr;
    // The set-up record handed to loading.
    std::shared_ptr<::BattleInfo> BattleInfo;
    // Raised after a campaign start with the check point's Level.
    base::Event<int32_t> on_pve_start;

    // ---- starts (true when started) ----
    // The battle type follows the check point's Difficult: 0 Endless, 7 EndlessLadder, else Pve.
    // Without a configuration the team is the given line-up (the Default one when none is given),
    // both in the battle and in its start request.
    bool StartBattlePve(const table::CheckPointDefine& checkPoint, const table::BattleConfig* config = nullptr,
                        const CardSetModel* team = nullptr);
    bool StartBattleInvade(const table::CheckPointDefine& checkPoint, const table::BattleConfig* config = nullptr);
    // The current daily zone (DailyInstanceZoneSystem::CurDailyData) with the given team.
    bool StartBattleDailyZone(const CardSetModel* team, const table::BattleConfig* config = nullptr);
    bool StartDungenBattle(int32_t mainHeroId);
    bool StartClimbingTower(int32_t floor, const CardSetModel* team);
    // A test battle with a prepared record: no start request, and it never sends its inputs.
    void StartBattle(const std::shared_ptr<::BattleInfo>& record);

    // ---- set-up records (nullptr, logged, when the record cannot be built) ----
    // The player's side from the team, or from the Default line-up when none is given.
    std::shared_ptr<::BattleInfo> GetPlayerBattleInfo(const CardSetModel* team = nullptr) const;
    // The dungeon side: the main hero, every other owned hero as a god tower, the given tower
    // types, no battle items.
    std::shared_ptr<::BattleInfo> GetDungenBattleInfo(const std::vector<int32_t>& towerTypes, int32_t mainHeroId) const;
    // The runes in battle use that the player owns, in use order.
    std::vector<::BattleInfo::Rune> GetPlayerRuneInfo() const;
    // A configured battle of the player's side: the branch line-up with the configuration's hero
    // levels, techs that raise the towers they control; no runes, no battle items, no version.
    std::shared_ptr<::BattleInfo> GetDisposeBattleInfo(const table::BattleConfig& config) const;
    // The configuration alone (a robot's side): its heroes, techs, towers and battle items.
    std::shared_ptr<::BattleInfo> GetBattleInfoFromConfig(const table::BattleConfig& config) const;
    // A test battle: the player's hero as main hero, every other owned hero, every level-1 tower
    // with a style, the player's techs, runes and battle items; mode 100002, seed 0.
    std::shared_ptr<::BattleInfo> GetTestInfo(int32_t heroId) const;

    void SetBattleStage(BattleStage stage) { m_stage = stage; }
    // The result screen was left: UnBattle, and the game clock is synchronised.
    void OnResultEnd();

    // nullptr removes it.
    void SetBattleScreen(BattleScreenView* screen) { m_battleScreen = screen; }
    BattleScreenView* battleScreen() const { return m_battleScreen; }

private:
    struct Start;
    bool Run(Start& start);

    BattleScreenView* m_battleScreen = nullptr;
    // The tables the rows above belong to, kept while they are read.
    std::shared_ptr<const table::Config> m_config;

public:
    // ---- stand-in until the second runs' feature ----
    // Offers to continue an unfinished battle, then (or with none) runs the action. So far only
    // the daily zone's battle restored at the log-in is offered: the player's unfinished log of
    // the client's replay version, no guide running, of battle type DailyZone.
    void TryReconnectBattle(const std::function<void()>& action);
};
