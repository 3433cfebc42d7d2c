// The PvP manager's result and chest grooves among the player managers (tests/player/
// PlayerFixture.h): an own win's groove, count and task points around the request, the reply's
// medals and end-screen table, the groove replies and the museum's groove through the arena
// panel's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "core/ItemModel.h"
#include "player/PlayerFixture.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/player/mode_state.h"
#include "pvp/PvpSystem.h"
#include "support/DailyPoints.h"
#include "support/PassPoints.h"
#include "support/TaskPoints.h"
#include "support/ui/RecordingPanel.h"

namespace {

namespace S = SprotoType;

// The uid of the loaded player, as the groove requests at the end of the file print it. A result
// whose winner equals it is an own win; kOther stands for a loss and 0 for a draw.
constexpr int64_t kOwn = 4242;
constexpr int64_t kOther = 77;

using GrooveStates = std::map<int64_t, int64_t>;

// Walks an ordered map, so the records come out by ascending idx. Each call makes new groove
// objects, so the grooves of a reply are never the objects the player was loaded with, which the
// merge test relies on when it compares pointers.
std::vector<std::shared_ptr<S::player::PvpChestGroove>> GrooveList(const GrooveStates& states) {
    std::vector<std::shared_ptr<S::player::PvpChestGroove>> out;
    for (auto [idx, status] : states)
        out.push_back(
            std::make_shared<S::player::PvpChestGroove>(S::player::PvpChestGroove({.idx = idx, .status = status})));
    return out;
}

std::shared_ptr<S::player::Item> Item(int64_t id, int64_t count) {
    return std::make_shared<S::player::Item>(S::player::Item({.id = id, .count = count}));
}

// Records the two groove redraws in the order they arrive; the other calls are left empty and
// leave no trace. The tests keep it on the stack and register its address, so the registration has
// to be cleared before or soon after the object ends.
class ArenaView : public PvpArenaView {
public:
    void ShowTreasureBoxStatus() override { calls.push_back("ShowTreasureBoxStatus"); }
    void RefreshTreasureBox() override { calls.push_back("RefreshTreasureBox"); }
    void UpdateSelfInfo(const std::shared_ptr<S::pvp::PvpCountryRank>& /*self*/) override {}
    void InitRank(const RankEntries& /*entries*/) override {}
    void InitFriendRank(const RankEntries& /*entries*/) override {}
    void InitSeasonRank(const RankEntries& /*entries*/) override {}
    void ShowNoneReplayInfoTip(bool /*shown*/) override {}
    void InitReplayList(const std::vector<std::shared_ptr<S::pvp::BattleField>>& /*fields*/) override {}
    std::vector<std::string> calls;
};

class PvpResult : public playertest::PlayerFixture {
protected:
    // A recording panel stands in for the end screen, so a test can read the arguments the manager
    // opened it with and needs no built screen.
    PvpResult() {
        kit.Register(UIPanel::BattleEnd, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<testsupport::RecordingPanel>(); });
        kit.LoadPanels();
    }
    // Some tests leave the view registered, and a failed ASSERT returns before the line that
    // clears it. Dropping the pointer here, before the base fixture is torn down, keeps the
    // manager from holding the address of a view that is gone.
    ~PvpResult() override { pvp->m_arena_view.Set(nullptr); }
    // The player loaded with these grooves and medals, and a fresh battle pass record.
    void LoadWith(const GrooveStates& grooves, int64_t medals = 30) {
        // The medals and grooves are written into the record before Load, because the managers
        // take their state from it there. The battle pass comes after the load. The table tests
        // call this once per row, so no row builds on the grooves or medals of the one before.
        auto record = Record();
        record->mutable_basic().medal(medals);
        record->mutable_personal().pvp_chest_groove(GrooveList(grooves));
        Load(record);
        testsupport::GiveBattlePass(*BattlePassSystem::Instance);
    }
    // Flattens the manager's shared groove map to idx and status, so whole states can be compared
    // with one EXPECT_EQ. It dereferences the map, so call it only after LoadWith.
    GrooveStates Grooves() const {
        GrooveStates out;
        for (const auto& [idx, g] : *pvp->TreasureBoxDic) out[idx] = g->status();
        return out;
    }
    testsupport::RecordingPanel* End() const {
        return UIManager::Instance->GetUI<testsupport::RecordingPanel>(UIPanel::BattleEnd);
    }
    // The result screen's arguments of the last open.
    std::optional<BattleEndArgs> LastArgs() const {
        // Empty both when the panel does not exist and when it was never opened, so callers assert
        // has_value() before they read the arguments.
        testsupport::RecordingPanel* end = End();
        if (!end || end->opens.empty()) return std::nullopt;
        return testsupport::OpenedArgs<BattleEndArgs>(end->opens.back());
    }
    // A match's own side, as the battlefield push would have built it.
    void MatchBuilt(GameState state) {
        // The handler of a successful reply needs both sides: without them it throws, as the
        // refusal test below shows. The state set here is also what the end screen receives as its
        // outcome.
        pvp->selfBattleInfo = std::make_shared<BattleInfo>();
        pvp->opponentBattleInfo = std::make_shared<BattleInfo>();
        pvp->selfBattleInfo->GameState = state;
    }
    // The tags of the result's, the moved tasks' and the daily points' requests, in order.
    std::vector<int32_t> WinRequests() const {
        // Keeps the send order and drops other tags, so a comparison proves both which of the
        // three requests went out and in what sequence.
        std::vector<int32_t> out;
        for (const auto& s : sink.sent)
            if (s.tag == S::PvpBattleResult::Tag || s.tag == S::TaskUpdate::Tag || s.tag == S::UpdateDailyTask::Tag)
                out.push_back(s.tag);
        return out;
    }
};

// The statuses used throughout: 0 is an open groove, 1 one filled by a win, 2 a locked one. A win
// turns the open groove with the lowest number from 0 to 1; locked and filled grooves are passed
// over, and a draw or loss touches none.
TEST_F(PvpResult, AnOwnWinFillsTheFirstOpenGrooveAndCountsBeforeTheRequestAndScoresAfterIt) {
    struct Case {
        const char* name;
        GrooveStates before;
        int64_t winner;
        GrooveStates after;
        int32_t wins;  // WinCount's rise
    };
    // The last row has no groove 2: the search goes from 1, which is filled, to 3, which is open,
    // so it must follow the numbers present and not count 1, 2, 3.
    const Case cases[] = {
        {"a win fills groove 2 only", {{1, 1}, {2, 0}, {3, 0}}, kOwn, {{1, 1}, {2, 1}, {3, 0}}, 1},
        {"a win with no open groove still counts", {{1, 1}, {2, 2}}, kOwn, {{1, 1}, {2, 2}}, 1},
        {"a draw", {{1, 0}, {2, 0}}, 0, {{1, 0}, {2, 0}}, 0},
        {"a loss", {{1, 0}}, kOther, {{1, 0}}, 0},
        {"a groove number missing between: the next present open one", {{1, 1}, {3, 0}}, kOwn, {{1, 1}, {3, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWith(c.before);
        // Needs the loaded player, so it follows LoadWith. Without a task group the win would have
        // no task to move and no TaskUpdate to send.
        testsupport::GiveTaskGroup(*players->m_player, *ResManager::Config);
        // Read after the load, so the check below measures only what this one send adds, whatever
        // count the record brought.
        const int32_t wins = pvp->WinCount;
        sink.sent.clear();
        GrooveStates atSend;
        S::PvpBattleResult::request request;
        request.winner(c.winner);
        request.result("r");
        pvp->SendPvpBattleResult(request);
        EXPECT_EQ(Grooves(), c.after);
        EXPECT_EQ(pvp->WinCount, wins + c.wins);
        // The win's daily task points send their own requests after it.
        std::vector<playertest::TraceSink::Sent> results;
        // Isolates the result request, since an own win sends further requests. Exactly one must
        // be there, and it must carry the winner unchanged, also for a draw or a loss.
        std::copy_if(sink.sent.begin(), sink.sent.end(), std::back_inserter(results),
                     [](const auto& s) { return s.tag == S::PvpBattleResult::Tag; });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NE(results[0].text.find("winner:" + std::to_string(c.winner) + ";"), std::string::npos)
            << results[0].text;
        if (c.winner == kOwn) {
            // The win counts for its task before the daily point.
            EXPECT_EQ(WinRequests(),
                      (std::vector<int32_t>{S::PvpBattleResult::Tag, S::TaskUpdate::Tag, S::UpdateDailyTask::Tag}));
            // The task's value is the total win count after the rise, not a step of one, so the
            // expected text is built from WinCount after the send.
            EXPECT_EQ(testsupport::TaskPoints(*players->m_player),
                      std::vector<std::string>{"task 13: " + std::to_string(pvp->WinCount)});
            EXPECT_EQ(testsupport::DailyPointsSent(sink.sent), std::vector<std::string>{testsupport::DailyPoint(1, 1)});
            EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance),
                      (std::vector<std::string>{"daily 1: 1", "challenge 2: 1"}));
        } else {
            // A draw or loss still reports its result, but moves no task and earns no daily or
            // pass point.
            EXPECT_EQ(WinRequests(), std::vector<int32_t>{S::PvpBattleResult::Tag});
            EXPECT_TRUE(testsupport::TaskPoints(*players->m_player).empty());
            EXPECT_TRUE(testsupport::PassPoints(*BattlePassSystem::Instance).empty());
        }
        // The grooves the player model holds are the manager's.
        EXPECT_EQ(players->m_player->m_treasurebox_index, pvp->TreasureBoxDic);
    }
}

// Each row feeds one reply to the handler and checks medals, highest medals and the arguments of
// the end screen. A chest is shown only with both a nonzero chest id and items; the second and
// third rows each take one of the two away.
TEST_F(PvpResult, TheReplyChangesTheMedalsAndOpensTheEndScreenWithItsTable) {
    struct Case {
        const char* name;
        int64_t medals;
        int64_t change;
        int64_t chestId;
        std::vector<std::shared_ptr<S::player::Item>> items;  // empty: none sent
        int64_t gradeUp;
        std::vector<std::shared_ptr<S::player::Item>> gradeItems;
        int32_t medalsAfter;
        bool chest;
        std::vector<ItemModel> gradeUpItems;
    };
    const Case cases[] = {
        {"a win with a chest", 30, 30, 6001, {Item(1, 5)}, 0, {}, 60, true, {}},
        {"chest id 0", 30, 30, 0, {Item(1, 5)}, 0, {}, 60, false, {}},
        {"no items", 30, 30, 6001, {}, 0, {}, 60, false, {}},
        {"a loss below 0 leaves 0", 20, -30, 0, {}, 0, {}, 0, false, {}},
        {"a grade rise with its items", 90, 30, 0, {}, 1, {Item(5, 2), Item(9, 1)}, 120, false, {{5, 2}, {9, 1}}},
        {"items without the rise", 90, 30, 0, {}, 0, {Item(5, 2)}, 120, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWith({{1, 0}}, c.medals);
        // Lies between the outcomes, so both sides of the maximum are covered: 30 + 30 = 60 raises
        // it to 60, while 20 - 30 stops at 0 and leaves it at 50.
        players->m_player->m_medal_max = 50;
        MatchBuilt(GameState::Win);
        ArenaView view;
        pvp->m_arena_view.Set(&view);
        S::PvpBattleResult::response reply;
        reply.code(0);
        reply.medal(c.change);
        reply.hero_exp(12);
        reply.daily_victory_count(3);
        reply.chest_id(c.chestId);
        // The field stays unset for an empty list, so that row covers a reply without items and
        // not one with an empty list.
        if (!c.items.empty()) reply.items(c.items);
        reply.grade_level_up(c.gradeUp);
        if (!c.gradeItems.empty()) reply.grade_level_up_items(c.gradeItems);
        // Counted before the reply, so the check asks for exactly one more opening, independent of
        // those from earlier rows.
        const size_t opens = End()->opens.size();
        pvp->SCGetPvpBattleResult(reply);
        EXPECT_EQ(players->m_player->m_medal, c.medalsAfter);
        EXPECT_EQ(players->m_player->m_medal_max, std::max(50, c.medalsAfter));
        ASSERT_EQ(End()->opens.size(), opens + 1);
        const std::optional<BattleEndArgs> end = LastArgs();
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->chest.has_value(), c.chest);
        if (c.chest) {
            EXPECT_EQ(end->chest->id, c.chestId);
            EXPECT_EQ(end->chest->items, (std::vector<ItemModel>{{1, 5}}));
        }
        // The screen gets the change as the server sent it, not the one applied: in the row with
        // 20 medals and -30 the player ends at 0, yet the screen is told -30.
        EXPECT_EQ(end->heroMedal, c.change);
        EXPECT_EQ(end->heroExp, 12);
        EXPECT_EQ(end->dailyVictoryCount, 3);
        // 1 in every row, the loss included, because the outcome comes from the own side set by
        // MatchBuilt and not from the sign of the medal change.
        EXPECT_EQ(end->gameState, 1);
        EXPECT_EQ(end->type, table::BattleType::Pvp);
        EXPECT_EQ(end->gradeUp, c.gradeUp == 1);
        // The list is always present and is empty without a grade rise. In the last row the reply
        // carries Item(5, 2) but no rise, so the items are left out.
        ASSERT_TRUE(end->gradeUpItems.has_value());
        EXPECT_EQ(*end->gradeUpItems, c.gradeUpItems);
        EXPECT_EQ(view.calls, std::vector<std::string>{"ShowTreasureBoxStatus"});
        UIManager::Close(UIPanel::BattleEnd);
        pvp->m_arena_view.Set(nullptr);
    }
}

// Two ways for a reply to have no effect: a nonzero code, which is logged, and a reply with no
// match sides, which throws. If either were applied, the 100 medals would become 130.
TEST_F(PvpResult, ARefusedReplyChangesNothingAndOneBeforeTheMatchIsDroppedByTheDispatch) {
    LoadWith({{1, 1}, {2, 0}}, 100);
    ArenaView view;
    pvp->m_arena_view.Set(&view);
    S::PvpBattleResult::response reply;
    reply.code(3);
    reply.medal(30);
    MatchBuilt(GameState::Win);
    {
        // Held in its own block, so the capture covers only the refused reply.
        base::LogCapture log;
        pvp->SCGetPvpBattleResult(reply);
        EXPECT_TRUE(log.Contains("服务器数据返回为不成功"));
    }
    EXPECT_EQ(players->m_player->m_medal, 100);
    EXPECT_TRUE(End()->opens.empty());
    EXPECT_TRUE(view.calls.empty());

    // Before any match has built its sides: refused before anything changes.
    pvp->selfBattleInfo = nullptr;
    // With both sides gone, code 0 passes the refusal check and the handler reaches the missing
    // sides. It has to throw before it writes the medals, opens the screen or redraws the view,
    // since nothing would roll those back.
    pvp->opponentBattleInfo = nullptr;
    reply.code(0);
    EXPECT_THROW(pvp->SCGetPvpBattleResult(reply), std::runtime_error);
    EXPECT_EQ(players->m_player->m_medal, 100);
    EXPECT_TRUE(End()->opens.empty());
    EXPECT_TRUE(view.calls.empty());
}

// Sending a win changes grooves and count at once, so a refusal has to undo them. Here groove 2
// goes from 0 to 1 on the send and back to 0 on the refusal, and the count rises by one and falls
// again.
TEST_F(PvpResult, ARefusedReplyToASentWinGivesBackItsGrooveAndItsCount) {
    S::PvpBattleResult::request won;
    won.winner(kOwn);
    won.result("r");
    S::PvpBattleResult::response refused;
    refused.code(3);

    LoadWith({{1, 1}, {2, 0}, {3, 0}});
    MatchBuilt(GameState::Win);
    const int32_t wins = pvp->WinCount;
    pvp->SendPvpBattleResult(won);
    ASSERT_EQ(Grooves(), (GrooveStates{{1, 1}, {2, 1}, {3, 0}}));
    pvp->SCGetPvpBattleResult(refused);
    EXPECT_EQ(Grooves(), (GrooveStates{{1, 1}, {2, 0}, {3, 0}}));
    EXPECT_EQ(pvp->WinCount, wins);
    // A second refusal finds no pending win. Undoing again would take the count one below where it
    // started.
    pvp->SCGetPvpBattleResult(refused);
    EXPECT_EQ(pvp->WinCount, wins) << "undone once";

    // A groove reply between the win and its refusal is the server's word: it stays.
    pvp->SendPvpBattleResult(won);
    S::PvpResetTreasurebox::response grooves;
    grooves.pvp_chest_groove(GrooveList({{2, 1}}));
    // The reply confirms groove 2 as filled, so the refusal that follows leaves it at 1. The count
    // is not part of a groove reply and is still taken back.
    pvp->SCPvpResetTreasurebox(grooves);
    pvp->SCGetPvpBattleResult(refused);
    EXPECT_EQ(Grooves().at(2), 1);
    EXPECT_EQ(pvp->WinCount, wins);

    // An accepted win keeps both.
    LoadWith({{1, 0}});
    const int32_t before = pvp->WinCount;
    pvp->SendPvpBattleResult(won);
    // No code is set, and the handler takes this as success. The sides built by MatchBuilt further
    // up still serve this reply.
    S::PvpBattleResult::response accepted;
    pvp->SCGetPvpBattleResult(accepted);
    EXPECT_EQ(Grooves(), (GrooveStates{{1, 1}}));
    EXPECT_EQ(pvp->WinCount, before + 1);
}

// A reply lists only the grooves it changes, and they are merged by idx: buying groove 4 sends {4:
// 0} and leaves 1 to 3 as they were. The museum's slot turns the lowest locked groove from 2 to 0,
// with no reply involved.
TEST_F(PvpResult, GrooveRepliesMergeIntoTheSharedMapAndRedrawTheRegisteredArenaView) {
    struct Case {
        const char* name;
        GrooveStates before;
        int tag;  // 217, 220, or 0 for the museum's AddOneSlot
        GrooveStates reply;
        GrooveStates after;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> showOnly{"ShowTreasureBoxStatus"};
    // A purchase and the museum's slot make both calls, in this order, even when no locked groove
    // was left to open; a reset makes only the first.
    const std::vector<std::string> both{"ShowTreasureBoxStatus", "RefreshTreasureBox"};
    const Case cases[] = {
        {"a reset", {{1, 1}, {2, 1}, {3, 2}}, 217, {{1, 0}, {2, 0}, {3, 2}}, {{1, 0}, {2, 0}, {3, 2}}, showOnly},
        {"a bought groove adds idx 4", {{1, 1}, {2, 0}, {3, 2}}, 220, {{4, 0}}, {{1, 1}, {2, 0}, {3, 2}, {4, 0}}, both},
        {"the museum opens groove 2 only", {{1, 0}, {2, 2}, {3, 2}}, 0, {}, {{1, 0}, {2, 0}, {3, 2}}, both},
        {"the museum with no locked groove", {{1, 0}, {2, 1}}, 0, {}, {{1, 0}, {2, 1}}, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadWith(c.before);
        // The player record's own groove objects change, so a later read of the record agrees.
        const auto first = pvp->TreasureBoxDic->at(1);
        ArenaView view;
        pvp->m_arena_view.Set(&view);
        if (c.tag == 217) {
            S::PvpResetTreasurebox::response reply;
            reply.pvp_chest_groove(GrooveList(c.reply));
            pvp->SCPvpResetTreasurebox(reply);
        } else if (c.tag == 220) {
            S::PvpBuySlot::response reply;
            reply.pvp_chest_groove(GrooveList(c.reply));
            pvp->SCGetPvpBuySlot(reply);
        } else {
            pvp->AddOneSlot();
        }
        EXPECT_EQ(Grooves(), c.after);
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(pvp->TreasureBoxDic->at(1), first);
        // Compares the pointers, not the contents: the player model and the manager must go on
        // sharing one map, or a later change in one would be missed by the other.
        EXPECT_EQ(players->m_player->m_treasurebox_index, pvp->TreasureBoxDic);
        pvp->m_arena_view.Set(nullptr);
    }
    // Without a registered view nothing is redrawn, and nothing breaks.
    pvp->AddOneSlot();
}

// The reset and cool-down requests carry the uid alone; the purchase adds the groove number
// exactly as the caller passed it.
TEST_F(PvpResult, TheGrooveRequestsCarryTheOwnUidAndTheCoolDownReplyIsKept) {
    LoadWith({{1, 0}});
    // Drops whatever loading the player sent, so the three requests sit at positions 0 to 2.
    sink.sent.clear();
    pvp->CSGetPvpResetTreasurebox();
    pvp->CSGetPvpTreasureboxCdTime();
    pvp->CSGetPvpBuySlot(3);
    ASSERT_EQ(sink.sent.size(), 3u);
    EXPECT_EQ(sink.sent[0].tag, 217);
    EXPECT_EQ(sink.sent[0].text, "{uid:4242;}");
    EXPECT_EQ(sink.sent[1].tag, 219);
    EXPECT_EQ(sink.sent[1].text, "{uid:4242;}");
    EXPECT_EQ(sink.sent[2].tag, 220);
    EXPECT_EQ(sink.sent[2].text, "{uid:4242;index:3;}");
    S::PvpTreasureboxCdtime::response reply;
    reply.service_cdtime(1714574707);
    pvp->SCTreasureboxCdTime(reply);
    EXPECT_EQ(pvp->TreasureBoxCdTime, 1714574707);
}

}  // namespace
