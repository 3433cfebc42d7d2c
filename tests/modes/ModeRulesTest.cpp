// Seasons, the climbing tower and the PvE challenge counts.
#include <gtest/gtest.h>

#include "modes/ModeRules.h"
#include "protocol/battle/battle_log.h"

namespace {

using namespace modes;

// Checks the season, climbing tower and PvE count rules with fixed times and records built by
// hand. The season and tower tests change one player record step by step, so each expectation
// rests on the calls above it and their order matters. A push or a battle end is judged both by
// what it returns and by the state it leaves in the record. The countdown and check tables hold
// independent rows, while the battle-end table carries its tower from row to row.
TEST(ModeRules, SeasonMapChoiceConfirmationAndCountdowns) {
    // The index wraps in both directions: 5 over 3 maps gives 2, and -1 gives the last map, 2,
    // where a plain C++ remainder would give -1. With no maps the answer is -1.
    EXPECT_EQ(SeasonMapIndex(5, 3), 2);
    EXPECT_EQ(SeasonMapIndex(3, 3), 0);
    EXPECT_EQ(SeasonMapIndex(-1, 3), 2);
    EXPECT_EQ(SeasonMapIndex(5, 0), -1);
    struct Case {
        int64_t ahead;
        bool confirm;
        int64_t minutes;
        int64_t countdown;
    } cases[] = {
        {119, true, 1, 119}, {120, false, 2, 120}, {0, true, 0, 0}, {-50, true, 0, 0}, {3600, false, 60, 3600}};
    // Confirmation is asked for below 120 seconds: 119 needs it and 120 does not. Minutes are
    // rounded down, so 119 seconds give 1, and an end already past gives 0 instead of a negative
    // value.
    for (const auto& c : cases) {
        EXPECT_EQ(SeasonNeedsConfirm(10000 + c.ahead, 10000), c.confirm) << c.ahead;
        EXPECT_EQ(SeasonMinutesLeft(10000 + c.ahead, 10000), c.minutes) << c.ahead;
        EXPECT_EQ(SeasonCountdown(10000 + c.ahead, 10000), c.countdown) << c.ahead;
    }
}

TEST(ModeRules, SeasonPushChangesTheSeasonInPlace) {
    SprotoType::player::Personal personal;
    EXPECT_EQ(SeasonOf(personal, 4).term(), 0);  // missing season reads empty
    auto endless = std::make_shared<SprotoType::player::Season>();
    endless->type(2);
    endless->term(4);
    endless->end_time(500);
    personal.mutable_seasons()[2] = endless;
    auto log = std::make_shared<SprotoType::battle::BattleLog>();
    // The mode holds the battle type in its hundred-thousands: 210005 is type 2, the season pushed
    // next, which is why that push reports the unfinished log as dropped.
    log->mode(200000 + 10005);
    personal.unfinish_log(log);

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
    EXPECT_FALSE(fx.dropUnfinishedLog);
    EXPECT_TRUE(ApplySeasonPush(personal, 6, 1, 1000).clearLadderRank);
}

TEST(ModeRules, ClimbingTowerRules) {
    SprotoType::player::Personal personal;  // a new player: no climbing tower sent
    // The tower is created on first use and stored in the record, so both pointers must be the
    // same. Its climb count starts at 0, which is refused even with 100 energy against a cost of
    // 5.
    auto tower = LiveClimbingTower(personal);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(personal.climbing_tower(), tower);
    EXPECT_EQ(CheckClimb(*tower, 1, 100, 5), ClimbCheck::NoClimbsLeft);

    tower->id(10);
    tower->count(1);
    struct Check {
        int64_t level, energy;
        ClimbCheck result;
    } checks[] = {{9, 0, ClimbCheck::Ok},
                  {10, 0, ClimbCheck::Ok},
                  {11, 5, ClimbCheck::Ok},
                  {12, 5, ClimbCheck::LevelTooHigh},
                  {11, 4, ClimbCheck::NotEnoughEnergy}};
    // Levels up to the tower's id, here 10, cost no energy. Level 11 is the next one and needs the
    // full 5, and level 12 is refused whatever the energy.
    for (const auto& c : checks) {
        EXPECT_EQ(CheckClimb(*tower, c.level, c.energy, 5), c.result) << c.level;
    }
    EXPECT_EQ(ClimbCheckTip(ClimbCheck::NoClimbsLeft), "UI_Dungeons_Tips3");
    EXPECT_EQ(ClimbCheckTip(ClimbCheck::LevelTooHigh), "UI_Dungeons_Tips2");
    EXPECT_EQ(ClimbCheckTip(ClimbCheck::NotEnoughEnergy), "UI_LiverNotEnough");

    struct End {
        int64_t level, stars, id, count;
    } ends[] = {{9, 3, 10, 1}, {11, 0, 10, 1}, {11, 1, 11, 0}};
    // The rows run on one tower. Repeating level 9 and losing level 11 with no stars both leave
    // 10/1; one star on level 11 raises the id to 11 and uses up the climb.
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
    EXPECT_TRUE(OffersNextClimb(*tower, 11, 50));
    EXPECT_FALSE(OffersNextClimb(*tower, 50, 50));

    table::CommonDefine common;
    common.ClimbingTowerMaxCount = 3;
    tower->count(5);
    // The reset fills the count up to 3 but does not cut a larger one: 5 stays 5, and 1 becomes 3.
    // Tickets added afterwards may pass that maximum, 3 + 2 giving 5.
    ClimbDailyReset(*tower, personal, common);
    EXPECT_EQ(tower->count(), 5);
    EXPECT_EQ(personal.buy_climb_count(), 0);
    tower->count(1);
    ClimbDailyReset(*tower, personal, common);
    EXPECT_EQ(tower->count(), 3);
    AddClimbTickets(*tower, 2);
    EXPECT_EQ(tower->count(), 5);
}

TEST(ModeRules, PveChallengeCounts) {
    SprotoType::player::Personal personal;
    EXPECT_TRUE(LoadPveChallenges(personal).empty());
    auto c = std::make_shared<SprotoType::player::PveChallenge>();
    c->pve_id(101);
    c->count(4);
    personal.mutable_pve_challenge().push_back(c);
    auto counts = LoadPveChallenges(personal);
    // A known id goes on from its loaded count, 4 to 5; an id not yet in the map starts at 1.
    CountPveChallenge(counts, 101);
    CountPveChallenge(counts, 102);
    EXPECT_EQ(counts.at(101), 5);
    EXPECT_EQ(counts.at(102), 1);
}

}  // namespace
