// Daily zones and the invasion: map file names from the server, roads, the zone list, sweeping.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "modes/ZoneRules.h"
#include "protocol/player/possessions.h"
#include "tests/modes/ModesTestNames.h"

namespace {

using namespace modes;
using modestest::sp;

// The file name comes from the server, so a path in it must never reach the file loader. The table
// pairs names that hold no path with ones that climb up, enter a folder, start at a root or name a
// drive. Dots are refused when they are the whole name and accepted inside a longer one.
TEST(ZoneRules, OnlyPlainMapFileNamesAreAccepted) {
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"map1011.Text", true},
        {"map 1011.Text", true},
        {"地图.Text", true},
        {"..map.Text", true},  // dots inside a name are fine
        {"", false},
        {".", false},
        {"..", false},
        {"../map1011.Text", false},
        {"maps/map1011.Text", false},
        {"..\\map1011.Text", false},
        {"/etc/passwd", false},
        {"C:map.Text", false},
        {std::string("map\0.Text", 9), false},
    };
    // The last name is built with an explicit length of 9, which is 3 letters, the zero byte and 5
    // more characters. Without the length the string would end at the zero byte, become plain
    // "map" and test nothing about embedded zeros.
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainMapFileName(c.name), c.ok) << c.name;
    }
}

// The server counts roads from 1 while the result is an index from 0, so road 2 of 2 gives 1. A
// number outside 1 to the road count, such as 3 of 2, 0 or -4, gives index 0 and is logged.
TEST(ZoneRules, RoadNumberFallsBackToTheMainRoad) {
    struct Case {
        int64_t road;
        int32_t roads;
        int32_t index;
        bool logged;
    } cases[] = {{1, 2, 0, false}, {2, 2, 1, false}, {3, 2, 0, true},
                 {0, 2, 0, true},  {-4, 2, 0, true}, {1, 1, 0, false}};
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the message of one bad road from counting for the
        // next.
        base::LogCapture log;
        EXPECT_EQ(ChooseRoad(c.road, c.roads), c.index) << c.road;
        EXPECT_EQ(log.Contains("path id error"), c.logged) << c.road;
    }
}

TEST(ZoneRules, SelectedZoneBattlePlan) {
    sp::DailyInstanceZone zone;
    zone.pve_id("map1011.Text");
    zone.begin_point(2);
    auto plan = PlanZoneBattle(zone);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->groundMap, "map1011.Text");
    EXPECT_EQ(plan->monsterMap, "");    // ground map keeps its own waves
    EXPECT_TRUE(plan->limits.empty());  // absent: no limit at all
    EXPECT_EQ(plan->road, 2);

    // The same zone is planned again with both optional fields set, so the difference from the
    // first plan comes from these two fields.
    zone.monster_id("map2001.Text");
    zone.limit_term({5, 6});
    plan = PlanZoneBattle(zone);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->monsterMap, "map2001.Text");
    EXPECT_EQ(plan->limits, (std::vector<int64_t>{5, 6}));

    // The capture starts after the two accepted plans, so the messages checked below come from the
    // refusals.
    base::LogCapture log;
    zone.monster_id("../../save.json");
    EXPECT_FALSE(PlanZoneBattle(zone));
    zone.monster_id("");
    zone.pve_id("");
    EXPECT_FALSE(PlanZoneBattle(zone));
    EXPECT_FALSE(PlanZoneBattle(sp::DailyInstanceZone{}));  // no ground map at all
    EXPECT_TRUE(log.Contains("refused map file name in pve_id"));
    EXPECT_TRUE(log.Contains("refused map file name in monster_id"));

    // The play count is an index into the list, held within its ends: 1 gives 120, 9 gives the
    // last value 150 and -1 gives the first, 100.
    table::DailyModeADefine mode;
    mode.Difficulty = {100, 120, 150};
    // Plays past the list (monthly cards) take its last value; a negative count its first.
    for (auto [count, value] : {std::pair<int64_t, int64_t>{0, 100}, {1, 120}, {2, 150}, {3, 150}, {9, 150}, {-1, 100}})
        EXPECT_EQ(ZoneDifficultyValue(mode, count), value) << count;
    EXPECT_EQ(ZoneDifficultyValue(table::DailyModeADefine{}, 0), std::nullopt) << "an empty list has no value";
}

TEST(ZoneRules, InvasionIsReadOnlyWithBothIds) {
    // With invade_id at 0 the view stays inactive although a level and a boss are set, and boss 77
    // is not copied. The point check then fails even for the matching pair 5 and 5.
    sp::InvadeBattleInfo info;
    info.map_level_id(1005);
    info.invade_id(0);
    info.boss_id(77);
    InvasionView ended = ReadInvasion(info);
    EXPECT_FALSE(ended.active);
    EXPECT_EQ(ended.boss_id, 0);  // other fields not read
    EXPECT_FALSE(CheckPointInvaded(ended, 5, 5));

    info.invade_id(3);
    info.cur_count(2);
    info.path_idx(1);
    for (auto [id, count] : {std::pair{5, 100}, {8, 2}}) {
        auto item = std::make_shared<sp::Item>();
        item->id(id);
        item->count(count);
        info.mutable_reward()[id] = item;
    }
    InvasionView v = ReadInvasion(info);
    EXPECT_TRUE(v.active);
    EXPECT_TRUE(v.HasBoss());
    EXPECT_TRUE(v.limits.empty());
    EXPECT_EQ(v.rewards, (std::vector<std::pair<int64_t, int64_t>>{{5, 100}, {8, 2}}));
    // The same view answers both checks: an active invasion matches when the two numbers are
    // equal, so 5 against 5 holds and 6 against 5 does not.
    EXPECT_TRUE(CheckPointInvaded(v, 5, 5));
    EXPECT_FALSE(CheckPointInvaded(v, 6, 5));

    table::CheckPointDefine checkPoint;
    checkPoint.MapInfo = "map1005.Text";
    table::InvadeDefine invade;
    invade.Map = "invade3.Text";
    auto plan = PlanInvasionBattle(v, checkPoint, invade);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->bossId, 77);
    EXPECT_EQ(plan->road, 1);
    // The plan above succeeded with the same view and check point, so the first refusal is due to
    // the folder in the invasion's map name. The second one starts from the inactive view.
    base::LogCapture log;
    invade.Map = "a/b.Text";
    EXPECT_FALSE(PlanInvasionBattle(v, checkPoint, invade));
    EXPECT_FALSE(PlanInvasionBattle(ended, checkPoint, table::InvadeDefine{}));
}

TEST(ZoneRules, ZoneListAndSweeping) {
    // The argument order is id, always shown, priority, wins to unlock. Row 2 is always shown but
    // missing from the server's list, so it must be added as closed with zero counts. Row 3 is
    // always shown and also sent by the server, so it must appear once.
    auto row = [](int32_t id, bool alwaysShow, int32_t priority, int32_t unlockRush) {
        table::DailyInstanceZoneDefine row;
        row.id = id;
        row.ShowPriority = priority;
        row.AlwaysShow = alwaysShow;
        row.UnlockRush = unlockRush;
        return row;
    };
    std::vector<table::DailyInstanceZoneDefine> rows = {row(1, false, 5, 0), row(2, true, 9, 3), row(3, true, 1, 0),
                                                        row(4, false, 7, 2)};
    std::vector<ZoneEntry> server = {{1, 0, 0, 1}, {4, 1, 2, 0}, {3, 2, 5, 1}};
    std::vector<ZoneEntry> list = BuildZoneList(server, rows);
    std::vector<int64_t> ids;
    for (const auto& z : list) {
        ids.push_back(z.id);
    }
    // Open first (1 before 3 by priority), then closed: 2 (added, priority 9) before 4 (7).
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 3, 2, 4}));
    EXPECT_EQ(list[2].achieve_count, 0);
    EXPECT_EQ(list[2].win_count, 0);
    EXPECT_FALSE(list[2].Open());

    // Zone 2 needs 3 wins. Raising its count from 0 to exactly 3, with nothing else changed, turns
    // the answer to true, so reaching the number is enough.
    EXPECT_FALSE(SweepUnlocked(list, rows));  // zone 2 has 0 of 3 wins
    list[2].win_count = 3;
    EXPECT_TRUE(SweepUnlocked(list, rows));
    // The button needs both a first argument above 0 and a true second one; 4 with false still
    // hides it.
    EXPECT_TRUE(ShowsSweepButton(1, true));
    EXPECT_FALSE(ShowsSweepButton(0, true));
    EXPECT_FALSE(ShowsSweepButton(4, false));
}

}  // namespace
