#pragma once
// The manager of every PvE-like mode: the campaign progress (stars, cups, crystals, attempts)
// that the player load hands it and the battle results change, the questions every screen asks of
// it (passed, reachable, open), the tap gate of the check point icons, the tutorial's wait for a
// passed level, and the start, input, restart and end messages of campaign, endless and ladder
// battles with their replies. Client first: a result changes the local progress at once; the
// server learns it from the end request. Also the campaign map's touch handler, which the panel
// manager's pop-up queue waits for; the invasion the server puts on a campaign level, with its
// merged battle map and the purchase of its limits; and the daily attempts of the climbing tower
// and the card dungeon with their battles' replies.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "battle/convert/BattleRequests.h"
#include "battle/sim/units/TagMrg.h"
#include "config/Config.h"
#include "config/gen/TableRecords.h"
#include "core/Common.h"
#include "core/ItemModel.h"
#include "core/ui/PanelViews.h"
#include "core/ui/UIHooks.h"
#include "engine/Event.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "modes/CheckPointModel.h"
#include "net/BoundManager.h"
#include "net/dispatch/PveSystemHandlers.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/player/mode_state.h"

#include "protocol/player/zones.h"
#include "services/ChannelSdks.h"

class BattleInfo;
struct CardSetModel;
namespace engine {
class BlurEffect;
class VignetteEffect;
}  // namespace engine
class MapInfo;
class PveLadderView;
class PveMainScreenView;
class PveMapCloudView;
class PveMapTouchView;
class PveCheckPointIconView;
class PveMainMapView;
class PveMapEnterView;
class PvePrepareView;

class PveSystem : public BoundManager<PveSystem, netdispatch::PveSystemHandlers>, public UIMapTouchSource {
public:
    // The campaign map's camera control, offered while it lives (m_touch_view): nothing until the
    // map is built at entry into the game.
    bool HasMapTouch() const override { return m_touch_view.get() != nullptr; }

    // The campaign map's build at entry into the game, awaited by the entry routine: the map
    // asset loads asynchronously (polled every 0.2 s), then the icons are placed. A second call
    // once the map stands builds nothing.
    engine::Routine LoadMap();
    // Hides the campaign map (the entry of a player who has not played the first battle's guide):
    // SetMapVisible(false).
    void HideMap();

    // ---- progress, written at the player load ----
    // Gem stones gained from campaign battles today.
    int32_t GetGemToday = 0;
    // Check point id -> stars (difficulties 1 to 3, level 1 left out) and -> cups (difficulty 4).
    base::OrderedMap<int64_t, int64_t> PveStars;
    base::OrderedMap<int64_t, int64_t> PveCups;
    // Crystal check point id -> the crystal grades already received (bit g - 1 for grade g).
    base::OrderedMap<int32_t, Tag> PveCrystal;
    // Check point id -> finished attempts.
    base::OrderedMap<int64_t, int64_t> PveChallengeDict;
    // Dungeon attempts left: set at the load, raised at the day change and by tickets, lowered by
    // every dungeon start reply.
    int32_t DungenAttackRemain = 0;
    // The climbing tower (id the best floor passed, count the attempts left, unfinish_id an
    // interrupted floor), the loaded record's own object, made in the record when the server
    // sent none; nullptr before a load.
    std::shared_ptr<SprotoType::player::ClimbingTower> ClimbingTower;

    // The campaign star total: the number of entries of PveStars; the cup total of PveCups.
    int32_t Star() const { return static_cast<int32_t>(PveStars.size()); }
    int32_t Cup() const { return static_cast<int32_t>(PveCups.size()); }

    // ---- events ----
    // A level's progress row changed (the level).
    engine::Event<int32_t> on_pve_changed;
    // A campaign star was added.
    engine::Event<> on_star_changed;
    // For listeners of a first pass (check point id); nothing raises it.
    engine::Event<int32_t> on_pve_fist_changed;
    // A campaign battle's result screen was shown (check point id, win).
    engine::Event<int32_t, bool> on_pve_end;
    // A check point icon was tapped: the level and the can-click flag, which a handler may set to
    // false to refuse the tap.
    using ClickPve = std::function<void(int32_t level, bool& canClick)>;
    engine::Event<int32_t, bool&> OnClickPve;
    // Raised by DispatchClickBattleStart (the level).
    engine::Event<int32_t> OnClickBattleStart;
    // A season of the endless levels, the ladder or the dungeon changed.
    engine::Event<> BranchSeasonReseted;

    // ---- progress queries ----
    // The check point id is in the star or the cup table.
    bool IsPassedPve(int32_t checkPointId) const;
    bool IsPassPve(int32_t level, int32_t difficulty) const;
    // 1 without stars, else the level of the greatest check point id of the star table.
    int32_t LastPassLevel() const;
    // The level the chapter gate lets the player reach, walking from the last passed level.
    int32_t LastReachLevel() const;
    // The chapter gate walk from a row (modes::LastReachRow with the player's stars and museum
    // level).
    const table::CheckPointDefine& LastReachLevel(const table::CheckPointDefine& row) const;
    bool IsReachPveLevel(int32_t level) const { return LastReachLevel() >= level; }
    // Chapters below 2 are open; the others as the campaign map's cloud layer reports them (none
    // before the map is built: closed).
    bool IsOpenedBigLevel(int32_t chapter) const;
    // Whether a wave reward of the level is still ahead: true without a progress row, false for a
    // level without wave rewards.
    bool CanGetBranchReward(int32_t level) const;
    bool HasReceivedCrystal(int32_t checkPointId, int32_t grade) const;
    bool HasReceivedAllCrystal(int32_t checkPointId) const;
    bool CanReceiveCrystal(int32_t level) const;

    // ---- progress changes ----
    // A finished campaign battle (not a replay): returns whether the level's best difficulty rose.
    // Score, result, wave and full life travel in the end request only.
    bool UpdatePveProgress(const table::CheckPointDefine& row, bool win, int32_t score, const std::string& result,
                           int32_t wave, bool fullHp);
    // A finished endless or ladder battle (not a replay): the wave rewards newly reached, for the
    // caller to show (they are not credited here).
    base::OrderedMap<int32_t, ItemModel> UpdatePveBranchProgress(const table::CheckPointDefine& row, int32_t wave,
                                                                 int32_t score, const std::string& result);
    // Every campaign battle's end screen, replays included: the attempt is counted, then on_pve_end.
    void DispatchPveEnd(int32_t checkPointId, bool win);
    // Claims a crystal grade: the request, the grade's bit, its items with the gain tips, the map's
    // icons redrawn. A grade the row has no reward for, one above the stars held, or one claimed
    // already is refused (logged), as the server would refuse it.
    void ReceiveCrystal(int32_t checkPointId, int32_t grade);
    // CrystalPointObtain (175); no reply is handled.
    void CSReceiveCrystal(int32_t checkPointId, int32_t grade);
    void DispatchPveChanged(int32_t level) { on_pve_changed.Raise(level); }
    void DispatchStarChanged() { on_star_changed.Raise(); }
    // One tutorial wait at a time (a new one replaces it), checked at once and after every campaign
    // result: the action runs once when the level's best difficulty passes the wait.
    void WaitPassPve(int32_t level, int32_t difficulty, std::function<void()> action);
    void CheckGuide();
    int32_t m_wait_level = 0;
    int32_t m_wait_difficult = 0;
    std::function<void()> m_wait_action;
    // The tap gate: the OnClickPve handlers with the caller's flag (left true without handlers).
    void DispatchClickPve(int32_t level, bool& canClick) { OnClickPve.Raise(level, canClick); }
    void DispatchClickBattleStart(int32_t level) { OnClickBattleStart.Raise(level); }
    // Places and refreshes the side-mode entrances of the campaign map; nothing until its icons
    // are placed.
    void UpdateGamePlayEnterIcon();

    // ---- the screens refreshed directly (modes/PveViews.h); nullptr removes one ----
    PanelView<PveMainScreenView> m_main_view;
    // The prepare window for its whole life: it takes a sweep's result only while it is shown.
    PanelView<PvePrepareView> m_prepare_view;
    PanelView<PveMapCloudView> m_cloud_view;
    PanelView<PveLadderView> m_ladder_view;
    PveLadderView* LadderView() const { return m_ladder_view.get(); }

    // ---- campaign, endless and ladder battle messages ----
    // When set, the next reply to the end request it was set for shows nothing and clears it (the
    // end of a battle the player declined to resume). continueGameTag names that request's tag;
    // 0 lets the next end reply of any mode take it. A suppression tied to one mode leaves the
    // replies of the others shown: an end the server never answers would otherwise swallow the
    // next battle's result in another mode.
    bool continueGame = false;
    int32_t continueGameTag = 0;
    void SetContinueGame(int32_t endTag) {
        continueGame = true;
        continueGameTag = endTag;
    }
    // Takes the one-shot suppression for the reply of `endTag`: true (and cleared) when it was set
    // for that tag or for any; 0 takes it whatever it was set for.
    bool TakeContinueGame(int32_t endTag = 0);
    // A new battle (150): the given line-up (the player's Default one when none is given), or with
    // a fixed configuration the branch line-up on it. Channels 4 and 6 report a mission begin.
    void CSPveBattleStart(int32_t checkPointId, int32_t seed, table::BattleType type, const table::BattleConfig* config,
                          std::string mapId, const CardSetModel* lineUp = nullptr);
    // The same battle again after it ended, from its set-up record (150).
    void CSPveBattleStart(int32_t checkPointId, int32_t seed, table::BattleType type, const ::BattleInfo& info);
    // A restart while the battle runs (154).
    void CSPveBattleRestart(int32_t checkPointId, int32_t seed);
    // The inputs recorded since the last upload (151), for the running battle's check point.
    void CSPveBattleUpdate(int32_t frameId, const BattleRequests::InputMap& inputs);
    // The campaign's end (152); channels 4 and 6 report a mission completed or failed.
    void CSPveBattleEnd(int32_t checkPointId, bool win, int32_t score, std::string result, int32_t wave, bool fullHp,
                        bool robotUsed);
    // The end of an endless or ladder battle (153).
    void CSPveBranchBattleEnd(int32_t checkPointId, int32_t wave, int32_t score, std::string result);
    // The line-up payload of a new start: with a fixed configuration the branch line-up on it,
    // else the player's line-up `lineUp` (the Default one when none is given). The daily zones'
    // start sends the same payload.
    static BattleRequests::Team StartTeam(const table::BattleConfig* config, const CardSetModel* lineUp = nullptr);

    void SCPveBattleStart(const SprotoType::PveBattleStart::response& reply) override;
    void SCPveBattleEnd(const SprotoType::PveBattleEnd::response& reply) override;
    void SCPveBranchBattleEnd(const SprotoType::PveSeasonBattleEnd::response& reply) override;
    void SCPveBattleSweep(const SprotoType::PveBattleSweep::response& reply) override;

    // The day's refill of the climbing tower: its count at least ClimbingTowerMaxCount, the day's
    // bought tickets back to 0. Nothing before the player load.
    void ResetClimbingTowerByDay();

    // ---- invasions ----
    // The invasion in force: the invaded check point and the invasion's row (either 0: none). A
    // record without an invasion leaves the fields below as they were; nothing reads them then.
    int32_t m_invade_pve_id = 0;
    int32_t m_invade_id = 0;
    // The boss (0 or less: none), the invasion's number (from 1; it picks the difficulty), the
    // limits still in force (ids) and the spawn road (from 1).
    int32_t m_boss_id = 0;
    int32_t m_invade_count = 0;
    std::vector<int32_t> m_limits;
    int32_t m_path_idx = 0;
    // What winning it gives: the reward shown and the hero experience (the row's WinExp, a boss
    // or not).
    std::vector<ItemModel> m_invade_reward;
    int32_t m_invade_heroexp = 0;
    // The invaded level's map with the invasion merged into it, the manager's own copy: nullptr
    // from the record that sets an invasion until its merge has finished (the invasion window and
    // the battle loader wait for it), so it never shows an earlier invasion's map.
    std::shared_ptr<MapInfo> m_invade_map;
    // A record that arrived before the campaign map was built; applied once, by the map build.
    std::shared_ptr<SprotoType::player::InvadeBattleInfo> invadeInfo;
    // The reward and hero experience of the invasion battle under way (SetCurInvadeRewards).
    std::vector<ItemModel> m_cur_invade_reward;
    int32_t m_cur_invade_heroexp = 0;
    // The campaign map's root object, set by the map build; nullptr until the map is built.
    engine::GameObject* m_map_root = nullptr;
    // The map this system built: kept across scene loads, it goes with the system (a restart
    // makes a new one, which builds its own), so no second map stands beside the new one.
    engine::Ref<engine::GameObject> m_built_map;

    // Applies an invasion record (the player load's, a push's, the map build's held one): before
    // the map is built it is held in invadeInfo. A record that names no Invade row, no check
    // point row or a map that is no plain file name is logged and leaves no invasion in force.
    void Invade(const std::shared_ptr<SprotoType::player::InvadeBattleInfo>& info);
    // The map build's step once its icons are placed: the held record, if any, applied.
    void ApplyHeldInvasion();
    // InvadeBattleNotify (157): Invade with the pushed record.
    void SCInvadeBattleNotify(const SprotoType::InvadeBattleNotify::request& push) override;
    // An invasion is in force and its check point's level is this one.
    bool IsInvade(int32_t level) const;
    // The invasion's reward and hero experience become the current battle's (the starter calls it
    // after each start or restart of an invasion battle).
    void SetCurInvadeRewards();
    // InvadeBattleRestart (161), while the battle runs.
    void CSInvadeBattleRestart(int32_t checkPointId, int32_t seed);
    // InvadeBattleEnd (160). `continues` becomes continueGame (the end of a declined resume). A win
    // counts the account tasks CountInvade, then WinInvadeBoss or WinInvadeNormal.
    void CSInvadeBattleEnd(int32_t checkPointId, bool win, std::string result, bool continues);
    void SCInvadeBattleStart(const SprotoType::InvadeBattleStart::response& reply) override;
    // The end panel with "type" and "battle", and "chest" only for a boss chest list that is
    // present and not empty.
    void SCInvadeBattleEnd(const SprotoType::InvadeBattleEnd::response& reply) override;
    // The price of removing one more limit: InvadeRemoveLimitCostRatio x (invasion number −
    // limits still in force). None (the removal is refused) when that is below 0.
    std::optional<int64_t> InvadeRemoveLimitCost() const;
    // Removes a limit the invasion window has taken the price of: the request (164, its answer
    // is not read), the id out of m_limits and, as a fixed-point number, out of the merged map's
    // table limit. Refused (logged, false) while the price is refused.
    bool InvadeRemoveLimit(int32_t limitId);

    // ---- climbing tower and card dungeon ----
    // A climbing battle ended with at least one star (a floor passed again too).
    engine::Event<> OnClimbingTower;
    // ClimbingTowerBattleRestart (185), while the battle runs.
    void CSClimbingTowerRestart(int32_t floor, int32_t seed);
    // ClimbingTowerBattleEnd (184). With a star, a floor above the best one costs one attempt and
    // becomes the best, and OnClimbingTower is raised; in every case the daily task ClimbingTower
    // counts in both task lists.
    void CSClimbingTowerBattleEnd(int32_t floor, int32_t star, int32_t score, std::string result);
    // DungenBattleEnd (181), after the daily task DungenBattleCount counted in both task lists.
    void CSDungenBattleEnd(int32_t wave, int32_t score, std::string result);
    void SCClimbingTowerBattleStart(const SprotoType::ClimbingTowerBattleStart::response& reply) override;
    void SCClimbingTowerBattleEnd(const SprotoType::ClimbingTowerBattleEnd::response& reply) override;
    // Code 1 (no attempts left on the server) shows "Dungeons_Max" and takes no attempt; any
    // other takes one and stores the log id.
    void SCDungenBattleStart(const SprotoType::DungenBattleStart::response& reply) override;
    void SCDungenBattleEnd(const SprotoType::DungenBattleEnd::response& reply) override;
    // The end panel with the reply's rewards, unless the suppression takes the reply (also the
    // daily zones' end reply). A reply whose code is not 0 is the server's refusal of the result:
    // the red tip "error", and the end panel opens marked "refused" with no rewards, so the player
    // can leave the battle while nothing of it is credited or counted.
    void OpenBattleEnd(table::BattleType type, int32_t endTag, int64_t code, const Common::ItemRecords& items,
                       const Common::ChestRecords& chests, const std::vector<int64_t>* statues);

    // Sends the end request of a battle of any PvE mode (the daily zones' too) and keeps it, so
    // that the battle screen can send it once more when no reply came (a request dropped while
    // there was no connection): ResendLastEnd, false when none was sent.
    template <class R>
    void SendEndRequest(const R& request) {
        m_last_end = [request] {
            if (NetManager::Instance) NetManager::Instance->Send(request);
        };
        m_last_end();
    }
    bool ResendLastEnd();

    // ---- the extra attempts bought for crystals (the climbing tower's and the dungeon's) ----
    // Client first: the purchase shows at once, and each one sent is remembered with its price
    // until its reply. A refused purchase (code not 0) is undone: the crystals back, the day's
    // purchase count and the attempt taken away again, the red tip "UI_TodayCannotBuy", and
    // OnTicketRefunded (true for the dungeon) for the screens showing the counts.
    void TicketBought(bool dungeon, int32_t price);
    engine::Event<bool> OnTicketRefunded;
    void SCBuyDungenCount(const SprotoType::BuyDungenCount::response& reply) override;
    void SCBuyClimbCount(const SprotoType::BuyClimbCount::response& reply) override;

protected:
    // Installs itself as the panel manager's map touch source (created after it).
    void Awake() override;
    void OnDestroy() override;

private:
    // The loaded player's progress rows by level; nullptr before a load.
    base::OrderedMap<int32_t, CheckPointModel>* CheckPoints() const;
    const CheckPointModel* CheckPointOf(int32_t level) const;
    // The invasion of a record, applied now (the map is built).
    void ApplyInvasion(const SprotoType::player::InvadeBattleInfo& info);
    // The loaded record's climbing tower, made in the record when it has none; nullptr before a
    // load.
    std::shared_ptr<SprotoType::player::ClimbingTower> LiveTower();

    // Counts every applied invasion record: a merge that finishes for an older one is dropped.
    uint64_t m_invade_records = 0;

    // The climbing ends sent and not answered yet, in sending order (the replies come in that
    // order): what each changed on the tower, so that a refused one is undone.
    struct ClimbEndSent {
        bool spent = false;
        int64_t floor = 0;
        int64_t previousBest = 0;
    };
    std::vector<ClimbEndSent> m_climb_ends;
    // The purchases sent and not answered yet, per kind, with their prices.
    std::vector<int32_t> m_dungeon_tickets;
    std::vector<int32_t> m_climb_tickets;
    std::function<void()> m_last_end;
    void TicketAnswered(bool dungeon, int64_t code);

public:
    // ---- the campaign world map ----
    // Shows or hides the map root (logged); nothing before the map is built.
    void SetMapVisible(bool flag);

public:
    // ---- the invasion, climbing tower and card dungeon battle messages ----
    // The line-up is the battle starter's record when it holds one (the record the battle plays),
    // else one built as the starter builds it: from the configuration or the Default line-up
    // (invasion), from the Default line-up (climbing tower).
    // InvadeBattleStart (158): no runes, no mode.
    void CSInvadeBattleStart(int32_t pveId, int32_t seed, const table::BattleConfig* config);
    // InvadeBattleUpdate (159) for the battle starter's check point.
    void CSInvadeBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs);
    // ClimbingTowerBattleStart (182), mode 9 x 100000 + the floor.
    void CSClimbingTowerBattleStart(int32_t floor, int32_t seed);
    // ClimbingTowerBattleUpdate (183).
    void CSClimbingTowerBattleUpdate(int32_t floor, int32_t frame, const BattleRequests::InputMap& inputs);
    // DungenBattleStart (179): the base tower of each type, every owned hero in the player's order
    // (main 1 for the main hero), the runes in battle use, every tech with its forge values.
    void CSDungenBattleStart(const std::vector<int32_t>& towerTypes, int32_t seed, int32_t mainHeroId,
                             const std::string& mapId);
    // DungenBattleUpdate (180).
    void CSDungenBattleUpdate(int32_t frame, const BattleRequests::InputMap& inputs);

    // The level the map camera first looks at: LastReachLevel, minus 1 when that level's base row
    // is an endless level; logged.
    int32_t GetTartgetLevel() const;

private:
    // The battle starter's check point id; 0, logged, without one.
    static int32_t CheckPointOfBattle();

public:
    // ---- rank and record lists, season changes ----
    // The replies as they came (the paged ones merged), kept for the whole log-in: nothing is ever
    // evicted, and a season change empties the affected lists in place, so an emptied entry still
    // counts as loaded and the screens ask for page 1 again themselves.
    static constexpr int32_t endlessRankOnePageCount = 20;
    static constexpr int32_t dungenRankOnePageCount = 20;
    // The key of the endless ladder's list in m_ranks_branch.
    static constexpr int32_t kLadderRankKey = -1;
    using RankLoaded = std::function<void(int32_t key)>;

    // Check point id -> its recorded runs; the first reply stays (a later one is not stored).
    base::OrderedMap<int32_t, std::shared_ptr<SprotoType::GetPveRank::response>> m_ranks;
    // Climbing floor -> its recorded runs; a later reply replaces the earlier.
    base::OrderedMap<int32_t, std::shared_ptr<SprotoType::GetClimbingTowerBattleLog::response>> ClimbingTowerRank;
    // Season level (kLadderRankKey: the ladder) -> its pages merged into one list.
    base::OrderedMap<int32_t, std::shared_ptr<SprotoType::GetPveBranchRank::response>> m_ranks_branch;
    // Season level -> the last friends' list.
    base::OrderedMap<int32_t, std::shared_ptr<SprotoType::GetPveBranchFriendRank::response>> m_ranks_branch_friend;
    // The dungeon's pages merged; nullptr until the first placed reply.
    std::shared_ptr<SprotoType::GetDungenRank::response> DungenRank;
    // The player's own ladder place: -1 until the first ladder reply, then kept across a season
    // change until the next one.
    int32_t EndLessOwnRank = -1;

    // Single callbacks: set by a screen just before its request, run once by the next reply of
    // their kind and cleared. Whichever window registered last is the one told.
    RankLoaded m_action_on_rank_load;
    RankLoaded m_action_on_climb_rank_load;
    RankLoaded m_action_on_rank_branch_load;
    RankLoaded m_action_on_rank_branch_friend_load;
    // Kept: the paged list sources add themselves when they are made.
    engine::Event<int32_t> actionRankBrachLoad;
    engine::Event<const SprotoType::GetDungenRank::response&> m_action_on_dungen_rank_load;

    // GetPveRank (155), GetClimbingTowerBattleLog (186).
    void CSGetPveRank(int32_t checkPointId);
    void CSGetClimbingTowerBattleLog(int32_t floor);
    // No list cached for the level.
    bool IsNeedLoadBranchRank(int32_t level) const;
    // GetPveBranchRank (156), one page of 20 (pages from 1).
    void CSGetPveBranchRank(int32_t level, int32_t page);
    // The account is bound to a platform account and no friends' list is cached.
    bool IsNeedLoadBranchFriendRank(int32_t level) const;
    // GetPveBranchFriendRank (162) with the friends' platform ids; nothing is sent (and the
    // waiting callback never runs) until the friend list has loaded.
    void CSGetPveBranchFriendRank(int32_t level);
    // GetDungenRank (187), one page of 20.
    void CSGetDungenRank(int32_t page);
    // The level's cached list, when there is one, loses its rows and its own place.
    void ClearRank(int32_t level);
    // Drops the interrupted battle log when its mode is of this battle type.
    void ClearUnfinishLog(int32_t battleType);

    void SCGetPveRank(const SprotoType::GetPveRank::response& reply) override;
    void SCGetClimbingTowerBattleLog(const SprotoType::GetClimbingTowerBattleLog::response& reply) override;
    void SCGetPveBranchRank(const SprotoType::GetPveBranchRank::response& reply) override;
    void SCGetPveBranchFriendRank(const SprotoType::GetPveBranchFriendRank::response& reply) override;
    void SCGetDungenRank(const SprotoType::GetDungenRank::response& reply) override;
    // A season changed: the season record (added when missing), the season's lists and, for the
    // endless levels, their progress from level 10001 up; the interrupted battle of that type;
    // then BranchSeasonReseted. Ignored before the first player load.
    void SCNoticeBranchSeasonUpdate(const SprotoType::NoticeBranchSeasonUpdate::request& push) override;

public:
    // ---- the campaign world map: build, icons, progress sequences ----
    static constexpr float kMapLoadPoll = 0.2f;
    static constexpr float kCameraWait = 0.5f;
    static constexpr float kCloudMove = 1.5f;
    static constexpr float kPanelPoll = 0.2f;

    // The map's child "Level1" that holds the level anchors; nullptr until the build.
    engine::GameObject* m_icon_root = nullptr;
    // The map camera's blur and vignette effects; nullptr when the camera has none.
    engine::BlurEffect* m_camera_blur = nullptr;
    engine::VignetteEffect* m_camera_anjiao = nullptr;
    // The map has been built (after the icons); the icons have been placed. Never false again.
    bool InitedMap = false;
    bool m_loaded_map = false;
    // Level -> its icon, in the level index's order.
    base::OrderedMap<int32_t, PveCheckPointIconView*> m_icons;
    // The marker on the level to play next and the second one placed with it (kept hidden).
    engine::GameObject* m_tips_model = nullptr;
    engine::GameObject* m_tips_big_model = nullptr;
    int32_t m_target_level = 0;
    bool showTips = false;
    // Side-mode entrance row (its battle type) -> the placed entrance object.
    base::OrderedMap<int32_t, engine::GameObject*> OpenedGamePlayEnter;

    // nullptr for a level without an icon.
    PveCheckPointIconView* GetIconByPveLevel(int32_t level) const;
    // The next-level marker moves under the icon (the icon calls it while it is Passing).
    void SetTips(PveCheckPointIconView& icon);
    // False when the map has no blur effect or blur is asked while it is on; else switches it.
    bool SetCameraBlur(bool blur);
    // A level's progress changed: refresh, the star or the crystal sequence by its difficulty;
    // nothing for a level without an icon.
    void OnPveChanged(int32_t level);
    // The museum level changed: a chapter that can be unlocked now is unlocked.
    void OnMuseumLevelChanged(int32_t from, int32_t to);
    engine::Routine GetStar(int32_t level);
    engine::Routine PassCrystal(int32_t level);
    engine::Routine UnlockBigLevel(int32_t chapter);

    // The map's parts and the main screen's, offered while they live (modes/PveMapViews.h).
    // The camera control is also the map touch the pop-up queue waits for (HasMapTouch).
    PanelView<PveMapTouchView> m_touch_view;
    PanelView<PveMainMapView> m_main_map_view;
    PanelView<PveMapEnterView> m_enter_view;
    PveMapTouchView* MapTouchView() const { return m_touch_view.get(); }
    PveMapCloudView* MapCloudView() const { return m_cloud_view.get(); }
    PveMapEnterView* MapEnterView() const { return m_enter_view.get(); }
    PveMainMapView* MainMapView() const { return m_main_map_view.get(); }

    // Asset paths and names inside the map asset.
    static constexpr const char* kMapAsset = "PveMap/PveMap";
    static constexpr const char* kNormalIcon = "PveMap/normal";
    static constexpr const char* kBossIcon = "PveMap/boss";
    static constexpr const char* kBranchIcon = "PveMap/branch";
    static constexpr const char* kTempleIcon = "PveMap/temple";
    static constexpr const char* kTipsAsset = "PveMap/Iconfx";
    static constexpr const char* kTipsBigAsset = "PveMap/progresstips";
    static constexpr const char* kIconRoot = "Level1";
    static constexpr const char* kRoadPrefix = "road1/road_to_";

private:
    // Icon placement once the map object stands (the build's second half).
    void PlaceIcons();
    void PointCameraAt(int32_t level);
    void RefreshIcon(int32_t level);
    void ShowBlocker(bool show);

    bool m_map_loading = false;
};
