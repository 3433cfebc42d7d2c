/*
 * Checks how MapMerge turns a loaded map into the one a battle uses, and how it picks tower cards.
 * MergeMap changes its argument in place, so the tests hand it a clone: it sets the difficulty,
 * replaces the limits and picks the road, and with an invasion map and a boss it also takes over
 * the waves and rebuilds the last one. The card pool depends on a seed and the tables: fixed cards
 * come first, seeded draws fill the rest.
 */
#include "battle/sim/map/MapMerge.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapTextWriter.h"
#include "tests/battle/sim/MapFixture.h"

namespace {

// The lists grow together, one entry per monster: for {2, 3} the times are 100 and 200 and the
// gaps 50 and 100. As the entries differ, a test can see which one was taken.
MapTextWriter::Wave Wave(int32_t id, std::vector<int32_t> monsters) {
    MapTextWriter::Wave w;
    w.WaveId = id;
    w.MonsterID = monsters;
    for (size_t i = 0; i < monsters.size(); ++i) {
        w.TimeToAppear.push_back(100 * static_cast<int32_t>(i + 1));
        w.MonsterNumber.push_back(2);
        w.IntervalMonster.push_back(50 * static_cast<int32_t>(i + 1));
    }
    w.HpGrowUp = 200;
    return w;
}

class MapMergeTest : public ::testing::Test {
protected:
    // The row is added before the fixture builds its indexes, so the boss can be found by id.
    std::unique_ptr<table::Config> config = mapfixture::MakeConfig([](table::Config& c) {
        table::MonsterDefine boss;
        boss.id = 900;
        boss.CombatPower = 4;
        c.Monster.push_back(boss);
    });
    MapInfoLoad loader{*config};

    std::shared_ptr<MapInfo> Base() {
        MapTextWriter w;
        w.Self = {{0, 0, {{0, 0, 1}}, {}}};
        w.RoadA = {{0, 0}, {1, 0}, {2, 0}};
        w.RoadB = {{5, 5}, {5, 6}, {5, 7}};
        w.ExtraRoads = {{{0, 1}, {1, 1}}, {{0, 2}}};
        w.Limits = {{4, {500}}};
        w.Waves = {Wave(1, {1}), Wave(2, {2, 3})};
        w.WaveDifficulty = MapTextWriter::Difficulty{{100, 800}, std::nullopt, std::nullopt};
        return loader.StringToData(w.ToText(), 0);
    }
};

}  // namespace

TEST_F(MapMergeTest, WithoutInvasionMapOrBoss) {
    auto cached = Base();
    auto map = cached->Clone();
    // The given limits replace the map's own, so kind 4 is gone. These ids are plain numbers,
    // without the hundredths of a map text.
    MapMerge::MergeMap(*map, nullptr, 12345, {1001, 1002}, 0, 1, *config);
    EXPECT_EQ(map->MapEnemyInfos->DifficultValue, 12345);
    ASSERT_EQ(map->MapLimitInfos.LimitDataDic.size(), 1u);
    const LimitInfo& l = map->MapLimitInfos.LimitDataDic.at(EnumLimitType::ConfigTableLimit);
    EXPECT_EQ(l.LimitPara, (std::vector<Fix64>{Fix64(1001), Fix64(1002)}));
    EXPECT_EQ(*map->PathList, (GridPath{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_FALSE(map->InvadeBoss);
    // The cached map is untouched.
    EXPECT_EQ(cached->MapEnemyInfos->DifficultValue, 10000);
    EXPECT_EQ(cached->MapLimitInfos.LimitDataDic.size(), 1u);
    MapMerge::MergeMap(*map, nullptr, 1, {}, 0, 1, *config);
    EXPECT_TRUE(map->MapLimitInfos.LimitDataDic.empty());
}

TEST_F(MapMergeTest, RoadChoice) {
    struct Case {
        int32_t pathIdx;
        GridPath road;
        bool logs;
    };
    // Number 1 is road A, and 2 and 3 are the extra roads keyed 1 and 2. Numbers 4 and 0 match no
    // road: the map keeps road A and the error is logged.
    const Case cases[] = {
        {1, {{0, 0}, {1, 0}, {2, 0}}, false}, {2, {{0, 1}, {1, 1}}, false},        {3, {{0, 2}}, false},
        {4, {{0, 0}, {1, 0}, {2, 0}}, true},  {0, {{0, 0}, {1, 0}, {2, 0}}, true},
    };
    for (const Case& c : cases) {
        auto map = Base()->Clone();
        base::LogCapture log;
        MapMerge::MergeMap(*map, nullptr, 10000, {}, 0, c.pathIdx, *config);
        EXPECT_EQ(*map->PathList, c.road) << c.pathIdx;
        EXPECT_EQ(map->PathList, map->PathListA);
        EXPECT_EQ(log.Contains("path id error"), c.logs) << c.pathIdx;
    }
}

TEST_F(MapMergeTest, InvasionWavesAndBoss) {
    MapTextWriter invade;
    invade.Self = {{0, 0, {{0, 0, 1}}, {}}};
    invade.Waves = {Wave(1, {7}), Wave(2, {8, 9, 10})};
    invade.WaveDifficulty = MapTextWriter::Difficulty{{100, 800}, std::nullopt, std::nullopt};
    const std::shared_ptr<MapInfo> invadeMap = loader.StringToData(invade.ToText(), 0);
    auto map = Base()->Clone();
    MapMerge::MergeMap(*map, invadeMap.get(), 15000, {}, 900, 1, *config);
    const auto& waves = map->MapEnemyInfos->EnemyInfoList;
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0].MonsterID, (std::vector<int32_t>{7}));
    // The boss wave stands in for the last invasion wave and keeps only the first of its three
    // times and gaps, for a single boss.
    const SheetInfo& boss = waves[1];
    EXPECT_EQ(boss.MonsterID, (std::vector<int32_t>{900}));
    EXPECT_EQ(boss.MonsterNumber, (std::vector<int32_t>{1}));
    EXPECT_EQ(boss.TimeToAppear, (std::vector<Fix64>{Fix64(1)}));
    EXPECT_EQ(boss.IntervalMonster, (std::vector<Fix64>{BattleFunc::FromConfig(50)}));
    // The wave's growth 200 is 2, the difficulty 800 of wave 2 is 8 and the boss has CombatPower
    // 4, so the result is 2 * (8 / 4) = 4.
    EXPECT_EQ(boss.HpGrowUp, Fix64(2) * (Fix64(8) / 4));
    EXPECT_TRUE(map->InvadeBoss);
    EXPECT_EQ(map->MapEnemyInfos->DifficultValue, 15000);
    // The invasion map keeps its own waves and difficulty.
    EXPECT_EQ(invadeMap->MapEnemyInfos->EnemyInfoList[1].MonsterID.size(), 3u);
    EXPECT_EQ(invadeMap->MapEnemyInfos->DifficultValue, 10000);
}

TEST(TowerCardPool, FixedCardsThenWeightedDraws) {
    auto config = mapfixture::MakeConfig([](table::Config& c) {
        auto card = [&](int32_t id, table::CardType type, int32_t weight, int32_t tower) {
            table::DungeonsCardDefine d;
            d.id = id;
            d.CardType = type;
            d.Weight = weight;
            d.Args1 = tower;
            c.DungeonsCard.push_back(d);
        };
        card(1, table::CardType::Tower, 10, 101);
        card(2, table::CardType::Tower, 20, 102);
        card(3, table::CardType::HeroLevel, 50, 0);
        card(4, table::CardType::Tower, 30, 104);
        card(5, table::CardType::Tower, 40, 105);
        card(6, table::CardType::Tower, 0, 106);
        table::DungeonsDefine d;
        d.Cards = {2, 3, 5};
        d.MaxTowerNum = 4;
        c.Dungeons.push_back(d);
    });
    // Card 3 is fixed but is no tower card, so it takes no place and the fixed part is 102, 105.
    // Two places remain to be drawn, and only cards 1 and 4 are left with a weight above 0.
    const auto pool = MapMerge::GetTowerCardPool(12345, *config);
    ASSERT_EQ(pool.size(), 4u);
    EXPECT_EQ(pool[0], 102);
    EXPECT_EQ(pool[1], 105);
    for (size_t i = 2; i < 4; ++i) EXPECT_TRUE(pool[i] == 101 || pool[i] == 104) << pool[i];
    EXPECT_NE(pool[2], pool[3]);
    EXPECT_EQ(MapMerge::GetTowerCardPool(12345, *config), pool);
    // The draw walk is pinned to the generator: the same seed always picks the same cards.
    bool differs = false;
    for (uint32_t seed = 1; seed < 20 && !differs; ++seed) differs = MapMerge::GetTowerCardPool(seed, *config) != pool;
    EXPECT_TRUE(differs);

    // The two fixed towers fill both places, so nothing is drawn and the seed has no effect.
    config->Dungeons[0].MaxTowerNum = 2;
    EXPECT_EQ(MapMerge::GetTowerCardPool(7, *config), (std::vector<int32_t>{102, 105}));

    // Weights whose sum passes the 32-bit range: the sum and the walk wrap as every peer computes
    // them; the two heavy cards are drawn, the card of weight 0 never is.
    config->Dungeons[0].MaxTowerNum = 10;
    // Twice INT32_MAX is 4294967294, which is -2 as a signed 32-bit number. Ten places are allowed
    // but only four towers can be had, so the pool ends at four.
    config->DungeonsCard[0].Weight = INT32_MAX;
    config->DungeonsCard[3].Weight = INT32_MAX;
    for (uint32_t seed : {1u, 2u, 3u}) {
        const auto wrapped = MapMerge::GetTowerCardPool(seed, *config);
        EXPECT_EQ(wrapped, (std::vector<int32_t>{102, 105, 101, 104})) << seed;
        EXPECT_EQ(MapMerge::GetTowerCardPool(seed, *config), wrapped);
    }
}
