// The personal part as the mode managers read it: resumption, the unfinished daily zone,
// automatic play, daily countdowns, ticket prices and the dungeon's attempts.
#include <gtest/gtest.h>

#include "modes/PersonalRules.h"
#include "protocol/battle/battle_log.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/zones.h"
#include "tests/modes/ModesTestNames.h"

namespace {

using namespace modes;
using modestest::sp;

// Builds player records by hand and checks what the mode managers decide from them when a player's
// data is loaded, when a ticket is bought and when the day changes. This helper gives a record an
// unfinished battle log, whose type and version drive the choice of what to resume; the resumption
// test then adds the ids that belong to each mode. The time rules take the current time as an
// argument, so their edges are checked to the second without a clock. The dungeon test keeps one
// record through all its steps, so its order matters.
sp::Personal WithLog(int64_t type, const std::string& version = "1.0.3") {
    sp::Personal p;
    auto log = std::make_shared<SprotoType::battle::BattleLog>();
    log->version(version);
    // The type sits above the last five digits: type 7 gives 700042, and the 42 must not disturb
    // reading it back.
    log->mode(type * 100000 + 42);
    p.unfinish_log(log);
    return p;
}

TEST(PersonalRules, ResumptionTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        int64_t type;
        int64_t pve;
        std::string dungeon;
        int64_t climb;
        bool zoneRestored;
        int64_t guide;
        std::string version;
        ResumeKind kind;
    } cases[] = {
        {"campaign 19", 1, 19, "", 0, false, 0, "1.0.3", ResumeKind::Campaign},
        {"campaign 18 never", 1, 18, "", 0, false, 0, "1.0.3", ResumeKind::None},
        {"endless", 2, 30, "", 0, false, 0, "1.0.3", ResumeKind::Campaign},
        {"ladder", 6, 30, "", 0, false, 0, "1.0.3", ResumeKind::Campaign},
        {"other version", 1, 30, "", 0, false, 0, "1.0.2", ResumeKind::None},
        {"running guide", 1, 30, "", 0, false, 7, "1.0.3", ResumeKind::None},
        {"daily zone restored", 5, 30, "", 0, true, 0, "1.0.3", ResumeKind::DailyZone},
        {"daily zone not restored", 5, 30, "", 0, false, 0, "1.0.3", ResumeKind::None},
        {"dungeon", 7, 0, "log-9", 0, false, 0, "1.0.3", ResumeKind::Dungeon},
        {"dungeon without id", 7, 0, "", 0, false, 0, "1.0.3", ResumeKind::None},
        {"climbing", 9, 0, "", 12, false, 0, "1.0.3", ResumeKind::ClimbingTower},
        {"climbing without tower", 9, 0, "", -1, false, 0, "1.0.3", ResumeKind::None},
        {"pve id with a dungeon log", 7, 30, "", 0, false, 0, "1.0.3", ResumeKind::None},
    };
    // Each row gets a fresh record, so no id leaks from one case into the next. Both the log's
    // type and the matching id must agree: a dungeon log with a PvE id of 30 but an empty dungeon
    // id offers nothing.
    for (const auto& c : cases) {
        sp::Personal p = WithLog(c.type, c.version);
        p.unfinish_pve_id(c.pve);
        p.unfinish_dungen_id(c.dungeon);
        // A climb value of -1 leaves the record without a tower, which the choice must survive for
        // a type 9 log. The value 0 still creates a tower, with no unfinished level in it.
        if (c.climb >= 0) {
            auto tower = std::make_shared<sp::ClimbingTower>();
            tower->unfinish_id(c.climb);
            p.climbing_tower(tower);
        }
        ResumeOffer offer = ChooseResumption(p, "1.0.3", c.guide, c.zoneRestored);
        EXPECT_EQ(offer.kind, c.kind) << c.what;
        // The offer's ids are compared just for the kind that uses them; for a refused case the
        // kind alone counts.
        if (c.kind == ResumeKind::Campaign) {
            EXPECT_EQ(offer.checkPoint, c.pve) << c.what;
        }
        if (c.kind == ResumeKind::Dungeon) {
            EXPECT_EQ(offer.dungeonLogId, c.dungeon);
        }
        if (c.kind == ResumeKind::ClimbingTower) {
            EXPECT_EQ(offer.climbLevel, c.climb);
        }
    }
    EXPECT_EQ(ChooseResumption(sp::Personal{}, "1.0.3", 0, false).kind, ResumeKind::None);  // no log
}

TEST(PersonalRules, UnfinishedZoneNeedsBothIds) {
    sp::Personal p;
    EXPECT_FALSE(RestoresUnfinishedZone(p));
    p.unfinish_instance_zone_id(3);
    EXPECT_FALSE(RestoresUnfinishedZone(p));  // no zone record
    auto zone = std::make_shared<sp::DailyInstanceZone>();
    // A zone record with id 0 counts as none, even beside the unfinished id 3. Later the reverse
    // is tried, with the zone id set and the unfinished id back at 0.
    zone->id(0);
    p.instance_zone_battle_info(zone);
    EXPECT_FALSE(RestoresUnfinishedZone(p));
    zone->id(3);
    EXPECT_TRUE(RestoresUnfinishedZone(p));
    p.unfinish_instance_zone_id(0);
    EXPECT_FALSE(RestoresUnfinishedZone(p));
}

TEST(PersonalRules, TimesOfTheLoad) {
    // The remaining seconds become an end time: 600 at time 1000 gives 1600. That second itself is
    // already too late, so 1599 passes and 1600 does not. Zero or negative remaining time gives no
    // automatic play at all.
    EXPECT_FALSE(AutoPlayAvailable(AutoPlayEnd(0, 1000), 1000));
    EXPECT_FALSE(AutoPlayAvailable(AutoPlayEnd(-5, 1000), 1000));
    EXPECT_TRUE(AutoPlayAvailable(AutoPlayEnd(600, 1000), 1599));
    EXPECT_FALSE(AutoPlayAvailable(AutoPlayEnd(600, 1000), 1600));

    // A time of 0 sets no limit. Any other time must still lie ahead: 6000 passes at 5000, while
    // 4000 and exactly 5000 are refused.
    EXPECT_TRUE(InvadeFightAllowed(0, 5000));
    EXPECT_TRUE(InvadeFightAllowed(6000, 5000));
    EXPECT_FALSE(InvadeFightAllowed(4000, 5000));
    EXPECT_FALSE(InvadeFightAllowed(5000, 5000));

    EXPECT_EQ(DailyResetCountdown(2000, 1500), 500);
    EXPECT_EQ(DailyResetCountdown(2000, 2000), 0);
    EXPECT_EQ(DailyResetCountdown(2000, 2001), std::nullopt);  // "TimeOver"
    // Unlike the daily reset, which has no value once its time is past, this countdown rolls on to
    // the next day: 500 seconds late gives 86400 - 500 = 85900. At the exact second both give 0.
    EXPECT_EQ(ClimbWindowCountdown(2000, 1500), 500);
    EXPECT_EQ(ClimbWindowCountdown(2000, 2500), 86400 - 500);
    EXPECT_EQ(ClimbWindowCountdown(2000, 2000), 0);
    EXPECT_EQ(ClimbWindowCountdown(2000, 2005), 86395);
}

TEST(PersonalRules, TicketPrices) {
    std::vector<int32_t> tickets = {20, 50};
    struct Case {
        int64_t bought;
        std::optional<int64_t> price;
    } cases[] = {{0, 20}, {1, 50}, {2, std::nullopt}, {-1, std::nullopt}};
    // The number already bought is the index of the next price. With two prices, 0 gives 20 and 1
    // gives 50; 2 and -1 lie outside the list and give no price instead of a read out of range.
    for (const auto& c : cases) {
        EXPECT_EQ(NextTicketPrice(tickets, c.bought), c.price) << c.bought;
    }
}

TEST(PersonalRules, DungeonAttemptsAndTickets) {
    sp::Personal p;
    // Attempts are checked before energy: a new record has none left, so 100 energy does not help.
    // Energy equal to the cost is enough.
    EXPECT_EQ(CheckDungeonStart(p, 100, 5), DungeonCheck::NoAttempts);
    p.dungen_attend_remain(1);
    EXPECT_EQ(CheckDungeonStart(p, 4, 5), DungeonCheck::NotEnoughEnergy);
    EXPECT_EQ(CheckDungeonStart(p, 5, 5), DungeonCheck::Ok);
    // The check itself uses up no attempt, so the ticket raises the count from 1 to 2.
    BuyDungeonTicket(p);
    EXPECT_EQ(p.buy_dungen_count(), 1);
    EXPECT_EQ(p.dungen_attend_remain(), 2);
    p.limited_daily_obtain_gems(70);
    table::CommonDefine common;
    common.DungenMaxCount = 3;
    // The day change clears the bought count and the day's gems, and fills the attempts up to 3.
    // Attempts above that are kept, as the 6 below shows.
    DungeonAndGemsDayChange(p, common);
    EXPECT_EQ(p.buy_dungen_count(), 0);
    EXPECT_EQ(p.dungen_attend_remain(), 3);
    EXPECT_EQ(p.limited_daily_obtain_gems(), 0);
    p.dungen_attend_remain(6);
    DungeonAndGemsDayChange(p, common);
    EXPECT_EQ(p.dungen_attend_remain(), 6);
}

}  // namespace
