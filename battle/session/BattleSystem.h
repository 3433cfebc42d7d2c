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
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "battle/sim/setup/BattleInfo.h"
#include "config/gen/TableRecords.h"
#include "core/ui/PanelViews.h"
#include "net/BoundManager.h"
#include "net/dispatch/BattleSystemHandlers.h"
#include "player/CardSetModel.h"
#include "protocol/battle/battle_log.h"

class Battle;
namespace table {
class Config;
}

// The battle screen as the application root's pause rule sees it. The battle screen registers
// itself while its object lives (m_battleScreen, by declaration).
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

class BattleSystem : public BoundManager<BattleSystem, netdispatch::BattleSystemHandlers> {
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
    // Tells the server that a finished battle's log is shared (or no longer): ShareReplay (126)
    // with the log id, 1 or 0 and the battle type. No reply is read.
    void ShareReplay(const std::string& logId, bool shared, table::BattleType battleType);

    // nullptr removes it.
    PanelView<BattleScreenView> m_battleScreen;
    BattleScreenView* battleScreen() const { return m_battleScreen.get(); }

private:
    struct Start;
    bool Run(Start& start);

    // The tables the rows above belong to, kept while they are read.
    std::shared_ptr<const table::Config> m_config;

public:
    // ---- second runs: unfinished battles, stored logs, offline robot matches ----
    // None of these sends a start request: the server already holds the battle, or it is offline.

    // The fight buttons' check before the battle they ask for (`action`): offers to resume the
    // player's unfinished battle (WinTwoButton) of the client's replay version while no guide
    // runs: the daily zone's through its manager; a campaign, endless or ladder battle of a check
    // point from 19 up; the dungeon's; the climbing tower's. Accepting resumes it; refusing gives
    // it up (its end as a loss, the statistics, no result screen) and then runs the action. With
    // nothing to offer the action runs at once. A campaign log whose check point is gone offers
    // nothing.
    void TryReconnectBattle(const std::function<void()>& action);
    // The reply of the pause page's save and exit (1504): the server's log of the battle in
    // progress becomes the player's unfinished log (endless and ladder also set the check point,
    // the dungeon its log id).
    void SCSaveUnfinishBattleLog(const SprotoType::SaveUnfinishBattleLog::response& body) override;
    // The resumes: the set-up record rebuilt from the unfinished log (seed, line-up and every
    // recorded frame), opened on loading; the side runs its recorded frames in auto-play behind
    // the replay loading, then the player plays on. False (logged) when nothing could start.
    bool ReStartBattlePve();
    bool ContinueDungen();
    // Loading opens once the floor's map has loaded; a floor without a row or whose map cannot be
    // read shows the error and starts nothing.
    bool ContinueClimbingTower(int32_t levelId);
    // Offered by nothing so far: no resume offer leads to an invasion.
    bool ReStartInvadeBattle();
    // Replays a stored log of a battle that is not PvP. A log that makes no set-up, or a campaign,
    // endless or ladder log whose check point the tables lack, shows "Battle_Not_Found_Video"; a
    // log of another replay version "Battle_Error_Version_Video"; nothing starts then (false).
    bool ReplayBattle(const SprotoType::battle::BattleLog& log);
    // The tutorial's offline robot match: the running PvP guide's configuration and map, the
    // player's Default line-up against the configured robot (side 1, uid 0), seed 0 on both sides
    // so that the match is the same every time. False (logged) without the guide row or a side.
    bool StartGuideRobotPvp();
    // The two set-up records of a started robot match; none when nothing started.
    struct RobotPvpRecords {
        std::shared_ptr<::BattleInfo> self;
        std::shared_ptr<::BattleInfo> robot;
        explicit operator bool() const { return self && robot; }
    };
    // The console's offline robot match on a map: two copies of the player's Default line-up, the
    // robot side automatic, the player's with `useAi`; a test battle. Loading reads the records
    // only when it makes the sides, so a caller may still set them (the test runs' seed).
    RobotPvpRecords StartRobotPvp(const std::string& mapName, bool useAi);
    // The server's verdict on a battle log (1202): one log line, nothing else.
    void CheckBattleLogNotify(const SprotoType::CheckBattleLogNotify::request& push) override;

    // ---- the invasion's paid revival ----
    // Told whether the server granted a revival (its reply's code 0).
    using RebornAnswer = std::function<void(bool granted)>;
    // InvadeReborn (163), the frame header alone. The continue panel has revived and paid already;
    // `answered` hears the reply, so that a refusal can undo it (replies come in request order).
    void CSInvadeReborn(RebornAnswer answered = {});
    void SCInvadeReborn(const SprotoType::InvadeReborn::response& reply) override;

private:
    std::deque<RebornAnswer> m_rebornAnswers;
    // The set-up record of the unfinished log (the player's copy is left as the server sent it);
    // nullptr (logged) without one or when it makes no set-up.
    std::shared_ptr<::BattleInfo> UnfinishedRecord() const;
    // Closes every panel, opens loading with the record (and the opponent's), Battling when asked.
    void OpenLoading(const std::shared_ptr<::BattleInfo>& self, const std::shared_ptr<::BattleInfo>& opponent,
                     bool battling);
    enum class GiveUp { Campaign, Dungeon, Climbing };
    void GiveUpUnfinished(GiveUp variant, const std::function<void()>& action);
    // The climbing floor's map load a resume waits for (its failure notice), dropped by the next.
    base::Subscription m_climbMapFailed;
    uint64_t m_climbLoads = 0;
};
