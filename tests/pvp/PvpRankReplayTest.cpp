// The PvP manager's rank, recent-battle and replay traffic among the player managers (tests/player/
// PlayerFixture.h): what the requests carry, the order in which the replies reach the arena view
// (none registered: nothing), the side a stored match is watched from and the replays refused, and
// the stored battle of another mode hiding the waiting overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "player/PlayerFixture.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pvp_result.h"
#include "pvp/FriendSystem.h"
#include "pvp/PvpSystem.h"
#include "support/ui/RecordingPanel.h"
#include "tests/battle/convert/ConvertFixture.h"

namespace {

namespace S = SprotoType;

using Rank = std::shared_ptr<S::pvp::PvpCountryRank>;

// Just the rank and the uid are filled: the view under test records a rank or a number of rows,
// nothing else of an entry.
Rank Entry(int64_t rank, int64_t uid) {
    auto entry = std::make_shared<S::pvp::PvpCountryRank>();
    entry->rank(rank);
    entry->mutable_player().uid(uid);
    return entry;
}

// The arena view as the replies reach it, one line per call, in the same list as the rank event.
class RankArenaView : public PvpArenaView {
public:
    // Holds a reference to the caller's list, which therefore has to outlive the view.
    explicit RankArenaView(std::vector<std::string>& calls) : calls(calls) {}
    void ShowTreasureBoxStatus() override { calls.push_back("ShowTreasureBoxStatus"); }
    void RefreshTreasureBox() override { calls.push_back("RefreshTreasureBox"); }
    void UpdateSelfInfo(const Rank& self) override {
        // A reply without an own entry hands over a null pointer, recorded as "none" so that the
        // call itself is still visible.
        calls.push_back("UpdateSelfInfo(" + (self ? std::to_string(self->rank()) : std::string("none")) + ")");
    }
    void InitRank(const RankEntries& entries) override { calls.push_back("InitRank" + Count(entries.size())); }
    void InitFriendRank(const RankEntries& entries) override {
        calls.push_back("InitFriendRank" + Count(entries.size()));
    }
    void InitSeasonRank(const RankEntries& entries) override {
        calls.push_back("InitSeasonRank" + Count(entries.size()));
    }
    void ShowNoneReplayInfoTip(bool shown) override {
        calls.push_back(std::string("ShowNoneReplayInfoTip(") + (shown ? "true" : "false") + ")");
    }
    void InitReplayList(const std::vector<std::shared_ptr<S::pvp::BattleField>>& fields) override {
        calls.push_back("InitReplayList" + Count(fields.size()));
    }
    static std::string Count(size_t n) { return "(" + std::to_string(n) + ")"; }
    std::vector<std::string>& calls;
};

// Records the arena view's calls and the rank event in one list, which makes their relative order
// testable, and puts a recording panel in place of the battle loader to count started replays.
class PvpRankReplay : public playertest::PlayerFixture {
protected:
    PvpRankReplay() {
        // Registered before LoadPanels so that the loader's panel is the recording one.
        kit.Register(UIPanel::BattleLoad, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<testsupport::RecordingPanel>(); });
        kit.LoadPanels();
        MakeTips();
        friends = kit.root()->AddComponent<FriendSystem>();
        // Tied to the root's life, so the subscription needs no removal of its own.
        pvp->m_action_on_pvp_rank_load.Add([this](const S::PvpRank::response&) { calls.push_back("event"); },
                                           kit.root()->Life());
    }
    // The view is a member of this class and is destroyed before the base fixture, so the manager
    // has to let go of it first.
    ~PvpRankReplay() override { pvp->m_arena_view.Set(nullptr); }
    // A panel that cannot be found counts as no opens, so a difference between two calls works
    // from the start.
    size_t LoadsOpened() const {
        auto* load = UIManager::Instance->GetUI<testsupport::RecordingPanel>(UIPanel::BattleLoad);
        return load ? load->opens.size() : 0;
    }

    // Declared before the view, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    std::vector<std::string> calls;
    RankArenaView view{calls};
    FriendSystem* friends = nullptr;
};

TEST_F(PvpRankReplay, TheRequestsCarryTheOwnUidTheFriendsAccountsTheIdsAndAnUnsharedLogWithTheOverlayShown) {
    Load(Record());
    account->m_account_type = AccountTypeEnum::Facebook;
    // Inserted with fb-7 first; the friends' request below lists them in that same order, not
    // sorted.
    for (const char* id : {"fb-7", "fb-3"})
        friends->m_friends.insert_or_assign(id, std::make_shared<FriendModel>(AccountTypeEnum::Facebook, id, "F"));
    engine::GameObject* overlay = UIManager::Instance->m_obj_waiting;
    // The kit may have no waiting overlay, so one is created for the manager to switch on and off.
    if (!overlay) overlay = UIManager::Instance->m_obj_waiting = engine::GameObject::Create("Waiting");
    overlay->SetActive(false);
    // Drops what the load itself sent, so that the list below holds these five requests alone.
    sink.sent.clear();
    pvp->CSGetPvpRank();
    pvp->CSGetPvpRankFriend();
    pvp->CSGetPvpReplay();
    pvp->CSGetPvpBattleLog("pvp-3");
    EXPECT_FALSE(overlay->activeSelf()) << "only the stored log of another mode waits";
    pvp->CSGetBattleLog("L9", 2);
    EXPECT_TRUE(overlay->activeSelf());
    std::vector<std::string> sent;
    for (const auto& s : sink.sent) sent.push_back(std::to_string(s.tag) + " " + s.text);
    // Each line is the protocol tag followed by the request's text. The rank request asks for page
    // 1 with 100 rows, the friends' request puts the account type before the ids, and the stored
    // log is marked as not shared.
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "215 {uid:4242;page:1;page_count:100;}",
                        "216 {account_type:1;fb-7;fb-3;}",
                        "218 {uid:4242;}",
                        "212 {log_id:pvp-3;}",
                        "117 {log_id:L9;battle_type:2;is_share:False;}",
                    }));
    // An empty reply must still hide the overlay, or the player would be left waiting; the missing
    // battle is told by a red tip.
    pvp->SCGetBattleLog(S::GetBattleLog::response());
    EXPECT_FALSE(overlay->activeSelf());
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("Battle_Not_Found_Video"));
}

// The same replies are played twice, with the view and without it, so that the second pass shows
// what does not depend on an open arena.
TEST_F(PvpRankReplay, EachReplyReachesTheArenaViewInItsOrderAndWithoutTheViewOnlyTheCountdownAndTheEventFollow) {
    S::PvpRank::response country;
    country.current_season_timeleft(3600);
    country.self_rankinfo(Entry(5, 4242));
    country.all_rankinfo({Entry(1, 9), Entry(2, 8)});
    S::PvpRank::response bare;  // no own entry, no lists
    S::PvpRankFriend::response friendsBoard;
    friendsBoard.self_rankinfo(Entry(3, 4242));
    friendsBoard.all_rankinfo({Entry(2, 9)});
    S::PvpReplay::response none;
    S::PvpReplay::response two;
    two.replayinfo({std::make_shared<S::pvp::BattleField>(), std::make_shared<S::pvp::BattleField>()});
    struct Case {
        const char* name;
        std::function<void()> reply;
        std::vector<std::string> calls;
    };
    // The order inside each list matters: the country board updates the own entry before the rows,
    // the friends' board after them. The season list is initialised even when the reply has none,
    // with 0 rows. The rank event closes both country cases, which the second pass relies on.
    const Case cases[] = {
        {"country board",
         [&] { pvp->SCPvpRank(country); },
         {"UpdateSelfInfo(5)", "InitRank(2)", "InitSeasonRank(0)", "event"}},
        {"country board without an own entry or lists",
         [&] { pvp->SCPvpRank(bare); },
         {"UpdateSelfInfo(none)", "InitRank(0)", "InitSeasonRank(0)", "event"}},
        {"friends' board: the rows first",
         [&] { pvp->SCPvpRankFriend(friendsBoard); },
         {"InitFriendRank(1)", "UpdateSelfInfo(3)"}},
        {"friends' board without anything",
         [&] { pvp->SCPvpRankFriend(S::PvpRankFriend::response()); },
         {"InitFriendRank(0)", "UpdateSelfInfo(none)"}},
        {"no recent battle", [&] { pvp->SCPvpReplay(none); }, {"ShowNoneReplayInfoTip(true)", "InitReplayList(0)"}},
        {"two recent battles", [&] { pvp->SCPvpReplay(two); }, {"ShowNoneReplayInfoTip(false)", "InitReplayList(2)"}},
    };
    pvp->m_arena_view.Set(&view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        c.reply();
        EXPECT_EQ(calls, c.calls);
    }
    // The full board had set 3600 before the bare one ran, so 0 shows that a reply without a
    // countdown overwrites the old value.
    EXPECT_EQ(pvp->SeasonTimeLeft, 0) << "the bare reply's countdown";

    pvp->m_arena_view.Set(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", no arena view");
        calls.clear();
        c.reply();
        // Every expected list has at least one entry, so back() is valid, and it is "event" for
        // the two country boards alone; the other replies must leave no trace.
        EXPECT_EQ(calls, c.calls.back() == "event" ? std::vector<std::string>{"event"} : std::vector<std::string>{});
    }
    // The bare reply left the countdown at 0, so reading 3600 now proves that it is set without a
    // view.
    pvp->SCPvpRank(country);
    EXPECT_EQ(pvp->SeasonTimeLeft, 3600);
}

// Side's second argument stands for a reported result; the second entry is the watched side if it
// has one, otherwise the first entry is.
TEST_F(PvpRankReplay, AStoredMatchIsWatchedFromTheSideThatReportedAndRefusedOnesStartNothing) {
    using convertfixture::Field;
    using convertfixture::Side;
    ResManager::Config = convertfixture::MakeConfig();
    const std::string version = Setting::RepVersion();
    // Builds a battlefield from the given sides and sets its replay version, so that a case can
    // differ in the version alone.
    auto field = [&](std::vector<std::shared_ptr<S::pvp::PvpUserInfo>> sides, const std::string& v) {
        S::pvp::BattleField f = Field(std::move(sides));
        f.mutable_battle_basic().version(v);
        return std::make_shared<S::pvp::BattleField>(std::move(f));
    };
    struct Case {
        const char* name;
        std::shared_ptr<S::pvp::BattleField> field;
        int64_t self;     // 0: nothing starts
        const char* tip;  // the red tip, or none
    };
    // With 17 first and 42 second, a report by 42 gives self 42 and opponent 17. A report by 17,
    // or by neither, gives self 17 and opponent 42. The version case has two valid sides, so the
    // version is the only cause for its refusal.
    const Case cases[] = {
        {"the second entry reported: its side", field({Side(17), Side(42, "1;0")}, version), 42, nullptr},
        {"the second entry did not: the first's", field({Side(17, "1;0"), Side(42)}, version), 17, nullptr},
        {"neither did: the first's", field({Side(17), Side(42)}, version), 17, nullptr},
        {"no battlefield", nullptr, 0, "Battle_Not_Found_Video"},
        {"a battlefield of one player", field({Side(17)}, version), 0, "Battle_Not_Found_Video"},
        {"another replay version", field({Side(17), Side(42)}, version + "-old"), 0, "Battle_Error_Version_Video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case: comparing the pointer afterwards tells whether the handler
        // replaced the side, whatever its contents.
        const auto before = std::make_shared<BattleInfo>();
        pvp->selfBattleInfo = before;
        // Panel opens and tips add up over the cases, so each case checks the difference from
        // here.
        const size_t loads = LoadsOpened();
        const size_t tips = RedTips().size();
        S::GetPvpBattleLog::response reply;
        reply.battlefield(c.field);
        pvp->SCGetPvpBattleLog(reply);
        if (c.self == 0) {
            EXPECT_EQ(pvp->selfBattleInfo, before) << "the last match's sides stay";
            EXPECT_EQ(LoadsOpened(), loads);
            // Exactly one more tip, and a stop here if not, since the next line reads the last
            // one.
            ASSERT_EQ(RedTips().size(), tips + 1);
            EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get(c.tip));
            continue;
        }
        EXPECT_EQ(RedTips().size(), tips);
        EXPECT_EQ(LoadsOpened(), loads + 1) << "started through the loader";
        ASSERT_TRUE(pvp->selfBattleInfo && pvp->opponentBattleInfo);
        EXPECT_EQ(pvp->selfBattleInfo->Playerinfo.uid, c.self);
        EXPECT_EQ(pvp->opponentBattleInfo->Playerinfo.uid, c.self == 42 ? 17 : 42);
        // Both sides must be marked, not just the watched one, since neither is played live.
        for (const auto& side : {pvp->selfBattleInfo, pvp->opponentBattleInfo}) {
            EXPECT_TRUE(side->IsReplay);
            EXPECT_EQ(side->BattleType, table::BattleType::Pvp);
        }
    }
}

}  // namespace
