#pragma once
// PvP battles and rankings: the match (search, cancel, ready line-up), the battlefield that builds
// both sides and starts the two-sided battle, the lock-step relay that files the server's frames
// into both input logs, the season countdown; what the player load hands it (grooves, wins). All
// on the main thread; requests are not waited for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "core/ui/PanelViews.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "net/BoundManager.h"
#include "net/dispatch/PvpSystemHandlers.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/player/mode_state.h"
#include "pvp/GrooveRules.h"
#include "services/ChannelSdks.h"

class Battle;
class BattleInfo;

// The arena panel (UIPanel::Pvp) as the PvP manager redraws it: its controller registers itself
// (its PanelView, offered by the panel) for its whole life and takes itself away when it goes.
class PvpArenaView {
public:
    virtual ~PvpArenaView() = default;
    // The groove row: one cell per groove shown, each with its state.
    virtual void ShowTreasureBoxStatus() = 0;
    // After a groove was bought or opened: the row's refresh button.
    virtual void RefreshTreasureBox() = 0;

    // The rank view, filled by the rank replies whether or not the panel is open. An absent
    // list arrives as an empty one.
    using RankEntries = std::vector<std::shared_ptr<SprotoType::pvp::PvpCountryRank>>;
    // The player's own entry; nullptr when a reply carries none (the own texts stay as they were).
    virtual void UpdateSelfInfo(const std::shared_ptr<SprotoType::pvp::PvpCountryRank>& self) = 0;
    virtual void InitRank(const RankEntries& entries) = 0;
    virtual void InitFriendRank(const RankEntries& entries) = 0;
    virtual void InitSeasonRank(const RankEntries& entries) = 0;
    // The replay view: the no-battle tip, then one entry per recent battle in list order.
    virtual void ShowNoneReplayInfoTip(bool shown) = 0;
    virtual void InitReplayList(const std::vector<std::shared_ptr<SprotoType::pvp::BattleField>>& fields) = 0;
};

class PvpSystem : public BoundManager<PvpSystem, netdispatch::PvpSystemHandlers> {
public:
    using Grooves = base::OrderedMap<int64_t, std::shared_ptr<SprotoType::player::PvpChestGroove>>;
    // The chest grooves by idx: the player model's own map (set at every player load, so changes
    // through either are seen by both); nullptr before the first load.
    std::shared_ptr<Grooves> TreasureBoxDic;
    // PvP wins, from the player's task counters at the load.
    int32_t WinCount = 0;

    // ---- matches and the lock-step relay ----
    // Frame time gathered toward the next second of the season countdown.
    float SecondTime = 0;
    // No match was asked for in this run of the client (a restarted client sent into a running
    // match); set false by the first CSPvpMatch and never back. The loader reads it.
    bool ReloginPushPvp = true;
    // The battlefield of the match being prepared (the prepare panel reads its players and map):
    // a successful match reply or push, or a battlefield push in which someone is not ready.
    std::shared_ptr<SprotoType::pvp::BattleField> m_battle_field;
    // The two sides of the PvP battle or replay last started; relayed inputs go into their logs.
    std::shared_ptr<BattleInfo> selfBattleInfo;
    std::shared_ptr<BattleInfo> opponentBattleInfo;
    // Game-clock second at which the chest cool-down ends.
    int32_t TreasureBoxCdTime = 0;
    // Seconds left in the season, counted down once a second of scaled time.
    int32_t SeasonTimeLeft = 0;
    // Single listeners: setting one replaces the last. The match and cancel callbacks run once
    // and are cleared; the others stay.
    std::function<void(bool)> on_pvp_match;
    std::function<void(bool)> on_cancel_match;
    std::function<void(const SprotoType::PvpReadyNotify::request&)> on_ready_match;
    std::function<void(int32_t)> OnEmojiNotify;
    std::function<void()> OnPvpBattleStart;

    // Asks for an opponent (200); a callback still pending is replaced.
    void CSPvpMatch(std::function<void(bool)> callback);
    // Stops the search (202); nothing while a cancel is pending or before the player is loaded.
    // The match callback stays pending.
    void CSCancelPvpMatch(std::function<void(bool)> callback = {});
    // The Default line-up as the player's ready line-up (203, no reply).
    void CSReadyForBattle();
    // Starts the two-sided battle: the campaign map hidden, every panel closed, loading opened
    // with "self" and "opponent", the battle stage Battling.
    void StartPvp(const std::shared_ptr<BattleInfo>& self, const std::shared_ptr<BattleInfo>& opponent);

    void SCPvpMatch(const SprotoType::PvpMatch::response& body) override;
    void SCPvpMatchNotify(const SprotoType::PvpMatchNotify::request& push) override;
    void SCCancelPvpMatch(const SprotoType::CancelPvpMatch::response& body) override;
    void SCPvpReadyNotify(const SprotoType::PvpReadyNotify::request& push) override;
    void SCPvpBattleFieldNotify(const SprotoType::PvpBattleFieldNotify::request& push) override;
    // Throws when no battlefield has built the two sides yet: the dispatch's guard logs and drops it.
    void SCPvpBattleUpdateNotify(const SprotoType::PvpBattleUpdateNotify::request& push) override;
    void SCPvpBattleStartNotify(const SprotoType::PvpBattleStartNotify::request& push) override;
    void SCEmojiNotify(const SprotoType::EmojiNotify::request& record) override;

    // ---- results and chest grooves ----
    // The match's result (PvpBattleResult, 209), sent once by the end flow of a live match with
    // the own side, the winner's uid (0 for a draw) and the own side's result text.
    void CSPvpBattleResult(const Battle& battle, int64_t winner, const std::string& result);
    // What CSPvpBattleResult does with the built request: an own win takes the first open groove
    // and counts, the request goes out, then the win's task points.
    void SendPvpBattleResult(const SprotoType::PvpBattleResult::request& request);
    // The result reply: the medal change, the end screen, the groove row, the highest medals.
    // Throws when no match has built its sides: the dispatch's guard logs and drops the reply.
    void SCGetPvpBattleResult(const SprotoType::PvpBattleResult::response& reply) override;
    // Raises the player's highest medal count to the current one.
    void RefreshPvpCount();
    // The groove requests, each with the own uid: the reset the player paid for (217), the
    // cool-down (219), a bought groove (220).
    void CSGetPvpResetTreasurebox();
    void CSGetPvpTreasureboxCdTime();
    void CSGetPvpBuySlot(int32_t index);
    void SCPvpResetTreasurebox(const SprotoType::PvpResetTreasurebox::response& reply) override;
    void SCTreasureboxCdTime(const SprotoType::PvpTreasureboxCdtime::response& reply) override;
    void SCGetPvpBuySlot(const SprotoType::PvpBuySlot::response& reply) override;
    // The museum's chest facility: the first locked groove opens (no request), the row redrawn.
    void AddOneSlot();
    // The arena panel's groove row, offered by the panel while it lives (empty: none).
    PanelView<PvpArenaView> m_arena_view;
    PvpArenaView* ArenaView() const { return m_arena_view.get(); }

    // Every frame: the season countdown over the frame's scaled time (CountDown).
    void Update() override;
    void CountDown(float frameSeconds);

    // ---- ranks, recent battles and replays ----
    // Raised with every country rank reply (the rank panel's page and leader widgets keep listening).
    engine::Event<const SprotoType::PvpRank::response&> m_action_on_pvp_rank_load;
    // PvpRank (215): the player's uid, page 1 of 100.
    void CSGetPvpRank();
    // The season countdown restarts from the reply; the arena view takes the own entry, the
    // country list and the last season's list; then the event.
    void SCPvpRank(const SprotoType::PvpRank::response& reply) override;
    // PvpRankFriend (216): the account type the player logged in with and the friends' account ids.
    void CSGetPvpRankFriend();
    // The friends' list first, then the own entry.
    void SCPvpRankFriend(const SprotoType::PvpRankFriend::response& reply) override;
    // PvpReplay (218): the player's recent battles.
    void CSGetPvpReplay();
    // The no-battle tip exactly when the list is empty, then the list.
    void SCPvpReplay(const SprotoType::PvpReplay::response& reply) override;
    // GetPvpBattleLog (212): one recent battle's battlefield, to watch it again.
    void CSGetPvpBattleLog(const std::string& logId);
    // Both sides rebuilt from the battlefield (watched from the side that reported its result) and
    // started like a live match, as a replay. No battlefield, or one that makes no two sides:
    // "Battle_Not_Found_Video"; another replay version: "Battle_Error_Version_Video"; nothing starts
    // then and the sides of the last match stay.
    void SCGetPvpBattleLog(const SprotoType::GetPvpBattleLog::response& reply) override;
    // Asks for a stored battle log of another mode (GetBattleLog, 117, not shared) and shows the
    // waiting overlay.
    void CSGetBattleLog(const std::string& logId, int32_t battleType);
    // The overlay hidden; the log replayed (BattleSystem::ReplayBattle), or "Battle_Not_Found_Video".
    void SCGetBattleLog(const SprotoType::GetBattleLog::response& reply) override;

private:
    // What a sent win changed ahead of its reply.
    struct PendingWin {
        std::shared_ptr<SprotoType::player::PvpChestGroove> groove;
        bool counted = false;
    };
    void UndoWin(const PendingWin& pending);
    PendingWin m_pendingWin;

    // The server's grooves merged into the shared map, stored back into the player model.
    void MergeGrooves(const std::vector<std::shared_ptr<SprotoType::player::PvpChestGroove>>& grooves);
    void StoreGrooves();
    void ShowTreasureBoxStatus();
    void RefreshTreasureBox();

    // The battlefield push's routine: the prepare panel when someone is not ready, both sides
    // built, then the start once the start-up's stages are finished.
    engine::Routine StartPvpGame(std::shared_ptr<SprotoType::pvp::BattleField> battlefield);
};
