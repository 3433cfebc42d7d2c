// The PvP manager's match requests and handlers among the player managers (tests/player/
// PlayerFixture.h): the match callback against replies and pushes, the cancel,
// the ready pushes' task points, the season countdown and the robot notice ticker.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "player/PlayerFixture.h"
#include "player/PropItemInfo.h"
#include "player/RuneItemInfo.h"
#include "player/RuneSystem.h"
#include "player/TechModel.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"
#include "pvp/PvpSystem.h"
#include "pvp/RobotNotify.h"
#include "services/DataAnalytics.h"
#include "support/DailyPoints.h"
#include "support/PassPoints.h"

namespace {

namespace S = SprotoType;

// The id is the one field set, enough to tell which battlefield the manager kept.
std::shared_ptr<S::pvp::BattleField> FieldNamed(const std::string& id) {
    auto field = std::make_shared<S::pvp::BattleField>();
    field->bf_id(id);
    return field;
}

// Replies and pushes are passed to the manager's handlers directly; the outcome is read from its
// fields, the sent requests and the recorded analytics events.
class PvpMatch : public playertest::PlayerFixture {
protected:
    PvpMatch() { analytics = kit.root()->AddComponent<DataAnalytics>(); }
    std::vector<std::string> MatchEnds() const {
        std::vector<std::string> out;
        // rfind with position 0 matches at the start alone, so this is a prefix test; the events
        // keep their order.
        for (const std::string& e : analytics->events)
            if (e.rfind("MatchEnd:Result_", 0) == 0) out.push_back(e);
        return out;
    }
    int SentOf(int32_t tag) const {
        int n = 0;
        for (const auto& s : sink.sent) n += s.tag == tag;
        return n;
    }
    DataAnalytics* analytics = nullptr;
};

// Each case sends one match request and then plays its steps. Replies and pushes share one
// callback, but the end of the match is reported to the analytics by the reply alone.
TEST_F(PvpMatch, TheMatchCallbackRunsOnceForTheFirstCodeZeroOrOneAndOnlyTheReplyReportsTheEnd) {
    struct Step {
        bool reply;  // else the push 201
        int64_t code;
        const char* field;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // What the callback received, in order: true for a match found, false for a failure, empty
        // when it never ran.
        std::vector<bool> calls;
        const char* kept;  // bf_id of m_battle_field, "" for none
        std::vector<std::string> ends;
    };
    // In the first case code 2 keeps the callback pending and stores no field; the push with code
    // 0 then runs it with true and keeps B, and reports no end. In the fourth the push with code 1
    // uses the callback up, so the later reply stores B and reports success without a second call.
    const Case cases[] = {
        {"a wait then the push", {{true, 2, "A"}, {false, 0, "B"}}, {true}, "B", {}},
        {"found by the reply, pushed again",
         {{true, 0, "A"}, {false, 0, "B"}},
         {true},
         "B",
         {"MatchEnd:Result_success"}},
        {"failed by the reply", {{true, 1, "A"}}, {false}, "", {"MatchEnd:Result_failed"}},
        {"failed by the push, then a reply",
         {{false, 1, "A"}, {true, 0, "B"}},
         {false},
         "B",
         {"MatchEnd:Result_success"}},
        {"other codes keep it pending", {{true, 5, "A"}, {false, 3, "B"}}, {}, "", {}},
    };
    Load(Record());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player and managers are shared by the cases, so whatever an earlier case left in the
        // field, the events and the sink is cleared first.
        pvp->m_battle_field = nullptr;
        analytics->events.clear();
        sink.sent.clear();
        std::vector<bool> calls;
        pvp->CSPvpMatch([&](bool found) { calls.push_back(found); });
        ASSERT_EQ(SentOf(S::PvpMatch::Tag), 1);
        EXPECT_NE(sink.sent.back().text.find("4242"), std::string::npos) << sink.sent.back().text;
        EXPECT_FALSE(pvp->ReloginPushPvp);
        for (const Step& step : c.steps) {
            if (step.reply) {
                S::PvpMatch::response reply;
                reply.code(step.code);
                reply.battlefield(FieldNamed(step.field));
                pvp->SCPvpMatch(reply);
            } else {
                S::PvpMatchNotify::request push;
                push.code(step.code);
                push.battlefield(FieldNamed(step.field));
                pvp->SCPvpMatchNotify(push);
            }
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(pvp->m_battle_field ? pvp->m_battle_field->bf_id() : std::string(), c.kept);
        EXPECT_EQ(MatchEnds(), c.ends);
        // The last case leaves its callback pending, and the callback refers to this iteration's
        // list, so it must go before the list does.
        pvp->on_pvp_match = nullptr;
    }
}

TEST_F(PvpMatch, ACancelGoesOutOnceWhilePendingAndLeavesTheMatchCallbackWaiting) {
    // Before the player is loaded nothing goes out.
    pvp->CSCancelPvpMatch([](bool) {});
    EXPECT_EQ(SentOf(S::CancelPvpMatch::Tag), 0);
    // The callback is not kept either; a kept one would count as pending and hold back the cancel
    // after the load.
    EXPECT_FALSE(pvp->on_cancel_match);
    Load(Record());

    std::vector<bool> found, cancelled;
    pvp->CSPvpMatch([&](bool f) { found.push_back(f); });
    pvp->CSCancelPvpMatch([&](bool ok) { cancelled.push_back(ok); });
    // This callback stores the opposite value, so a final list of one true shows that the first
    // callback ran and this one was dropped.
    pvp->CSCancelPvpMatch([&](bool ok) { cancelled.push_back(!ok); });
    EXPECT_EQ(SentOf(S::CancelPvpMatch::Tag), 1) << "a cancel with one pending sends nothing";
    EXPECT_EQ(MatchEnds(), std::vector<std::string>{"MatchEnd:Result_cancel"});
    S::CancelPvpMatch::response reply;
    reply.code(0);
    pvp->SCCancelPvpMatch(reply);
    // The first reply used the callback up, so the repeat finds nothing to call.
    pvp->SCCancelPvpMatch(reply);
    EXPECT_EQ(cancelled, std::vector<bool>{true});
    // Without a callback nothing stays pending: the next cancel goes out again.
    pvp->CSCancelPvpMatch();
    pvp->CSCancelPvpMatch();
    // One cancel with a callback and two without: 1 + 2 = 3.
    EXPECT_EQ(SentOf(S::CancelPvpMatch::Tag), 3);
    // A result after the cancel still reaches the match callback.
    S::PvpMatchNotify::request push;
    // The cancel's success did not clear the match callback, so code 0 still reports a found
    // match.
    push.code(0);
    push.battlefield(FieldNamed("late"));
    pvp->SCPvpMatchNotify(push);
    EXPECT_EQ(found, std::vector<bool>{true});
}

// Two rounds, without and with a listener, show that the points do not depend on the prepare panel
// being open.
TEST_F(PvpMatch, EveryReadyPushOwnOrTheOpponentsAddsOnePointToBothJoinCountersAfterTheCallback) {
    Load(Record());
    std::vector<int64_t> marked;
    for (bool withPanel : {false, true}) {
        SCOPED_TRACE(withPanel ? "the prepare panel listens" : "no panel");
        if (withPanel) pvp->on_ready_match = [&](const S::PvpReadyNotify::request& p) { marked.push_back(p.uid()); };
        sink.sent.clear();
        // Given anew in each round so the pass counts from nothing again; otherwise the second
        // round would begin at 2 points.
        testsupport::GiveBattlePass(*BattlePassSystem::Instance);
        // 4242 is the own uid and 77 the opponent's. The pass shows a running total, 1 and then 2,
        // whereas the daily requests checked below carry one point each.
        for (int64_t uid : {4242, 77}) {
            S::PvpReadyNotify::request push;
            push.uid(uid);
            pvp->SCPvpReadyNotify(push);
            EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance),
                      std::vector<std::string>{"daily 3: " + std::to_string(uid == 77 ? 2 : 1)});
        }
        EXPECT_EQ(testsupport::DailyPointsSent(sink.sent),
                  (std::vector<std::string>{testsupport::DailyPoint(3, 1), testsupport::DailyPoint(3, 1)}));
    }
    // Two entries, not four: the listener was set in the second round only.
    EXPECT_EQ(marked, (std::vector<int64_t>{4242, 77}));
}

// One call takes at most one second off, however long the frame was, and the remainder is not
// carried over.
TEST_F(PvpMatch, TheSeasonCountdownDropsTheTimePastTheSecondAndStopsAtZero) {
    struct Case {
        int32_t left;
        std::vector<double> frames;  // the frames' scaled times
        int32_t after;
    };
    // 10 with a frame of 2.5 gives 9, not 8: the other 1.5 is lost. Four frames of 0.5 reach
    // exactly 1 twice, so 10 becomes 8, which also shows that reaching a full second is enough. A
    // countdown at 0 does not go negative.
    const Case cases[] = {
        {0, {2.5}, 0},
        {10, {2.5}, 9},
        {10, {0.6, 0.6}, 9},
        {10, {0.6, 0.6, 0.6}, 9},  // the 0.2 past the first second is dropped
        {10, {0.5, 0.5, 0.5, 0.5}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        pvp->SeasonTimeLeft = c.left;
        // The time gathered so far survives between calls, so a leftover of the previous case
        // would shift this one.
        pvp->SecondTime = 0;
        for (double seconds : c.frames) pvp->CountDown(static_cast<float>(seconds));
        EXPECT_EQ(pvp->SeasonTimeLeft, c.after);
    }
}

TEST_F(PvpMatch, TheRobotNoticeTickerStepsEveryTenSecondsAndStopsAfterItsLastEntry) {
    // This one gets no entries and must stay at index 0 for the whole run.
    auto* idle = kit.root()->AddComponent<RobotNotify>();
    auto* ticker = kit.root()->AddComponent<RobotNotify>();
    ticker->BattleNotifyList.resize(2);
    // Frames of 0.25 add up exactly in binary, so 9.5 seconds stay below the step and the next 0.5
    // lands on 10 without rounding drift.
    kit.StepSeconds(9.5, 0.25);
    EXPECT_EQ(ticker->index, 0);
    kit.StepSeconds(0.5, 0.25);
    EXPECT_EQ(ticker->index, 1);
    EXPECT_TRUE(ticker->enabled());
    kit.StepSeconds(10.0, 0.25);
    // The index now equals the number of entries, and the ticker switches itself off; the 20
    // seconds that follow would otherwise be time for two more steps.
    EXPECT_EQ(ticker->index, 2);
    EXPECT_FALSE(ticker->enabled());
    kit.StepSeconds(20.0, 0.25);
    EXPECT_EQ(ticker->index, 2);
    EXPECT_EQ(idle->index, 0);
}

}  // namespace

// The player's runes, techs and battle items are filled by hand after the load, then the end of
// the request's text is compared.
TEST_F(PvpMatch, TheReadyRequestCarriesTheOwnedRunesInUseEveryTechWithItsForgeSumAndEveryBattleItem) {
    auto* runes = kit.root()->AddComponent<RuneSystem>();
    Load(Record());
    PlayerModel& player = *players->m_player;
    // Two weapons: rune 61, one the player does not hold and an empty slot in the first; 72 in the
    // second.
    player.m_rune_info[61] = RuneItemInfo(61, 4, 0, 0);
    player.m_rune_info[72] = RuneItemInfo(72, 1, 0, 0);
    // Of these three slots only 61 is sent: 99 is missing from the player's runes and 0 marks an
    // empty slot.
    runes->AllRuneWeaponDic[1].PosToRuneDic[1] = 61;
    runes->AllRuneWeaponDic[1].PosToRuneDic[2] = 99;
    runes->AllRuneWeaponDic[1].PosToRuneDic[3] = 0;
    runes->AllRuneWeaponDic[2].PosToRuneDic[1] = 72;
    // The forge values 5 and 7 are sent as one sum, weapon_extra_pct 12; tech 201 has none set and
    // sends 0.
    TechModel forged(101, 3);
    forged.m_tech_value[0] = 5;
    forged.m_tech_value[2] = 7;
    player.m_techs[101] = forged;
    player.m_techs[201] = TechModel(201, 1);
    player.m_prop_info[8001] = PropItemInfo(8001, 2);
    player.m_prop_info[8003] = PropItemInfo(8003, 1);
    sink.sent.clear();
    pvp->CSReadyForBattle();
    ASSERT_EQ(SentOf(S::ReadyForBattle::Tag), 1);
    // In wire order: the techs with their forge sums (no forge list), no version, the battle items,
    // the runes.
    const std::string tail =
        "{type:101;level:3;weapon_extra_pct:12;};{type:201;level:1;weapon_extra_pct:0;};"
        "{id:8001;level:2;};{id:8003;level:1;};"
        "{id:61;level:4;};{id:72;level:1;};}";
    const std::string& text = sink.sent.back().text;
    // Without this check a shorter text would make the unsigned subtraction below wrap, and substr
    // would throw instead of the test reporting the text.
    ASSERT_GE(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    EXPECT_EQ(text.find("version"), std::string::npos) << text;
}
