// The PvE mode manager's rank and record lists: paged merges into the cached lists, the single and
// the kept callbacks, the ladder's own place, the friends' request, and the season push.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/battle/battle_log.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/player/player.h"
#include "pvp/FriendSystem.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;

// A page of `count` rows whose scores count up from `first` (the rows' mark).
S::GetPveBranchRank::response Page(int32_t level, int64_t page, int64_t first, int64_t count, int64_t rank = 3,
                                   int64_t rankNum = 27) {
    S::GetPveBranchRank::response r;
    r.pve_level(level);
    r.page(page);
    r.rank(rank);
    r.rank_num(rankNum);
    std::vector<std::shared_ptr<S::pvp::PveBranchRank>> rows;
    // Scores run on from first, so Page(10105, 2, 21, 7) holds 21 to 27 and a merged list shows by
    // its scores alone which reply each row came from.
    for (int64_t i = 0; i < count; ++i) {
        auto row = std::make_shared<S::pvp::PveBranchRank>();
        row->score(first + i);
        rows.push_back(row);
    }
    r.rank_player(rows);
    return r;
}

// Logs the manager's calls in order. The two refreshes of the own place and the refresh of the
// list are told apart by name, since a dropped page causes only the former.
struct LadderView : PveLadderView {
    std::vector<std::string> calls;
    void SplashRankReward() override { calls.push_back("reward"); }
    void SplashRank() override { calls.push_back("rank"); }
    void LoadBranchIcon(int32_t level) override { calls.push_back("list " + std::to_string(level)); }
    int32_t SelfWaveNum() const override { return 0; }
};

// The record is shared with the player model rather than copied, so what the manager writes into
// the player's data can be read back through the fixture's own pointer.
class RankLists : public pvetest::PveFixture {
protected:
    RankLists() {
        record = std::make_shared<S::player::Player>();
        record->personal(std::make_shared<S::player::Personal>());
        players->m_player->playerData = record;
    }
    // Reads through at(), so the level must already have an entry. A list that was emptied gives
    // an empty vector, which is a different result from a level that was never answered.
    std::vector<int64_t> Scores(int32_t level) const {
        std::vector<int64_t> out;
        for (const auto& row : pve->m_ranks_branch.at(level)->rank_player()) out.push_back(row->score());
        return out;
    }
    // Both ends are included: Range(21, 27) gives seven values.
    static std::vector<int64_t> Range(int64_t from, int64_t to) {
        std::vector<int64_t> out;
        for (int64_t v = from; v <= to; ++v) out.push_back(v);
        return out;
    }
    // One log object is set in two places, the player model and the stored record. A push that
    // drops the battle has to clear both pointers, and the test checks each of them.
    void SetUnfinished(int64_t mode) {
        auto log = std::make_shared<S::battle::BattleLog>();
        log->mode(mode);
        players->m_player->m_unfinish_log = log;
        record->personal()->unfinish_log(log);
    }
    // Hands the push straight to the manager's handler, so its effects are complete when this
    // returns and no stepping is needed.
    void Push(int64_t type, int64_t term, int64_t end) {
        S::NoticeBranchSeasonUpdate::request push;
        push.type(type);
        push.update_season(term);
        push.end_time(end);
        pve->SCNoticeBranchSeasonUpdate(push);
    }
    std::shared_ptr<S::player::Player> record;
};

TEST_F(RankLists, PagesMergeIntoOneListAndAPageThatDoesNotConnectIsDroppedAfterTheHeader) {
    // The steps build on one another in the same cached list. The scores are the whole list after
    // the step, not what the step added, so the order of the rows matters.
    struct Step {
        int64_t page, first, count, rank, rankNum;
        std::vector<int64_t> scores;
        int callbacks;  // the kept callback's calls so far
    };
    // A page holds 20 rows, so page n starts at row (n - 1) * 20. Page 2 starts at 20, just where
    // the first 20 rows end, and its 7 rows make 27. A page joins when its start is not beyond the
    // rows already held.
    const std::vector<Step> steps = {
        {1, 1, 20, 5, 27, Range(1, 20), 1},
        {2, 21, 7, 5, 27, Range(1, 27), 2},
        // Page 1 again: rows 1 to 20 replaced, 21 to 27 kept.
        {1, 101, 20, 4, 28,
         [] {
             auto v = Range(101, 120);
             for (int64_t s = 21; s <= 27; ++s) v.push_back(s);
             return v;
         }(),
         3},
        // Page 3 would start at 40 of 27 rows: dropped, yet the header is taken.
        {3, 500, 5, 9, 60,
         [] {
             auto v = Range(101, 120);
             for (int64_t s = 21; s <= 27; ++s) v.push_back(s);
             return v;
         }(),
         3},
    };
    std::vector<int32_t> kept;
    pve->actionRankBrachLoad.Add([&](int32_t key) { kept.push_back(key); });
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // rank and rankNum differ in the last two steps, which shows that the header comes from
        // the newest reply even when its rows are not used.
        pve->SCGetPveBranchRank(Page(10105, s.page, s.first, s.count, s.rank, s.rankNum));
        EXPECT_EQ(Scores(10105), s.scores) << "step " << i;
        EXPECT_EQ(pve->m_ranks_branch.at(10105)->rank(), s.rank) << "step " << i;
        EXPECT_EQ(pve->m_ranks_branch.at(10105)->rank_num(), s.rankNum) << "step " << i;
        EXPECT_EQ(kept.size(), static_cast<size_t>(s.callbacks)) << "step " << i;
    }
    // An entry for the level is enough to count as loaded; 10205 has had no reply.
    EXPECT_FALSE(pve->IsNeedLoadBranchRank(10105));
    EXPECT_TRUE(pve->IsNeedLoadBranchRank(10205));
}

TEST_F(RankLists, AFirstReplyOfPageTwoLeavesAnEmptyListWithTheHeaderAndRunsNoCallback) {
    int single = 0, kept = 0;
    // This is one slot that is used up by the first placed page, while the callbacks added to
    // actionRankBrachLoad stay and run for each placed page.
    pve->m_action_on_rank_branch_load = [&](int32_t) { ++single; };
    pve->actionRankBrachLoad.Add([&](int32_t) { ++kept; });
    // Page 2 starts at row 20 of an empty list, so its 7 rows cannot join, but the list object is
    // made to carry the header.
    pve->SCGetPveBranchRank(Page(10105, 2, 21, 7, 6, 27));
    ASSERT_TRUE(pve->m_ranks_branch.contains(10105));
    EXPECT_TRUE(Scores(10105).empty());
    EXPECT_EQ(pve->m_ranks_branch.at(10105)->rank(), 6);
    EXPECT_EQ(pve->m_ranks_branch.at(10105)->rank_num(), 27);
    EXPECT_EQ(single + kept, 0);
    // The single callback waits for the next placed page and runs once.
    pve->SCGetPveBranchRank(Page(10105, 1, 1, 20));
    pve->SCGetPveBranchRank(Page(10105, 2, 21, 7));
    EXPECT_EQ(single, 1);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(Scores(10105), Range(1, 27));
}

TEST_F(RankLists, ALadderReplySetsTheOwnPlaceAlsoWhenItsPageIsDropped) {
    LadderView ladder;
    // The view lives on this test's stack and the manager in the fixture outlives it, so it has to
    // be taken back with Set(nullptr) before the test ends.
    pve->m_ladder_view.Set(&ladder);
    // -1 stands for no place known yet; 0 would not do, as the reset header below uses it.
    EXPECT_EQ(pve->EndLessOwnRank, -1);
    // Page 3 starts at row 40 of an empty list, so the rows are dropped. The place 12 is still
    // taken and the view is told of it, without a list call.
    pve->SCGetPveBranchRank(Page(PveSystem::kLadderRankKey, 3, 1, 20, 12));
    EXPECT_EQ(pve->EndLessOwnRank, 12);
    EXPECT_EQ(ladder.calls, (std::vector<std::string>{"reward", "rank"}));
    pve->SCGetPveBranchRank(Page(PveSystem::kLadderRankKey, 1, 1, 20, 8));
    EXPECT_EQ(pve->EndLessOwnRank, 8);
    // The log is cumulative. Only the second reply adds a list call, after the two refreshes of
    // the own place.
    EXPECT_EQ(ladder.calls, (std::vector<std::string>{"reward", "rank", "reward", "rank", "list -1"}));
    // A season change of the ladder empties the list and keeps the place until the next reply.
    Push(6, 2, 5000);
    EXPECT_TRUE(Scores(PveSystem::kLadderRankKey).empty());
    // The place is held twice: in the cached list's header, which the season change resets to 0,
    // and in EndLessOwnRank, which it leaves at 8.
    EXPECT_EQ(pve->m_ranks_branch.at(PveSystem::kLadderRankKey)->rank(), 0);
    EXPECT_EQ(pve->EndLessOwnRank, 8);
    pve->m_ladder_view.Set(nullptr);
}

TEST_F(RankLists, RecordListsKeepTheirFirstReplyOrTheLastAndRunTheirCallbackOnce) {
    std::vector<int32_t> loaded, climbed;
    pve->m_action_on_rank_load = [&](int32_t key) { loaded.push_back(key); };
    pve->m_action_on_climb_rank_load = [&](int32_t key) { climbed.push_back(key); };
    // Both kinds of list get the same two replies, and the row's ts tells which one was kept.
    for (int64_t ts : {100, 200}) {
        S::GetPveRank::response runs;
        runs.pve_id(1011);
        auto row = std::make_shared<S::pvp::PveRank>();
        row->ts(ts);
        runs.rank_player({row});
        pve->SCGetPveRank(runs);
        S::GetClimbingTowerBattleLog::response floor;
        floor.id(4);
        floor.rank_player({row});
        pve->SCGetClimbingTowerBattleLog(floor);
    }
    // A second reply for a level already in m_ranks is ignored, so 100 stays, while the tower's
    // list is replaced and shows 200.
    EXPECT_EQ(pve->m_ranks.at(1011)->rank_player().at(0)->ts(), 100);
    EXPECT_EQ(pve->ClimbingTowerRank.at(4)->rank_player().at(0)->ts(), 200);
    // Each callback is dropped after its first run, so the second reply adds no key, whether or
    // not that reply changed the list.
    EXPECT_EQ(loaded, std::vector<int32_t>{1011});
    EXPECT_EQ(climbed, std::vector<int32_t>{4});

    pve->CSGetPveRank(1011);
    pve->CSGetClimbingTowerBattleLog(4);
    pve->CSGetPveBranchRank(10105, 2);
    pve->CSGetDungenRank(3);
    EXPECT_EQ(SentOf(155).size(), 1u);
    EXPECT_EQ(SentOf(186).size(), 1u);
    // The request is decoded from the sent bytes, so this checks what goes out. The page_count of
    // 20 must agree with the page size the merge uses to place rows, or later pages would not
    // connect.
    const S::GetPveBranchRank::request page{std::span<const uint8_t>(SentOf(156).at(0).bytes)};
    EXPECT_EQ(page.pve_level(), 10105);
    EXPECT_EQ(page.page(), 2);
    EXPECT_EQ(page.page_count(), 20);
    const S::GetDungenRank::request dungeon{std::span<const uint8_t>(SentOf(187).at(0).bytes)};
    EXPECT_EQ(dungeon.page(), 3);
    EXPECT_EQ(dungeon.page_count(), 20);
}

TEST_F(RankLists, TheDungeonListMergesItsPagesAndTellsItsListenersOnlyOfPlacedPages) {
    int told = 0;
    pve->m_action_on_dungen_rank_load.Add([&](const S::GetDungenRank::response&) { ++told; });
    auto page = [](int64_t number, int64_t count, int64_t mine) {
        S::GetDungenRank::response r;
        r.page(number);
        r.my_rank(mine);
        r.rank_num(30);
        // The vector starts with null pointers, so each one needs a row before the reply is used.
        // The rows stay blank because only their number is checked.
        std::vector<std::shared_ptr<S::pvp::DungenRank>> rows(static_cast<size_t>(count));
        for (auto& row : rows) row = std::make_shared<S::pvp::DungenRank>();
        r.rank(rows);
        return r;
    };
    // Same rule as for the level lists: page 2 cannot start an empty list, so only the header is
    // stored and the listeners are not told.
    pve->SCGetDungenRank(page(2, 5, 4));
    ASSERT_TRUE(pve->DungenRank);
    EXPECT_TRUE(pve->DungenRank->rank().empty());
    EXPECT_EQ(pve->DungenRank->my_rank(), 4);
    EXPECT_EQ(told, 0);
    pve->SCGetDungenRank(page(1, 20, 4));
    // Page 2 starts at 20, where page 1 ended, so 20 and 10 rows make 30. The listeners stay
    // subscribed and hear of both pages.
    pve->SCGetDungenRank(page(2, 10, 5));
    EXPECT_EQ(pve->DungenRank->rank().size(), 30u);
    EXPECT_EQ(told, 2);
    Push(7, 3, 9000);
    EXPECT_TRUE(pve->DungenRank->rank().empty());
    EXPECT_EQ(pve->DungenRank->my_rank(), 0);
}

TEST_F(RankLists, TheFriendsListIsAskedOnlyOnceTheFriendsHaveLoaded) {
    FriendSystem* friends = kit.root()->AddComponent<FriendSystem>();
    // No account manager: not bound, so nothing is needed.
    EXPECT_FALSE(pve->IsNeedLoadBranchFriendRank(10105));
    // The friends are not loaded yet, so no request goes out; an early call is dropped and not
    // sent later, as the single request after the load shows.
    pve->CSGetPveBranchFriendRank(10105);
    EXPECT_TRUE(SentOf(162).empty());
    friends->m_loaded = true;
    friends->m_friends.insert({"fb-7", std::make_shared<FriendModel>(AccountTypeEnum::Facebook, "fb-7", "")});
    friends->m_friends.insert({"fb-9", std::make_shared<FriendModel>(AccountTypeEnum::Facebook, "fb-9", "")});
    pve->CSGetPveBranchFriendRank(10105);
    ASSERT_EQ(SentOf(162).size(), 1u);
    const S::GetPveBranchFriendRank::request sent{std::span<const uint8_t>(SentOf(162).at(0).bytes)};
    EXPECT_EQ(sent.pve_level(), 10105);
    // The friends' account ids travel in the request itself, in the order of the friends' map.
    EXPECT_EQ(sent.account_ids(), (std::vector<std::string>{"fb-7", "fb-9"}));

    int told = 0;
    pve->m_action_on_rank_branch_friend_load = [&](int32_t) { ++told; };
    // A later friends' reply replaces the earlier one, so rank 2 stays, but the single callback
    // has been used up by the first.
    for (int64_t rank : {4, 2}) {
        S::GetPveBranchFriendRank::response reply;
        reply.pve_level(10105);
        reply.rank(rank);
        pve->SCGetPveBranchFriendRank(reply);
    }
    EXPECT_EQ(pve->m_ranks_branch_friend.at(10105)->rank(), 2);
    EXPECT_EQ(told, 1);
}

TEST_F(RankLists, AnEndlessSeasonResetsTheSeasonLevelsAndItsListsAndKeepsTheCampaign) {
    // A reference, so the checks after the push see the player's own levels and not a copy.
    auto& points = players->m_player->m_check_points;
    points.insert({104, CheckPointModel(104, 7, 900)});
    points.insert({10001, CheckPointModel(10001, 12, 3000)});
    points.insert({10105, CheckPointModel(10105, 20, 5000)});
    pve->SCGetPveBranchRank(Page(104, 1, 1, 20));
    pve->SCGetPveBranchRank(Page(10105, 1, 1, 20));
    pve->SCGetPveBranchRank(Page(PveSystem::kLadderRankKey, 1, 1, 20));
    int reseted = 0;
    pve->BranchSeasonReseted.Add([&] { ++reseted; });

    Push(2, 5, 7777);
    // Level 104 keeps its stars and score although its rank list is emptied below: the push picks
    // the levels to reset and the lists to empty by different rules.
    EXPECT_EQ(points.at(104).m_star, 7);
    EXPECT_EQ(points.at(104).m_score, 900);
    for (int32_t level : {10001, 10105}) {
        EXPECT_EQ(points.at(level).m_star, 0) << level;
        EXPECT_EQ(points.at(level).m_score, 0) << level;
    }
    // The endless levels of the tables lose their rows; the ladder is another season.
    EXPECT_TRUE(Scores(104).empty());
    EXPECT_TRUE(Scores(10105).empty());
    // The emptied list still counts as loaded, because its entry stays.
    EXPECT_FALSE(pve->IsNeedLoadBranchRank(10105));
    EXPECT_EQ(Scores(PveSystem::kLadderRankKey).size(), 20u);
    EXPECT_EQ(reseted, 1);
    // Seasons are keyed by their type; the record had none, so the push made this one.
    const auto& season = record->personal()->seasons().at(2);
    EXPECT_EQ(season->term(), 5);
    EXPECT_EQ(season->end_time(), 7777);
}

TEST_F(RankLists, ASeasonPushDropsTheInterruptedBattleOfItsOwnTypeOnly) {
    struct Case {
        int64_t unfinishedMode, pushType;
        bool dropped;
    };
    // In these rows the battle is dropped exactly when the mode's leading digit equals the pushed
    // type: 700001 goes with 7, and 200104 goes with 2 but not with 7.
    for (const Case& c :
         {Case{700001, 7, true}, Case{200104, 2, true}, Case{200104, 7, false}, Case{100101, 6, false}}) {
        // Set anew for each case, since the case before may have cleared it.
        SetUnfinished(c.unfinishedMode);
        Push(c.pushType, 1, 100);
        EXPECT_EQ(players->m_player->m_unfinish_log == nullptr, c.dropped) << c.unfinishedMode << " " << c.pushType;
        EXPECT_EQ(record->personal()->unfinish_log() == nullptr, c.dropped) << c.unfinishedMode << " " << c.pushType;
    }
}

TEST_F(RankLists, APushForATypeWithoutASeasonAddsItAndOneBeforeTheLoadIsIgnored) {
    Push(9, 4, 1234);
    ASSERT_TRUE(record->personal()->seasons().contains(9));
    EXPECT_EQ(record->personal()->seasons().at(9)->type(), 9);
    EXPECT_EQ(record->personal()->seasons().at(9)->term(), 4);

    int reseted = 0;
    pve->BranchSeasonReseted.Add([&] { ++reseted; });
    players->m_player = nullptr;
    // Type 2 raises BranchSeasonReseted when a player is loaded, so a count of 0 shows that the
    // push stopped at the missing player.
    Push(2, 1, 1);
    EXPECT_EQ(reseted, 0);
}

}  // namespace
