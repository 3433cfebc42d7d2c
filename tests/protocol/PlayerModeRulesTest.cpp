// Energy, guide, seasons, the climbing tower, PvE challenge counts and the PvP chest grooves.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "protocol/player/ModeRules.h"

namespace {

using namespace protocol::player;

// The arguments of Tick are the current energy, the time of the last regeneration, the clock, the
// frame's seconds and the table. The result is the energy gained in that frame.
TEST(PlayerModeRules, EnergyRegenerationCountsDownFromTheLastRegeneration) {
    EnergyTable table{100, 300, 1};
    EnergyRegen regen;
    // At the cap nothing happens, not even the start of the countdown.
    EXPECT_EQ(regen.Tick(100, 1000, 1100, 0.5, table), 0);
    EXPECT_FALSE(regen.Started());
    // First frame below the cap: countdown = regen_time + AutoPowerTime - clock.
    EXPECT_EQ(regen.Tick(99, 1000, 1100, 0.5, table), 0);
    // 1000 + 300 - 1100 = 200. The starting frame's own 0.5 seconds are not taken off.
    EXPECT_DOUBLE_EQ(regen.Countdown(), 200);
    EXPECT_EQ(regen.Tick(99, 1000, 1100, 199.0, table), 0);
    // 199 seconds left 1 on the countdown, so this frame brings it to zero, yields one point and
    // starts the next full 300.
    EXPECT_EQ(regen.Tick(99, 1000, 1100, 1.0, table), 1);
    EXPECT_DOUBLE_EQ(regen.Countdown(), 300);

    // regen_time more than AutoPowerTime in the past: one regeneration on the next frame, the next
    // one AutoPowerTime later.
    EnergyRegen late;
    // The countdown starts at 0 + 300 - 1000 = -700, yet the frame that starts it yields nothing.
    // The 700 overdue seconds give one point in all, not one for each 300: after it, a full 299 +
    // 1 seconds must pass.
    EXPECT_EQ(late.Tick(10, 0, 1000, 0.016, table), 0);
    EXPECT_LE(late.Countdown(), 0);
    EXPECT_EQ(late.Tick(10, 0, 1000, 0.016, table), 1);
    EXPECT_EQ(late.Tick(11, 0, 1000, 299.0, table), 0);
    EXPECT_EQ(late.Tick(11, 0, 1000, 1.0, table), 1);
}

TEST(PlayerModeRules, ServerEnergyWinsAndDisagreementIsLogged) {
    base::LogCapture log;
    // The first argument is the client's value, the second the server's. Equal values return
    // quietly; a difference returns the server's and logs both.
    EXPECT_EQ(ReconcileEnergy(50, 50), 50);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReconcileEnergy(51, 48), 48);
    EXPECT_TRUE(log.Contains("服务器体力和客户端不一致用服务器下放体力，客户端:51服务器：48"));
}

TEST(PlayerModeRules, EnergyPriceAndAdvertisement) {
    std::vector<int64_t> prices = {10, 20, 40};
    // The price index is the list size minus the purchases left: with 3 prices, 3 left gives index
    // 0 and 1 left gives index 2. More left than there are prices, such as 7, stays at the first
    // price; zero or less has no price.
    struct Case {
        int64_t left;
        std::optional<int64_t> price;
    } cases[] = {{3, 10}, {2, 20}, {1, 40}, {0, std::nullopt}, {-1, std::nullopt}, {7, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(NextEnergyPrice(prices, c.left), c.price) << "left " << c.left;
    }
    EXPECT_EQ(NextEnergyPrice({}, 1), std::nullopt);

    // The clock must be past the given time: equal is still too early.
    EXPECT_FALSE(EnergyAdOffered(1000, 1000));
    EXPECT_TRUE(EnergyAdOffered(1000, 1001));
    base::LogCapture log;
    EXPECT_FALSE(TryWatchEnergyAd(1000, 900));
    EXPECT_TRUE(log.Contains("time error1000time:900"));
    EXPECT_TRUE(TryWatchEnergyAd(1000, 1001));
}

TEST(PlayerModeRules, FirstGuideFinished) {
    // No progress record at all counts as finished, while a record that is present without its
    // list does not. Mixing up the two would change who is shown the guide.
    EXPECT_TRUE(FirstGuideFinished(nullptr));
    auto progress = std::make_shared<SprotoType::player::GuideProgress>();
    EXPECT_FALSE(FirstGuideFinished(progress));  // no list
    progress->excuted_ids({1});
    EXPECT_FALSE(FirstGuideFinished(progress));
    progress->excuted_ids({1, 2});
    EXPECT_TRUE(FirstGuideFinished(progress));
}

TEST(PlayerModeRules, SeasonMapChoiceConfirmationAndCountdowns) {
    // The index wraps by the number of maps: 5 over 3 gives 2. A negative term wraps upward, so -1
    // gives 2, where the plain C++ remainder would be -1. With no maps the result is -1, which a
    // caller must not use as an index.
    EXPECT_EQ(SeasonMapIndex(5, 3), 2);
    EXPECT_EQ(SeasonMapIndex(3, 3), 0);
    EXPECT_EQ(SeasonMapIndex(-1, 3), 2);
    EXPECT_EQ(SeasonMapIndex(5, 0), -1);
    // Confirmation is needed below 120 seconds, so 119 asks and 120 does not. Minutes round down,
    // 119 giving 1, and an end already past clamps both the minutes and the countdown to 0.
    struct Case {
        int64_t ahead;
        bool confirm;
        int64_t minutes;
        int64_t countdown;
    } cases[] = {{119, true, 1, 119}, {120, false, 2, 120}, {0, true, 0, 0}, {-50, true, 0, 0}, {3600, false, 60, 3600}};
    for (const auto& c : cases) {
        EXPECT_EQ(SeasonNeedsConfirm(10000 + c.ahead, 10000), c.confirm) << c.ahead;
        EXPECT_EQ(SeasonMinutesLeft(10000 + c.ahead, 10000), c.minutes) << c.ahead;
        EXPECT_EQ(SeasonCountdown(10000 + c.ahead, 10000), c.countdown) << c.ahead;
    }
}

TEST(PlayerModeRules, SeasonPushChangesTheSeasonInPlace) {
    SprotoType::player::Personal personal;
    // The personal record has no seasons yet, so this reads a default value instead of failing.
    EXPECT_EQ(SeasonOf(personal, 4).term(), 0);  // missing season reads empty
    auto endless = std::make_shared<SprotoType::player::Season>();
    endless->type(2);
    endless->term(4);
    endless->end_time(500);
    personal.mutable_seasons()[2] = endless;
    auto log = std::make_shared<SprotoType::battle::BattleLog>();
    log->mode(200000 + 10005);
    personal.unfinish_log(log);

    // The arguments after the record are season type, new term and new end time. The returned
    // flags tell the caller which dependent data to clear, and they differ by type: 2 concerns the
    // endless ranks and check points, 7 the dungeon rank and 6 the ladder rank.
    SeasonPushEffects fx = ApplySeasonPush(personal, 2, 5, 900);
    EXPECT_EQ(endless->term(), 5);  // the same object, changed in place
    EXPECT_EQ(endless->end_time(), 900);
    EXPECT_TRUE(fx.clearEndlessRanks);
    EXPECT_TRUE(fx.resetEndlessCheckPoints);
    EXPECT_FALSE(fx.clearDungeonRank);
    EXPECT_TRUE(fx.dropUnfinishedLog);

    fx = ApplySeasonPush(personal, 7, 1, 1000);  // a season the record lacked
    EXPECT_EQ(SeasonOf(personal, 7).term(), 1);
    EXPECT_EQ(SeasonOf(personal, 7).type(), 7);
    EXPECT_TRUE(fx.clearDungeonRank);
    // The same unfinished log is still in the record, but a push for type 7 does not ask to drop
    // it.
    EXPECT_FALSE(fx.dropUnfinishedLog);
    EXPECT_TRUE(ApplySeasonPush(personal, 6, 1, 1000).clearLadderRank);
}

TEST(PlayerModeRules, ClimbingTowerRules) {
    SprotoType::player::Personal personal;  // a new player: no climbing tower sent
    auto tower = LiveClimbingTower(personal);
    ASSERT_NE(tower, nullptr);
    // The tower made for a record without one is stored in that record, so later changes through
    // this pointer reach the player's data.
    EXPECT_EQ(personal.climbing_tower(), tower);
    // A fresh tower has no climbs, and that is reported although level 1 and 100 energy would do.
    EXPECT_EQ(CheckClimb(*tower, 1, 100, 5), ClimbCheck::NoClimbsLeft);

    tower->id(10);
    tower->count(1);
    // The tower stands at level 10 and a climb costs 5. Levels up to 10 pass with no energy, 11
    // needs the full 5, and 12 is refused because it skips a level.
    struct Check {
        int64_t level, energy;
        ClimbCheck result;
    } checks[] = {{9, 0, ClimbCheck::Ok},       {10, 0, ClimbCheck::Ok},
                  {11, 5, ClimbCheck::Ok},      {12, 5, ClimbCheck::LevelTooHigh},
                  {11, 4, ClimbCheck::NotEnoughEnergy}};
    for (const auto& c : checks) {
        EXPECT_EQ(CheckClimb(*tower, c.level, c.energy, 5), c.result) << c.level;
    }
    EXPECT_EQ(ClimbCheckTip(ClimbCheck::NoClimbsLeft), "UI_Dungeons_Tips3");
    EXPECT_EQ(ClimbCheckTip(ClimbCheck::LevelTooHigh), "UI_Dungeons_Tips2");
    EXPECT_EQ(ClimbCheckTip(ClimbCheck::NotEnoughEnergy), "UI_LiverNotEnough");

    // These cases share one tower and run in order. Winning level 9 again changes nothing, losing
    // level 11 with 0 stars costs no climb, and winning it moves the tower to 11 and uses the
    // climb up.
    struct End {
        int64_t level, stars, id, count;
    } ends[] = {{9, 3, 10, 1}, {11, 0, 10, 1}, {11, 1, 11, 0}};
    for (const auto& e : ends) {
        ClimbBattleEnd(*tower, e.level, e.stars);
        EXPECT_EQ(tower->id(), e.id) << e.level << "/" << e.stars;
        EXPECT_EQ(tower->count(), e.count) << e.level << "/" << e.stars;
    }
    EXPECT_FALSE(OffersNextClimb(*tower, 11, 50));
    EXPECT_FALSE(ClimbRedPoint(*tower));

    BuyClimbTicket(*tower, personal);
    EXPECT_EQ(tower->count(), 1);
    EXPECT_EQ(personal.buy_climb_count(), 1);
    // The offer needs both a climb left and a level below the last one, 50; at 50 there is no next
    // level.
    EXPECT_TRUE(OffersNextClimb(*tower, 11, 50));
    EXPECT_FALSE(OffersNextClimb(*tower, 50, 50));

    tower->count(5);
    // The daily reset tops the count up to 3 but never cuts it: 5 stays 5, while 1 becomes 3. The
    // number bought returns to 0. Added tickets may go past 3 again.
    ClimbDailyReset(*tower, personal, 3);
    EXPECT_EQ(tower->count(), 5);
    EXPECT_EQ(personal.buy_climb_count(), 0);
    tower->count(1);
    ClimbDailyReset(*tower, personal, 3);
    EXPECT_EQ(tower->count(), 3);
    AddClimbTickets(*tower, 2);
    EXPECT_EQ(tower->count(), 5);
}

TEST(PlayerModeRules, PveChallengeCounts) {
    SprotoType::player::Personal personal;
    EXPECT_TRUE(LoadPveChallenges(personal).empty());
    auto c = std::make_shared<SprotoType::player::PveChallenge>();
    c->pve_id(101);
    c->count(4);
    personal.mutable_pve_challenge().push_back(c);
    auto counts = LoadPveChallenges(personal);
    // A known id counts on from the loaded value, 4 to 5, and an unknown one starts at 1.
    CountPveChallenge(counts, 101);
    CountPveChallenge(counts, 102);
    EXPECT_EQ(counts.at(101), 5);
    EXPECT_EQ(counts.at(102), 1);
}

// Numbers the grooves from 1 in list order, so groove idx sits at position idx - 1 of the record's
// list.
SprotoType::player::Personal WithGrooves(std::initializer_list<int64_t> statuses) {
    SprotoType::player::Personal p;
    int64_t idx = 1;
    for (int64_t s : statuses) {
        auto g = std::make_shared<SprotoType::player::PvpChestGroove>();
        g->idx(idx++);
        g->status(s);
        p.mutable_pvp_chest_groove().push_back(g);
    }
    return p;
}

// Looks up idx 1 to the table's size, so the grooves must be numbered without gaps.
std::vector<int64_t> Statuses(const GrooveTable& t) {
    std::vector<int64_t> out;
    for (int64_t idx = 1; idx <= static_cast<int64_t>(t.size()); ++idx) {
        out.push_back(t.at(idx)->status());
    }
    return out;
}

TEST(PlayerModeRules, ChestGroovesChangeByTheirRules) {
    // The changes below show the states: winning turns the first 0 into 1, a chest held, and
    // unlocking turns a 2 into 0, open and empty.
    SprotoType::player::Personal personal = WithGrooves({1, 1, 0, 2});
    GrooveTable grooves = LoadGrooves(personal);
    EXPECT_EQ(GrooveBoxesShown(grooves), 3);
    EXPECT_TRUE(GrooveRedPoint(grooves));
    EXPECT_TRUE(TakeChestOnWin(grooves));
    EXPECT_EQ(Statuses(grooves), (std::vector<int64_t>{1, 1, 1, 2}));
    EXPECT_EQ(personal.pvp_chest_groove()[2]->status(), 1);  // the record's own groove
    EXPECT_FALSE(GrooveRedPoint(grooves));
    EXPECT_EQ(GrooveBoxesShown(grooves), 3);
    EXPECT_FALSE(TakeChestOnWin(grooves));  // no open groove: unchanged
    EXPECT_EQ(Statuses(grooves), (std::vector<int64_t>{1, 1, 1, 2}));

    EXPECT_TRUE(OpenLockedGroove(grooves));
    EXPECT_EQ(Statuses(grooves), (std::vector<int64_t>{1, 1, 1, 0}));
    EXPECT_FALSE(OpenLockedGroove(grooves));

    // Groove 3 stays locked because the card's range starts after it.
    SprotoType::player::Personal five = WithGrooves({0, 0, 2, 2, 2});
    GrooveTable card = LoadGrooves(five);
    OpenMonthlyCardGrooves(card, 3, 5);  // grooves 4 to 8, no further than 5
    EXPECT_EQ(Statuses(card), (std::vector<int64_t>{0, 0, 2, 0, 0}));

    auto reply = WithGrooves({0, 0, 0, 0, 0, 2});
    // The reply has one groove more than the table, so this also checks that an idx the table
    // lacked is added, not just that known ones are updated.
    ApplyServerGrooves(card, reply.pvp_chest_groove());
    EXPECT_EQ(Statuses(card), (std::vector<int64_t>{0, 0, 0, 0, 0, 2}));

    SprotoType::player::Personal none;  // a new player without grooves
    GrooveTable empty = LoadGrooves(none);
    EXPECT_FALSE(TakeChestOnWin(empty));
    EXPECT_EQ(GrooveBoxesShown(empty), 0);
}

}  // namespace
