// The museum record as the museum manager keeps it.
#include <gtest/gtest.h>

#include <array>

#include "museum/MuseumRules.h"
#include "tests/config/ConfigFixture.h"
#include "tests/museum/MuseumTestNames.h"

namespace {

using namespace museum;
using museumtest::sp;

TEST(MuseumRules, KeysAndIds) {
    // A statue id is quality times 10000 plus type, so the next quality is 10000 higher.
    // NextStatueId sees no table, so whether that id has a row is for the caller to find out.
    EXPECT_EQ(StatueId(3, 2), 20003);
    EXPECT_EQ(StatueQuality(20003), 2);
    EXPECT_EQ(NextStatueId(20003), 30003);
    EXPECT_EQ(FacilityRowId(5, 3), 5003);
    EXPECT_EQ(AchievementKey(33, 105), 33 * 100000 + 105);
    // A tower's subject is its number times 100: tower 7 becomes 700, and under kind 4 the key is
    // 400700.
    EXPECT_EQ(AchievementKey(4, TowerSubject(7)), 400700);
    EXPECT_TRUE(IsCountedAchievementKind(4));
    EXPECT_TRUE(IsCountedAchievementKind(39));
    EXPECT_FALSE(IsCountedAchievementKind(1));
    EXPECT_FALSE(IsCountedAchievementKind(32));
    EXPECT_FALSE(IsCountedAchievementKind(99));
}

TEST(MuseumRules, LoadMakesTheFourMapsPresent) {
    sp::Museum sent;
    sent.level(3);
    sent.pve_count(-7);
    // A value that does not fit in 32 bits, next to a negative one, to show both survive the round
    // trip. The cast is needed because shifting a plain int by 40 is undefined.
    sent.collect_seed(int64_t{1} << 40);
    // Rebuilt from encoded bytes, as a received record would be, so the maps that were never sent
    // are absent until LoadMuseum makes them.
    sp::Museum museum(sent.encode());
    EXPECT_FALSE(museum.HasStatues());
    LoadMuseum(museum);
    EXPECT_TRUE(museum.HasStatues());
    EXPECT_TRUE(museum.HasUnlock_statues());
    EXPECT_TRUE(museum.HasAchievements());
    EXPECT_TRUE(museum.HasFacilities());
    EXPECT_TRUE(museum.facilities().empty());
    // Fields the client does not use survive unchanged; empty maps stay off the wire.
    EXPECT_EQ(museum.encode(), sent.encode());
}

TEST(MuseumRules, ExperienceAndLevels) {
    auto levels = [](std::vector<std::pair<int32_t, int32_t>> rows) {  // Level, Exp of that row
        return tabletest::Prepared([&](table::ConfigTables& t) {
            for (auto [level, exp] : rows) {
                table::MuseumLevelDefine& row = t.MuseumLevel.emplace_back();
                row.Level = level;
                row.Exp = exp;
            }
        });
    };
    auto config = levels({{1, 0}, {2, 100}, {3, 200}, {4, 300}});
    ASSERT_NE(config, nullptr);
    // The third case traced: 90 and 320 make 410; level 2 takes 100 and leaves 310, level 3 takes
    // 200 and leaves 110, which is short of the 300 for level 4. The fourth reaches exactly the
    // top with 310 in hand, and what is left over is dropped.
    struct Case {
        int64_t level, exp, add, newLevel, newExp;
        bool added;
    } cases[] = {
        {1, 0, 50, 1, 50, true},    {1, 50, 50, 2, 0, true},
        {1, 90, 320, 3, 110, true}, {3, 250, 60, 4, 0, true},  // reaching the top sets exp to 0
        {4, 0, 1000, 4, 0, false},                             // at the top nothing is added
    };
    for (const auto& c : cases) {
        sp::Museum m;
        m.level(c.level);
        m.exp(c.exp);
        EXPECT_EQ(AddMuseumExp(m, c.add, *config), c.added) << c.level << "+" << c.add;
        EXPECT_EQ(m.level(), c.newLevel) << c.level << "+" << c.add;
        EXPECT_EQ(m.exp(), c.newExp) << c.level << "+" << c.add;
    }
    // A row that needs no experience is climbed; the climb ends at the first level without a row.
    sp::Museum m;
    m.level(1);
    // The configuration is a temporary, but it lives until the end of the full expression, so the
    // reference is valid throughout the call.
    EXPECT_TRUE(AddMuseumExp(m, 5, *levels({{1, 0}, {2, 0}, {3, 0}})));
    EXPECT_EQ(m.level(), 3);
    EXPECT_EQ(m.exp(), 0);
    m.level(1);
    m.exp(0);
    // Level 1 has no row here and that does not matter: the climb looks at the row of the next
    // level.
    AddMuseumExp(m, 5, *levels({{2, 0}, {3, 10}, {4, 0}}));
    EXPECT_EQ(m.level(), 2) << "the free level, then 5 of the 10 the next needs";
    EXPECT_EQ(m.exp(), 5);
}

TEST(MuseumRules, TargetsAddOrRaiseAsTheCallerSays) {
    sp::Museum m;
    LoadMuseum(m);
    OpenMuseumTarget(m, 33, 105);
    OpenMuseumTarget(m, 7, 0);
    OpenMuseumTarget(m, 1, 0);  // judged from the player's state: never kept
    EXPECT_EQ(m.achievements().size(), 2u);
    int64_t attack = AchievementKey(33, 105);
    int64_t pass = AchievementKey(7, 0);
    // The cases run in order on one museum, so each builds on the one before: the attack counter
    // goes 10, 15, 15, 20 and the pass counter 1005, 1005, 1005, 1007.
    struct Case {
        int64_t key, amount;
        bool incr;
        std::optional<int64_t> value;
    } cases[] = {
        {attack, 10, true, 10},
        {attack, 5, true, 15},
        {attack, 12, false, std::nullopt},  // raising to a lower value changes nothing
        {attack, 20, false, 20},            // the kind does not decide: the caller's incr does
        {pass, 1005, false, 1005},
        {pass, 1003, false, std::nullopt},
        {pass, 1005, false, std::nullopt},
        {pass, 2, true, 1007},
    };
    for (const Case& c : cases) {
        AchievementUpdate u = UpdateMuseumAchievement(m, c.key, c.amount, c.incr);
        // The two results differ: counted says that the target is open, while value is set only
        // when the stored number changed. An update that raises nothing is still counted.
        EXPECT_TRUE(u.counted);
        EXPECT_EQ(u.value, c.value) << c.key << " " << c.amount << " " << c.incr;
    }
    EXPECT_EQ(AchievementValue(m, pass), 1007);
    EXPECT_FALSE(UpdateMuseumAchievement(m, AchievementKey(34, 1), 10, true).counted);  // no entry
    OpenMuseumTarget(m, 33, 105);
    EXPECT_EQ(AchievementValue(m, attack), 20);  // an open target is not reset
}

TEST(MuseumRules, StatuesUnlockAndPlace) {
    sp::Museum m;
    LoadMuseum(m);
    auto lookup = tabletest::Prepared([](table::ConfigTables& t) {
        // Type 3 exists in qualities 1 to 4 and type 4 in quality 1 alone. The experience values
        // are all different, so a sum shows which rows went into it.
        for (auto [id, exp] : {std::pair{10003, 5}, {20003, 7}, {30003, 11}, {40003, 13}, {10004, 2}}) {
            table::MuseumStatueDefine& row = t.MuseumStatue.emplace_back();
            row.Id = id;
            row.Type = id % 10000;
            row.Quality = id / 10000;
            row.MuseumExp = exp;
        }
    });
    ASSERT_NE(lookup, nullptr);

    EXPECT_FALSE(UnlockStatue(m, 50003, *lookup)) << "an id without a row";
    EXPECT_TRUE(UnlockStatue(m, 10003, *lookup));
    EXPECT_FALSE(UnlockStatue(m, 10003, *lookup));  // already waiting
    EXPECT_EQ(PlaceStatue(m, 10003, *lookup), 5);   // a new type: only its own row
    EXPECT_FALSE(UnlockStatue(m, 10003, *lookup));  // matched by the placed one

    EXPECT_TRUE(UnlockStatue(m, 20003, *lookup));
    EXPECT_TRUE(UnlockStatue(m, 30003, *lookup));  // a higher quality replaces the waiting one
    // The waiting map is keyed by type, so both qualities share key 3 and one entry remains.
    EXPECT_EQ(m.unlock_statues().at(3)->id(), 30003);
    // Quality 3 over a placed 1: its own MuseumExp and that of the skipped quality 2.
    EXPECT_EQ(PlaceStatue(m, 30003, *lookup), 11 + 7);
    EXPECT_EQ(m.statues().at(3)->id(), 30003);
    // Placing a higher quality replaces the statue of that type instead of adding a second one.
    EXPECT_EQ(m.statues().size(), 1u);

    // The refusals are told apart by code: -2 when the placed statue is as good or better, -1 when
    // the id has no row. Neither changes what is placed.
    EXPECT_EQ(PlaceStatue(m, 20003, *lookup), -2) << "not above the placed one";
    EXPECT_EQ(PlaceStatue(m, 30003, *lookup), -2);
    EXPECT_EQ(PlaceStatue(m, 60003, *lookup), -1) << "an id without a row";
    EXPECT_EQ(m.statues().at(3)->id(), 30003);
    // A skipped quality without a row grants nothing.
    sp::Museum skip;
    LoadMuseum(skip);
    EXPECT_EQ(PlaceStatue(skip, 10004, *lookup), 2);
    // Type 3 is new to this museum, so the grant is the row's own 13, without the 5, 7 and 11 of
    // the lower qualities.
    EXPECT_EQ(PlaceStatue(skip, 40003, *lookup), 13);
}

TEST(MuseumRules, FacilityUpgrades) {
    sp::Museum m;
    m.level(5);
    // The player holds 100 of item 5 and none of anything else.
    auto held = [](int64_t item) -> int64_t { return item == 5 ? 100 : 0; };
    auto row = [](int32_t museumLevel, int32_t type1, int32_t count1, int32_t type2, int32_t count2) {
        table::MuseumFacilityDefine r;
        r.ConsumeType1 = type1;
        r.ConsumeCount1 = count1;
        r.ConsumeType2 = type2;
        r.ConsumeCount2 = count2;
        r.MuseumLevel = museumLevel;
        return r;
    };
    // The museum is level 5, so a row asking 6 is refused for its level. Exactly 100 of item 5 is
    // enough and 101 is not. A consume type of 0 means no cost, so its count of 99 is ignored,
    // while one piece of item 3, which is not held, blocks the upgrade.
    struct Case {
        table::MuseumFacilityDefine next;
        FacilityUpgrade result;
    } cases[] = {
        {row(6, 0, 0, 0, 0), FacilityUpgrade::NeedAge},
        {row(5, 5, 100, 0, 99), FacilityUpgrade::Ok},
        {row(5, 5, 101, 0, 0), FacilityUpgrade::NotEnoughItems},
        {row(5, 5, 1, 3, 1), FacilityUpgrade::NotEnoughItems},
    };
    // A null next row stands for a facility already at its last level.
    EXPECT_EQ(CheckFacilityUpgrade(m, nullptr, held), FacilityUpgrade::LevelFull);
    for (const Case& c : cases) {
        EXPECT_EQ(CheckFacilityUpgrade(m, &c.next, held), c.result)
            << c.next.MuseumLevel << " " << c.next.ConsumeCount1;
    }
    EXPECT_EQ(FacilityUpgradeTip(FacilityUpgrade::NeedAge), "UH_Need_Age");

    // UpgradeFacility only raises the level and takes no items, so a caller that charges for it
    // has to run CheckFacilityUpgrade first. A facility not owned yet is added at level 1.
    EXPECT_EQ(UpgradeFacility(m, 8), 1);  // the speed item adds facility 8 at level 1
    EXPECT_EQ(UpgradeFacility(m, 8), 2);
    EXPECT_EQ(FacilityLevel(m, 8), 2);
}

TEST(MuseumRules, FacilityNumbersAndUnlocks) {
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        // type, level, museum level, NumberN; type 7 has no level-0 row
        for (auto [type, level, museumLevel, n] :
             {std::array{3, 0, 1, 360}, {3, 1, 1, 720}, {1, 0, 2, 100}, {7, 1, 1, 1}, {14, 0, 4, 3}, {3, 2, 3, 1080}}) {
            table::MuseumFacilityDefine& row = t.MuseumFacility.emplace_back();
            row.Id = type * 1000 + level;
            row.Type = type;
            row.Level = level;
            row.MuseumLevel = museumLevel;
            row.NumberN = n;
        }
    });
    ASSERT_NE(config, nullptr);
    sp::Museum m;
    LoadMuseum(m);
    m.level(2);
    EXPECT_EQ(FacilityAttr(m, 3, *config), 360) << "not owned: the level-0 row";
    EXPECT_EQ(FacilityAttr(m, 9, *config), 0) << "no row";
    UnlockFacilities(m, *config);
    // In the table's order of first appearance, each once; 14 waits for level 4, 7 has no level 0.
    std::vector<int64_t> owned;
    // The map is walked in the order of insertion, which is what the expected 3, 1 relies on; a
    // map sorted by key would give 1, 3.
    for (const auto& [type, f] : m.facilities()) owned.push_back(type);
    EXPECT_EQ(owned, (std::vector<int64_t>{3, 1}));
    EXPECT_EQ(FacilityLevel(m, 3), 0);
    UpgradeFacility(m, 3);
    EXPECT_EQ(FacilityAttr(m, 3, *config), 720);
    // Level 5 has no row. The answer is 0 and does not fall back to the level-0 number, unlike for
    // a facility that is not owned.
    m.mutable_facilities()[3]->level(5);
    EXPECT_EQ(FacilityAttr(m, 3, *config), 0) << "a level without a row";
}

TEST(MuseumRules, SilverIsTheOutputOfWholeUnitsUpToTheStore) {
    // The second 360 is the product of the two yields over 10000: 1000 times 3600 is 3600000,
    // which gives 360.
    EXPECT_EQ(SilverPerUnit(360, 1000, 3600), 2.0f);  // (360 + 360) / 3600 * 10
    // 65536 times 65536 is 2 to the power of 32, which leaves 0 in 32 bits.
    EXPECT_EQ(SilverPerUnit(0, 65536, 65536), 0.0f) << "the yields' product wraps at 32 bits";
    EXPECT_FLOAT_EQ(SilverPerUnit(360, 0, 0), 1.0f);

    sp::Museum m;
    m.collect_time(1000);
    // A unit is ten seconds. Nine seconds make no whole unit, and 255 seconds make 25, which at
    // 1.5 each is 37.5, cut to 37.
    EXPECT_EQ(StoredSilver(m, 1009, 2.0f, 100), 0);
    EXPECT_EQ(StoredSilver(m, 1255, 1.5f, 100), 37) << "25 units, the fraction cut";
    EXPECT_EQ(StoredSilver(m, 9000, 2.0f, 100), 100) << "never above the store";
    EXPECT_EQ(AccruedSilverUnits(m, 1255, 2.0f, 100), 25);
    // 4000 seconds would be 400 units, but they stop at the number that fills the store, rounded
    // up so that a last part unit counts.
    EXPECT_EQ(AccruedSilverUnits(m, 5000, 2.0f, 100), 50) << "(100 + 2 - 1) / 2 units fill it";
    EXPECT_EQ(AccruedSilverUnits(m, 5000, 0.0f, 100), 0);
}

TEST(MuseumRules, ACollectTakesTheTopTierOfTheStore) {
    struct Step {
        int64_t time;
        int32_t count;
        int64_t take, collectTime;
        int32_t fill;
    };
    // Output 2, capacity 100: 50 units fill the store. A full one empties in 2, 2, 3 and 3 tenths.
    sp::Museum m;
    m.collect_time(0);
    // The first step finds 1000 units waiting, capped at 50, a fill of 10 tenths. Two tenths are
    // 10 units, or 20 silver, and the 40 units left move collect_time to 400 seconds before now,
    // 9600. At the same moment the next step sees those 40 units as fill 8, and so on through 30
    // and 15 units until nothing is left.
    for (const Step& s : {Step{10000, 20, 10, 9600, 10}, Step{10000, 20, 10, 9700, 8}, Step{10000, 30, 15, 9850, 6},
                          Step{10000, 30, 15, 10000, 3}}) {
        SilverCollect c = CollectSilver(m, s.time, 2.0f, 100);
        EXPECT_TRUE(c.collected);
        EXPECT_EQ(c.fullUnits, 50);
        EXPECT_EQ(c.fill, s.fill);
        EXPECT_EQ(c.take, s.take);
        EXPECT_EQ(c.count, s.count);
        EXPECT_EQ(m.collect_time(), s.collectTime) << "the units not taken stay stored";
    }
    // Fill 3 takes everything; under 10 s nothing.
    m.collect_time(0);
    // 150 seconds are 15 units, 3 tenths of the 50, worth 30 silver.
    EXPECT_EQ(CollectSilver(m, 150, 2.0f, 100).count, 30);
    EXPECT_EQ(m.collect_time(), 150);
    // Nine seconds after the last collect there is no whole unit, so collect_time stays and the
    // seconds go on adding up.
    EXPECT_FALSE(CollectSilver(m, 159, 2.0f, 100).collected);
    EXPECT_EQ(m.collect_time(), 150);
    // A small store: the top tier rounds down to no unit; collect_time still moves.
    m.collect_time(0);
    SilverCollect small = CollectSilver(m, 1000, 2.0f, 7);
    EXPECT_TRUE(small.collected);
    EXPECT_EQ(small.fullUnits, 4);
    EXPECT_EQ(small.count, 0);
    // The store is full at 4 units, and 2 tenths of 4 round down to 0. All 4 stay stored, which
    // puts the time 40 seconds before now, so the long wait beyond a full store is dropped.
    EXPECT_EQ(m.collect_time(), 1000 - 40);
    // No output, or a store no unit fills: nothing, and nothing moves.
    for (auto [perUnit, capacity] : {std::pair{0.0f, 100}, {-1.0f, 100}, {2.0f, 0}}) {
        // Reset for each pair, so that an unchanged 0 afterwards shows the call did not move it.
        m.collect_time(0);
        SilverCollect none = CollectSilver(m, 1000, perUnit, capacity);
        EXPECT_FALSE(none.collected) << perUnit << " " << capacity;
        EXPECT_EQ(none.count, 0);
        EXPECT_EQ(m.collect_time(), 0);
    }
}

TEST(MuseumRules, TouristCounters) {
    table::CommonDefine common;
    common.MuseumDropSilverDay = 2;
    common.MuseumDropPropsDay = 3;
    sp::Museum m;
    // Silver is limited by what was picked up: after two pick-ups the third is refused and
    // dropping stops as well, with the count staying at 2.
    EXPECT_TRUE(SilverDropAllowed(m, common));
    EXPECT_TRUE(PickUpSilver(m, common));
    EXPECT_TRUE(PickUpSilver(m, common));
    EXPECT_FALSE(PickUpSilver(m, common));  // at the limit: grants nothing
    EXPECT_EQ(m.pickup_silver_count(), 2);
    EXPECT_FALSE(SilverDropAllowed(m, common));
    m.drop_props_count(3);
    EXPECT_FALSE(PropsDropAllowed(m, common));
    // Props are limited by what was dropped. The drops are used up here, yet picking up one that
    // is already lying there still works.
    EXPECT_TRUE(PickUpProps(m, common));
    // The day change clears the counts on both sides, so dropping props is allowed again.
    MuseumDayChange(m);
    EXPECT_EQ(m.pickup_silver_count(), 0);
    EXPECT_EQ(m.drop_props_count(), 0);
    EXPECT_TRUE(PropsDropAllowed(m, common));
}

}  // namespace
