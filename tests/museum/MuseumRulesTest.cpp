// The museum record as the museum manager keeps it.
#include <gtest/gtest.h>

#include "museum/MuseumRules.h"
#include "tests/config/ConfigFixture.h"

namespace {

using namespace museum;
using sp = SprotoType::player;

TEST(MuseumRules, KeysAndIds) {
    EXPECT_EQ(StatueId(3, 2), 20003);
    EXPECT_EQ(StatueQuality(20003), 2);
    EXPECT_EQ(NextStatueId(20003), 30003);
    EXPECT_EQ(FacilityRowId(5, 3), 5003);
    EXPECT_EQ(AchievementKey(33, 105), 33 * 100000 + 105);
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
    sent.collect_seed(int64_t{1} << 40);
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
    struct Case {
        int64_t level, exp, add, newLevel, newExp;
    } cases[] = {
        {1, 0, 50, 1, 50},    {1, 50, 50, 2, 0},
        {1, 90, 320, 3, 110}, {3, 250, 60, 4, 0},  // reaching the top sets exp to 0
        {4, 0, 1000, 4, 0},                        // at the top nothing is added
    };
    for (const auto& c : cases) {
        sp::Museum m;
        m.level(c.level);
        m.exp(c.exp);
        AddMuseumExp(m, c.add, *config);
        EXPECT_EQ(m.level(), c.newLevel) << c.level << "+" << c.add;
        EXPECT_EQ(m.exp(), c.newExp) << c.level << "+" << c.add;
    }
    // A row that needs no experience must not level for ever.
    sp::Museum m;
    m.level(1);
    AddMuseumExp(m, 5, *levels({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(m.level(), 1);
}

TEST(MuseumRules, TargetsCountOrKeepTheHighestCheckPoint) {
    sp::Museum m;
    LoadMuseum(m);
    OpenMuseumTarget(m, 33, 105);
    OpenMuseumTarget(m, 7, 0);
    OpenMuseumTarget(m, 1, 0);  // judged from the player's state: never kept
    EXPECT_EQ(m.achievements().size(), 2u);
    int64_t attack = AchievementKey(33, 105);
    int64_t pass = AchievementKey(7, 0);
    EXPECT_EQ(UpdateMuseumAchievement(m, attack, 10), 10);
    EXPECT_EQ(UpdateMuseumAchievement(m, attack, 5), 15);
    EXPECT_EQ(UpdateMuseumAchievement(m, pass, 1005), 1005);
    EXPECT_EQ(UpdateMuseumAchievement(m, pass, 1003), std::nullopt);  // smaller check point: nothing
    EXPECT_EQ(m.achievements().at(pass)->value(), 1005);
    EXPECT_EQ(UpdateMuseumAchievement(m, AchievementKey(34, 1), 10), std::nullopt);  // no entry
    OpenMuseumTarget(m, 33, 105);
    EXPECT_EQ(m.achievements().at(attack)->value(), 15);  // an open target is not reset
}

TEST(MuseumRules, StatuesUnlockAndPlace) {
    sp::Museum m;
    LoadMuseum(m);
    auto lookup = tabletest::Prepared([](table::ConfigTables& t) {
        for (auto [id, exp] : {std::pair{10003, 5}, {20003, 7}, {30003, 11}, {10004, 2}}) {
            table::MuseumStatueDefine& row = t.MuseumStatue.emplace_back();
            row.Id = id;
            row.MuseumExp = exp;
        }
    });
    ASSERT_NE(lookup, nullptr);

    EXPECT_TRUE(UnlockStatue(m, 10003));
    EXPECT_FALSE(UnlockStatue(m, 10003));  // already pending
    auto placed = PlaceStatue(m, 3, *lookup);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->id, 10003);
    EXPECT_EQ(placed->exp, 5);  // a new type: only its own row
    EXPECT_TRUE(m.unlock_statues().empty());
    EXPECT_FALSE(UnlockStatue(m, 10003));  // matched by the placed one

    EXPECT_TRUE(UnlockStatue(m, 20003));
    EXPECT_TRUE(UnlockStatue(m, 30003));  // a higher quality replaces the pending one
    placed = PlaceStatue(m, 3, *lookup);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->exp, 7 + 11);  // every quality above the placed one
    EXPECT_EQ(m.statues().at(3)->id(), 30003);
    EXPECT_EQ(m.statues().size(), 1u);

    // A pending id not above the placed one is dropped, nothing granted.
    auto stale = std::make_shared<sp::Museum::Statue>();
    stale->id(20003);
    stale->type(3);
    m.mutable_unlock_statues()[3] = stale;
    EXPECT_EQ(PlaceStatue(m, 3, *lookup), std::nullopt);
    EXPECT_TRUE(m.unlock_statues().empty());
    EXPECT_EQ(PlaceStatue(m, 4, *lookup), std::nullopt);  // nothing pending
}

TEST(MuseumRules, FacilityUpgrades) {
    sp::Museum m;
    m.level(5);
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
    struct Case {
        table::MuseumFacilityDefine next;
        FacilityUpgrade result;
    } cases[] = {
        {row(6, 0, 0, 0, 0), FacilityUpgrade::NeedAge},
        {row(5, 5, 100, 0, 99), FacilityUpgrade::Ok},
        {row(5, 5, 101, 0, 0), FacilityUpgrade::NotEnoughItems},
        {row(5, 5, 1, 3, 1), FacilityUpgrade::NotEnoughItems},
    };
    EXPECT_EQ(CheckFacilityUpgrade(m, nullptr, held), FacilityUpgrade::LevelFull);
    for (const Case& c : cases) {
        EXPECT_EQ(CheckFacilityUpgrade(m, &c.next, held), c.result)
            << c.next.MuseumLevel << " " << c.next.ConsumeCount1;
    }
    EXPECT_EQ(FacilityUpgradeTip(FacilityUpgrade::NeedAge), "UH_Need_Age");

    EXPECT_EQ(FacilityEffectRowId(m, 5), 5000);  // absent: the level-0 row
    EXPECT_EQ(UpgradeFacility(m, 8), 1);         // the speed item adds facility 8 at level 1
    EXPECT_EQ(UpgradeFacility(m, 8), 2);
    EXPECT_EQ(FacilityEffectRowId(m, 8), 8002);
}

TEST(MuseumRules, SilverAccruesInTenSecondUnitsUpToTheStore) {
    double perUnit = SilverPerUnit(360, 1000, 3600);  // (360 + 360) / 3600 * 10 = 2 per unit
    EXPECT_DOUBLE_EQ(perUnit, 2.0);
    sp::Museum m;
    m.collect_time(1000);
    EXPECT_EQ(AccruedSilverUnits(m, 1009, perUnit, 100), 0);
    EXPECT_EQ(AccruedSilverUnits(m, 1010, perUnit, 100), 1);
    EXPECT_EQ(AccruedSilverUnits(m, 1255, perUnit, 100), 25);
    EXPECT_EQ(AccruedSilverUnits(m, 5000, perUnit, 100), 50);  // (100 + 2 - 1) / 2 = 50 units at most
    EXPECT_EQ(AccruedSilverUnits(m, 5000, 0.0, 100), 0);

    EXPECT_EQ(CollectSilver(m, 1255, 25, 20, perUnit, 100), 40);
    EXPECT_EQ(m.collect_time(), 1255 - 50);                    // five units left
    EXPECT_EQ(CollectSilver(m, 5000, 50, 50, 2.5, 100), 100);  // never above the store
}

TEST(MuseumRules, TouristCounters) {
    table::CommonDefine common;
    common.MuseumDropSilverDay = 2;
    common.MuseumDropPropsDay = 3;
    sp::Museum m;
    EXPECT_TRUE(SilverDropAllowed(m, common));
    EXPECT_TRUE(PickUpSilver(m, common));
    EXPECT_TRUE(PickUpSilver(m, common));
    EXPECT_FALSE(PickUpSilver(m, common));  // at the limit: grants nothing
    EXPECT_EQ(m.pickup_silver_count(), 2);
    EXPECT_FALSE(SilverDropAllowed(m, common));
    m.drop_props_count(3);
    EXPECT_FALSE(PropsDropAllowed(m, common));
    EXPECT_TRUE(PickUpProps(m, common));
    MuseumDayChange(m);
    EXPECT_EQ(m.pickup_silver_count(), 0);
    EXPECT_EQ(m.drop_props_count(), 0);
    EXPECT_TRUE(PropsDropAllowed(m, common));
}

}  // namespace
